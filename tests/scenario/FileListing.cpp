/*
 * Renders a file or a folder tree as sorted text lines that a scenario can compare. The paths are
 * sorted before they become lines, so an archive's entries stay directly below the archive's own
 * line. Archives are opened read-only through libzip, and an unreadable one yields a placeholder
 * line instead of an error.
 */
#include "FileListing.h"

#include "ScenarioError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

namespace {

// A ZIP archive under another name (the journal archive "Tablet.rar") is known by its first bytes.
bool startsAsZip(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened or holds fewer than four bytes compares unequal and counts as
    // no archive.
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4);
}

} // namespace

QStringList FileListing::zipEntries(const QString &archive)
{
    int error = 0;
    zip_t *raw = zip_open(archive.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!raw)
        return {QStringLiteral("(not a readable ZIP archive)")};
    // The guard releases the archive on every way out; discarding fits a read-only handle, which
    // has nothing to write back.
    const std::unique_ptr<zip_t, decltype(&zip_discard)> zip(raw, &zip_discard);
    QStringList entries;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &stat) == 0)
            entries << QStringLiteral("%1 %2").arg(QString::fromUtf8(stat.name)).arg(stat.size);
    }
    entries.sort();
    return entries;
}

QStringList FileListing::list(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        throw ScenarioError(QStringLiteral("no folder %1").arg(folder));
    QStringList paths;
    if (info.isFile()) {
        paths << info.absoluteFilePath();
    } else {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
    }
    paths.sort();
    // For a single file the base is its parent folder, so the line shows just the file's name.
    const QDir base = info.isFile() ? info.dir() : QDir(folder);
    QStringList lines;
    for (const QString &path : paths) {
        const QString name = base.relativeFilePath(path);
        lines << QStringLiteral("%1 %2").arg(name).arg(QFileInfo(path).size());
        // The suffix alone is enough, so a damaged ".zip" still gets its placeholder line.
        if (path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) || startsAsZip(path)) {
            for (const QString &entry : zipEntries(path))
                lines << name + QStringLiteral(": ") + entry;
        }
    }
    return lines;
}
