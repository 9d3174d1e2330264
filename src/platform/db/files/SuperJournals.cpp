#include "platform/db/files/SuperJournals.h"

#include "platform/io/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace db {

namespace {

// The engine ends a journal that names its super-journal with: the name, its length and checksum (32-bit
// big-endian each), and these eight bytes.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
// Beyond any path the engine reads back (it reads at most its longest path name): every name it would act on is
// read here too.
constexpr quint32 kMaxNameBytes = 65536;
// A few journal names; anything much larger is no super-journal of ours.
constexpr qint64 kMaxSuperJournalBytes = 1 << 20;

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
    if (!info.exists() && !info.isSymLink())
        return Naming::No;
    const io::RegularFile file(journal);
    if (!file.isOpen())
        return Naming::Unknown;
    const QString named = QFile::decodeName(QByteArray::fromStdString(
        superJournalIn(file.size(), [&](qint64 at, qint64 length) { return file.read(at, length); })));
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

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

std::string superJournalIn(qint64 size, const std::function<QByteArray(qint64, qint64)> &read)
{
    if (size < 16)
        return {};
    const QByteArray tail = read(size - 16, 16);
    if (tail.size() != 16 || std::memcmp(tail.constData() + 8, kJournalMagic, 8) != 0)
        return {};
    const quint32 length = bigEndian32(tail.constData());
    quint32 checksum = bigEndian32(tail.constData() + 4);
    if (length == 0 || length > size - 16 || length > kMaxNameBytes)
        return {};
    const QByteArray name = read(size - 16 - length, length);
    if (name.size() != qsizetype(length))
        return {};
    // The engine sums the name's bytes as its own build's char, which is ours.
    for (const char c : name)
        checksum -= quint32(c);
    if (checksum != 0)
        return {};
    const qsizetype end = name.indexOf('\0');
    return (end < 0 ? name : name.left(end)).toStdString();
}

bool hasSuperJournalName(const std::string &path)
{
    static const std::string prefix = std::string(kCommitFileName) + "-mj";
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 16 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

bool mayNameSuperJournal(const std::string &journal, const std::string &superJournal)
{
    if (!hasSuperJournalName(superJournal))
        return false;
    struct stat own = {};
    struct stat theirs = {};
    if (::stat(folderOf(journal).c_str(), &own) != 0 || ::stat(folderOf(superJournal).c_str(), &theirs) != 0
        || own.st_dev != theirs.st_dev || own.st_ino != theirs.st_ino)
        return false;
    struct stat file = {};
    if (::lstat(superJournal.c_str(), &file) != 0)
        return errno == ENOENT;
    return S_ISREG(file.st_mode);
}

QString superJournalNamedBy(const QString &journal)
{
    const io::RegularFile file(journal);
    if (!file.isOpen())
        return {};
    return QFile::decodeName(QByteArray::fromStdString(
        superJournalIn(file.size(), [&](qint64 at, qint64 length) { return file.read(at, length); })));
}

int removeOrphanedSuperJournals(const QString &commitFile)
{
    const QFileInfo commit(commitFile);
    const QDir folder = commit.absoluteDir();
    int removed = 0;
    // Regular files only: a FIFO, a device or a link under such a name is none of ours, and stays.
    const QStringList found = folder.entryList({commit.fileName() + QStringLiteral("-mj*")},
                                               QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : found) {
        const QString superJournal = folder.filePath(name);
        if (!hasSuperJournalName(QFile::encodeName(superJournal).toStdString()))
            continue;
        const io::RegularFile file(superJournal);
        if (!file.isOpen() || file.size() > kMaxSuperJournalBytes)
            continue;
        bool needed = false;
        for (const QString &journal : listedJournals(file.read(0, file.size())))
            if (names(journal, superJournal) != Naming::No)
                needed = true;
        if (!needed && QFile::remove(superJournal))
            ++removed;
    }
    return removed;
}

} // namespace db
