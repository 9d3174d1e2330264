/*
 * Checks that a zip archive is built completely or not at all. Files are added under chosen entry
 * names and commit puts the archive in place; the tests then read it back and list the folder for
 * leftovers. Refused input, a failed commit and an archive without entries must each raise
 * ZipError.
 */
#include "platform/devices/ZipWriter.h"

#include "support/HostileNeighbours.h"
#include "support/ZipEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The ASSERT leaves this helper alone, not the calling test. The data reaches the disk when `file`
// is destroyed on return.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ZipWriter, WritesEntriesUnderTheirNamesAndReplacesAnOlderArchive)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("1435Data.ZIP");
    writeFile(archive, "an older archive");
    writeFile(dir.filePath("a.mdb"), "alpha");
    writeFile(dir.filePath("b.Dat"), "beta");

    devices::ZipWriter zip(archive);
    zip.addFile(dir.filePath("a.mdb"), "Cari.mdb");
    zip.addFile(dir.filePath("b.Dat"), "b.Dat");
    // A second entry of the same name is refused, yet the writer stays usable: the commit below
    // still delivers the two entries added before.
    EXPECT_THROW(zip.addFile(dir.filePath("b.Dat"), "b.Dat"), devices::ZipError);
    zip.commit();

    EXPECT_EQ(zipEntries(archive), (std::map<QString, QByteArray>{{"Cari.mdb", "alpha"}, {"b.Dat", "beta"}}));
    // Three files are the archive and its two sources. Hidden is needed in the filter because the
    // temporary's name begins with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no temporary file is left";
}

TEST(ZipWriter, FailureLeavesThePreviousArchiveAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("1435Data.ZIP");
    writeFile(archive, "the archive made a moment ago");
    writeFile(dir.filePath("a.mdb"), "alpha");
    {
        // The inner scope destroys the writer before the folder is listed, so its cleanup counts
        // too.
        devices::ZipWriter zip(archive);
        EXPECT_THROW(
            {
                zip.addFile(dir.filePath("a.mdb"), "a.mdb");
                // The archive cannot be written in full: a folder took the place of its temporary meanwhile.
                QDir(dir.path()).mkdir(".1435Data.ZIP.part");
                zip.commit();
            },
            devices::ZipError);
    }
    QFile kept(archive);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the archive made a moment ago");
    // The planted folder is still there but is not listed, since the filter takes files and no
    // folders.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"1435Data.ZIP", "a.mdb"}));
}

// What is no regular file is not put in: a FIFO (never waited on), a link (never read where it leads), a folder are
// refused at once, by name.
TEST(ZipWriter, WhatIsNoRegularFileIsRefusedByName)
{
    QTemporaryDir dir;
    devices::ZipWriter zip(dir.filePath("x.zip"));
    // One writer meets every kind in turn, so a refusal must not spoil it for the next. The entry
    // name differs from the path, so the message has to name the source file.
    for (const support::Stranger &stranger : support::kStrangers) {
        SCOPED_TRACE(stranger.name);
        const QString file = dir.filePath(QLatin1String(stranger.name) + QStringLiteral(".Dat"));
        support::plantStranger(stranger, file);
        try {
            zip.addFile(file, QStringLiteral("entry"));
            ADD_FAILURE() << "added";
        } catch (const devices::ZipError &error) {
            EXPECT_TRUE(error.message().contains(file)) << error.message().toStdString();
        }
    }
}

TEST(ZipWriter, ArchiveWithoutEntriesIsAFailure)
{
    QTemporaryDir dir;
    devices::ZipWriter zip(dir.filePath("x.zip"));
    EXPECT_THROW(zip.commit(), devices::ZipError);
}

} // namespace
