/*
 * Sets up files beside a test's database or in place of one, and tells afterwards what became of
 * them. plantJournal() lays out an SQLite rollback journal by hand, plantStranger() makes the
 * FIFO, link or folder, and stateOf() gives a value to compare from before and after the code
 * under test has run.
 */
#include "support/HostileNeighbours.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace support {

namespace {

// Writes the highest byte first, as the journal format has it: 512 becomes 00 00 02 00. The four
// bytes must already exist in the array.
void put32(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

} // namespace

void plantJournal(const QString &database, const QByteArray &superJournal)
{
    static const char magic[8] = {char(0xd9), char(0xd5), char(0x05), char(0xf9),
                                  char(0x20), char(0xa1), char(0x63), char(0xd7)};
    const qint64 pages = QFileInfo(database).size() / 4096;
    // The zeros left at bytes 8 to 11 are the record count, so no page is played back.
    QByteArray journal(512, '\0');
    journal.replace(0, 8, QByteArray(magic, 8));
    put32(journal, 16, quint32(pages)); // the size to restore: the file's own
    put32(journal, 20, 512);            // sector size
    put32(journal, 24, 4096);           // page size
    QByteArray record(4, '\0');
    // With pages of 4096 bytes this is 262145, the page that holds the byte at 1 GiB.
    put32(record, 0, (1u << 30) / 4096 + 1); // the lock page's number, which no page record has
    record += superJournal;
    quint32 checksum = 0;
    for (const char c : superJournal)
        checksum += quint32(c);
    QByteArray tail(8, '\0');
    put32(tail, 0, quint32(superJournal.size()));
    put32(tail, 4, checksum);
    // The engine finds the name from the file's end, so length, checksum and magic must come last,
    // in this order.
    journal += record + tail + QByteArray(magic, 8);
    QFile file(database + QStringLiteral("-journal"));
    // A sector of header, then the name, its length, checksum and the journal's magic.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(journal), journal.size());
}

QByteArray stateOf(const QString &path)
{
    struct stat status = {};
    // lstat looks at the link itself, so a link counts as no regular file even when its target is
    // one.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "missing";
    if (!S_ISREG(status.st_mode))
        return "not a regular file";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray("unreadable");
}

const Stranger kStrangers[3] = {
    {"AFifo", Stranger::Kind::Fifo},
    {"ALink", Stranger::Kind::Link},
    {"AFolder", Stranger::Kind::Folder},
};

QString linkTarget(const QString &path)
{
    return path + QStringLiteral(".elsewhere");
}

void plantStranger(const Stranger &stranger, const QString &path)
{
    switch (stranger.kind) {
    case Stranger::Kind::Fifo:
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
        return;
    case Stranger::Kind::Link: {
        QFile target(linkTarget(path));
        EXPECT_TRUE(target.open(QIODevice::WriteOnly)) << path.toStdString();
        target.write("someone's file");
        target.close();
        EXPECT_TRUE(QFile::link(linkTarget(path), path)) << path.toStdString();
        return;
    }
    case Stranger::Kind::Folder:
        // Making the inner folder makes path as well and leaves it non-empty, so a plain rmdir
        // cannot remove it.
        EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/inside"))) << path.toStdString();
        return;
    }
}

} // namespace support
