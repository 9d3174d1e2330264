#include "SuperJournals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace db {

namespace {

// The engine ends a journal that names its super-journal with: the name, its length and checksum (32-bit
// big-endian each), and these eight bytes.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

quint32 bigEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

enum class Naming { No, Yes, Unknown };

Naming names(const QString &journal, const QString &superJournal)
{
    const QFileInfo info(journal);
    if (!info.dir().exists())
        return Naming::Unknown; // a folder out of sight: its journal may well name it
    if (!info.exists())
        return Naming::No;
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return Naming::Unknown;
    const QString named = superJournalNamedBy(journal);
    if (named.isEmpty())
        return Naming::No;
    const QString a = QFileInfo(named).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(superJournal).canonicalFilePath() ? Naming::Yes : Naming::No;
}

// The journals a super-journal lists: their full names, each ended by a NUL.
QStringList listedJournals(const QByteArray &content)
{
    QStringList journals;
    for (const QByteArray &name : content.split('\0'))
        if (!name.isEmpty())
            journals << QFile::decodeName(name);
    return journals;
}

} // namespace

QString superJournalNamedBy(const QString &journal)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    if (size < 16 || !file.seek(size - 16))
        return {};
    const QByteArray tail = file.read(16);
    if (tail.size() != 16 || std::memcmp(tail.constData() + 8, kJournalMagic, 8) != 0)
        return {};
    const quint32 length = bigEndian32(tail.constData());
    quint32 checksum = bigEndian32(tail.constData() + 4);
    if (length == 0 || length > size - 16 || length > 65536 || !file.seek(size - 16 - length))
        return {};
    const QByteArray name = file.read(length);
    if (name.size() != qsizetype(length))
        return {};
    // The engine sums the name's bytes as its own build's char, which is ours.
    for (const char c : name)
        checksum -= quint32(c);
    if (checksum != 0)
        return {};
    return QFile::decodeName(name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0')));
}

int removeOrphanedSuperJournals(const QString &commitFile)
{
    const QFileInfo commit(commitFile);
    const QDir folder = commit.absoluteDir();
    int removed = 0;
    const QStringList found = folder.entryList({commit.fileName() + QStringLiteral("-mj*")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : found) {
        const QString superJournal = folder.filePath(name);
        QFile file(superJournal);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A few journal names; anything much larger is no super-journal of ours.
        if (file.size() > 1 << 20)
            continue;
        bool needed = false;
        for (const QString &journal : listedJournals(file.readAll()))
            if (names(journal, superJournal) != Naming::No)
                needed = true;
        file.close();
        if (!needed && QFile::remove(superJournal))
            ++removed;
    }
    return removed;
}

} // namespace db
