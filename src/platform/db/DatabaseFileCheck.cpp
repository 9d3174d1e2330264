#include "DatabaseFileCheck.h"

#include <QFile>
#include <QFileInfo>

namespace db {

namespace {

constexpr int kHeaderSize = 100;
const char kMagic[] = "SQLite format 3"; // followed by a zero byte

quint32 bigEndian(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

} // namespace

FileState inspectDatabaseFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileState::Missing;
    if (info.isDir())
        return FileState::Folder;
    if (info.size() == 0)
        return FileState::Empty;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileState::Usable; // unreadable: the engine says why
    const QByteArray header = file.read(kHeaderSize);
    if (!header.startsWith(QByteArray(kMagic, sizeof kMagic)))
        return FileState::NotADatabase;
    if (header.size() < kHeaderSize)
        return FileState::Truncated;
    // The engine attaches a file only in the main database's encoding (UTF-8; 0 where no table was made yet).
    if (bigEndian(header, 56, 4) > 1)
        return FileState::Damaged;
    // A crash while the file grew can leave it short of the count its header already holds; the journal beside it
    // puts that right when the engine opens the file.
    if (QFileInfo::exists(path + QStringLiteral("-journal")))
        return FileState::Usable;
    quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian(header, 28, 4);
    // The page count is kept by every writer since 2010; older writers leave the two counters apart.
    const bool countKept = pages != 0 && bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    if (countKept && info.size() < qint64(pages) * pageSize)
        return FileState::Truncated;
    return FileState::Usable;
}

} // namespace db
