#include "platform/db/files/FileTemplate.h"

#include "platform/db/files/UntrustedFiles.h"
#include "platform/io/WinPath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <mutex>

namespace db {

namespace {

struct Kept
{
    QDateTime modified;
    qint64 size = -1;
    std::shared_ptr<const FileTemplate> shape;
};

std::mutex g_mutex;

QHash<QString, Kept> &kept()
{
    static QHash<QString, Kept> templates;
    return templates;
}

// The database files beside the program, by folder, as last listed with the folder's time of change.
struct Listing
{
    QDateTime modified;
    QStringList names;
};
QHash<QString, Listing> &listings()
{
    static QHash<QString, Listing> folders;
    return folders;
}

std::shared_ptr<const FileTemplate> read(const QString &templateFile)
{
    sqlite3 *raw = nullptr;
    auto shape = std::make_shared<FileTemplate>();
    shape->file = templateFile;
    bool readable = sqlite3_open_v2(QFile::encodeName(templateFile).constData(), &raw,
                                    SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr)
                        == SQLITE_OK
                    && applyUntrustedFileSettings(raw) == SQLITE_OK;
    sqlite3_stmt *statement = nullptr;
    if (readable)
        readable = sqlite3_prepare_v2(raw, "SELECT sql FROM sqlite_master WHERE type = 'table' AND sql IS NOT NULL", -1,
                                      &statement, nullptr)
                   == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (readable && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto table = schematext::readTable(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
        if (table && !table->isVirtual && !table->name.startsWith(QLatin1String("sqlite_")))
            shape->tables.push_back(*table);
    }
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    if (!readable || rc != SQLITE_DONE) {
        qWarning("The template %s cannot be read", qUtf8Printable(templateFile));
        return nullptr;
    }
    return shape;
}

QStringList templatesIn(const QString &folder)
{
    const QDateTime modified = QFileInfo(folder).lastModified();
    Listing &listing = listings()[folder];
    if (!listing.modified.isValid() || listing.modified != modified) {
        listing.modified = modified;
        listing.names = QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    }
    return listing.names;
}

} // namespace

std::shared_ptr<const FileTemplate> readTemplate(const QString &templateFile)
{
    const QFileInfo info(templateFile);
    if (!info.isFile())
        return nullptr;
    const std::lock_guard lock(g_mutex);
    Kept &entry = kept()[info.absoluteFilePath()];
    if (entry.shape && entry.modified == info.lastModified() && entry.size == info.size())
        return entry.shape;
    entry = {info.lastModified(), info.size(), read(info.absoluteFilePath())};
    return entry.shape;
}

std::shared_ptr<const FileTemplate> templateFor(const QString &dataFile)
{
    const QString folder = io::programFolder();
    const QString name = QFileInfo(dataFile).fileName();
    QString best;
    {
        const std::lock_guard lock(g_mutex);
        for (const QString &candidate : templatesIn(folder))
            if (candidate.size() > best.size() && name.endsWith(candidate, Qt::CaseInsensitive))
                best = candidate;
    }
    return best.isEmpty() ? nullptr : readTemplate(folder + QLatin1Char('/') + best);
}

} // namespace db
