#include "platform/db/files/OpenFileNames.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <sys/stat.h>

namespace db::OpenFileNames {

namespace {

struct Held
{
    dev_t device = 0;
    ino_t inode = 0;
    int holders = 0;
};

struct Registry
{
    QMutex mutex;
    std::map<QString, Held> files;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

bool identify(const QString &file, Held &out)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0)
        return false;
    out.device = status.st_dev;
    out.inode = status.st_ino;
    return true;
}

} // namespace

QString otherNameOf(const QString &file)
{
    Held identity;
    if (!identify(file, identity))
        return {};
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    for (const auto &[name, held] : r.files)
        if (name != file && held.device == identity.device && held.inode == identity.inode)
            return name;
    return {};
}

void hold(const QString &file)
{
    Held identity;
    if (!identify(file, identity))
        return;
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    Held &held = r.files[file];
    // A file put in the name's place since (a copy taking its name) is the one the name stands for now.
    held.device = identity.device;
    held.inode = identity.inode;
    ++held.holders;
}

void release(const QString &file)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    const auto it = r.files.find(file);
    if (it != r.files.end() && --it->second.holders <= 0)
        r.files.erase(it);
}

} // namespace db::OpenFileNames
