/*
 * Checks that saving a file replaces it as a whole or leaves the old one untouched. Failures come
 * from a small full disk, from a fault hook that returns an error at a chosen step, and from a
 * folder standing in the target's place. Other tests cover file modes, a commit that must not
 * overwrite, and a writer dropped without commit. Folder listings include hidden names throughout,
 * so a forgotten temporary would show up.
 */
#include "platform/io/AtomicFile.h"

#include "support/SmallDisk.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

// An unreadable or missing file gives the same empty result as an empty one, so compare against
// content known not to be empty.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// `st` starts zeroed and the result of stat is not checked, so a missing file shows as mode 0. The
// mask keeps the setuid, setgid and sticky bits besides the permissions.
unsigned modeOf(const QString &path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// A failed save must leave the old file whole and no temporary file beside it, and name the file.
void expectFailedSaveLeavesOldFile(const QString &folder, const QByteArray &newContent)
{
    const QString target = folder + "/settings.ini";
    const QByteArray old = contentOf(target);
    try {
        io::AtomicFile::save(target, newContent);
        ADD_FAILURE() << "the save reported no failure";
    } catch (const io::FileWriteError &error) {
        EXPECT_EQ(error.file(), target);
        EXPECT_TRUE(QString::fromStdString(error.what()).contains(target));
    }
    EXPECT_EQ(contentOf(target), old);
    // The folder must hold exactly these two files beforehand, so each caller has to provide a
    // "filler" beside settings.ini.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"filler", "settings.ini"}));
}

TEST(AtomicFile, FullDiskLeavesTheOldFileWhole)
{
    TempHome home;
    SmallDisk disk(home.file("disk"), 256);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString() << " (FaultHookStandsForAFullDisk covers the same)";
    // The old file has to be written before fill() takes the remaining space.
    writeFile(disk.folder() + "/settings.ini", QByteArray(3000, 'a'));
    disk.fill();
    // Small writes are where a buffered writer fails only at its final flush.
    for (const int size : {1, 4000, 16 * 1024, 200 * 1024})
        expectFailedSaveLeavesOldFile(disk.folder(), QByteArray(size, 'b'));
}

TEST(AtomicFile, FaultHookStandsForAFullDisk)
{
    TempHome home;
    QDir().mkpath(home.file("disk"));
    writeFile(home.file("disk/settings.ini"), QByteArray(3000, 'a'));
    // Stands in for the file that expectFailedSaveLeavesOldFile expects in the listing.
    writeFile(home.file("disk/filler"), "x");
    // Failing the first step (a write) or the second (the sync before the rename).
    for (const int failingStep : {1, 2}) {
        // Counts from zero for each round: with failingStep 2 the first call returns 0 and the
        // second ENOSPC. Declared before the hook, which refers to it, so it is destroyed after
        // it.
        int step = 0;
        const io::AtomicFile::FaultHookForTests failing(
            [&](const QString &) { return ++step == failingStep ? ENOSPC : 0; });
        expectFailedSaveLeavesOldFile(home.file("disk"), "new");
    }
}

TEST(AtomicFile, NewFilesTakeTheirModeAndReplacedFilesKeepTheirs)
{
    TempHome home;
    const QString fresh = home.file("fresh");
    io::AtomicFile::save(fresh, "one", 0600);
    EXPECT_EQ(modeOf(fresh), 0600u);
    EXPECT_EQ(contentOf(fresh), "one");

    const QString kept = home.file("kept");
    writeFile(kept, "old");
    ::chmod(QFile::encodeName(kept).constData(), 0640);
    // The 0600 asked for applies to new files; this one exists with 0640 and keeps that.
    io::AtomicFile::save(kept, "two", 0600);
    EXPECT_EQ(modeOf(kept), 0640u);
    EXPECT_EQ(contentOf(kept), "two");
}

TEST(AtomicFile, KeepNeverReplacesAFileThatAppearedMeanwhile)
{
    TempHome home;
    const QString target = home.file("Cari.mdb");
    // The writer starts while the target does not exist, and the rival file appears before the
    // commit. A check made at construction would miss it, so Keep has to hold at commit time.
    io::AtomicFile late(target);
    late.write("late");
    writeFile(target, "first");
    EXPECT_FALSE(late.commit(io::AtomicFile::Existing::Keep));
    EXPECT_EQ(contentOf(target), "first");
    EXPECT_EQ(QDir(home.path()).entryList({"*Cari*"}, QDir::Files | QDir::Hidden), QStringList({"Cari.mdb"}));

    // The counterpart: with nothing under the name, Keep commits normally and returns true.
    const QString other = home.file("Stok.mdb");
    io::AtomicFile first(other);
    first.write("first");
    EXPECT_TRUE(first.commit(io::AtomicFile::Existing::Keep));
    EXPECT_EQ(contentOf(other), "first");
}

TEST(AtomicFile, AFolderInThePlaceOfTheFileIsAnErrorAndStays)
{
    TempHome home;
    const QString target = home.file("Firmam.txt");
    // The subfolder makes the target a folder with content, whose survival shows that it was
    // neither replaced nor emptied.
    QDir().mkpath(target + "/inside");
    EXPECT_THROW(io::AtomicFile::save(target, "x"), io::FileWriteError);
    EXPECT_TRUE(QFileInfo(target + "/inside").isDir());
    EXPECT_EQ(QDir(home.path()).entryList({"*Firmam*"}, QDir::AllEntries | QDir::Hidden), QStringList({"Firmam.txt"}));
}

TEST(AtomicFile, AnUncommittedFileLeavesNothingBehind)
{
    TempHome home;
    {
        // Leaving the scope destroys the writer without a commit, which must discard the data
        // written so far.
        io::AtomicFile abandoned(home.file("x.txt"));
        abandoned.write("half");
    }
    EXPECT_TRUE(QDir(home.path()).entryList({"*x.txt*"}, QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
