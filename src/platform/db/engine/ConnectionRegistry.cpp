/*
 * Maps cleaned folder paths to weak references under one mutex, so callers that name the same
 * folder share one live Connection. A lookup locks the weak reference and also asks isOpen(),
 * because a connection can be closed while others still hold it. An expired or closed entry counts
 * as absent: forCanonicalFolder replaces it, and find returns null.
 */
#include "platform/db/engine/ConnectionRegistry.h"

#include "platform/db/engine/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <map>

namespace db {

namespace {

// Deliberately program-wide: one connection per data folder is what makes a posting atomic across its files.
struct Registry
{
    QMutex mutex;
    std::map<QString, std::weak_ptr<Connection>> folders;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

QString folderKey(const QString &localFolder)
{
    const QFileInfo info(localFolder);
    // Empty for a path that does not exist; the absolute path then becomes the key, with symbolic
    // links left unresolved.
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

} // namespace

std::shared_ptr<Connection> ConnectionRegistry::forCanonicalFolder(const QString &canonicalFolder)
{
    // The key folderKey would make, without reading the folders on the way again at every open of a file.
    const QString key = QDir::cleanPath(canonicalFolder);
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.folders.find(key);
    if (it != r.folders.end()) {
        if (auto live = it->second.lock(); live && live->isOpen())
            return live;
    }
    // Made with the lock held, so two threads asking at once cannot each make one for the folder.
    auto connection = std::make_shared<Connection>(key);
    r.folders[key] = connection;
    return connection;
}

std::shared_ptr<Connection> ConnectionRegistry::find(const QString &localFolder)
{
    const QString key = folderKey(localFolder);
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.folders.find(key);
    if (it == r.folders.end())
        return {};
    auto live = it->second.lock();
    return live && live->isOpen() ? live : nullptr;
}

void ConnectionRegistry::closeFolder(const QString &localFolder)
{
    const QString key = folderKey(localFolder);
    std::shared_ptr<Connection> live;
    {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        auto it = r.folders.find(key);
        if (it == r.folders.end())
            return;
        live = it->second.lock();
        r.folders.erase(it);
    }
    // Closed after the mutex is let go, so other folders' lookups do not wait for it.
    if (live)
        live->close();
}

} // namespace db
