/*
 * Checks how Windows style paths are turned into paths on the local disk and found there without
 * regard to case. The fixture builds a small tree in a temporary home that stands for drive C, a
 * network root beside it and a folder for drive E, and the tests compare translated paths with the
 * spelling on disk. Since names are matched against real folders, the expected results depend on
 * what the fixture or the test has created beforehand. The last test needs no tree and checks the
 * program name and folder.
 */
#include "platform/io/WinPath.h"

#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Makes the missing parent folders and leaves an empty file; an existing file is emptied. A
// failing ASSERT leaves just this helper, and the caller goes on.
void touch(const QString &file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
}

class WinPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        touch(home.file(QStringLiteral("TabletData/Cari.mdb")));
        touch(home.file(QStringLiteral("TabletData/Tablet.mdb")));
        // The server and the share become plain folders under the UNC root, so \\server\ortak is
        // looked up like any other path.
        touch(home.uncRoot() + QStringLiteral("/Server/Ortak/Merkez/Stok.mdb"));
        QDir().mkpath(home.file(QStringLiteral("USB")));
        // Maps drive E to the USB folder. The environment belongs to the whole process, so
        // TearDown has to take it out again.
        qputenv("VELMARIS_DRIVE_E", home.file(QStringLiteral("USB")).toUtf8());
    }
    void TearDown() override { qunsetenv("VELMARIS_DRIVE_E"); }

    TempHome home;
};

TEST_F(WinPathTest, TranslatesAndResolvesWithoutRegardToCase)
{
    const QString h = home.path();
    const QString u = home.uncRoot();
    // A closing separator survives the translation: "C:\" gives the home with a slash, "C:" the
    // home without one.
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {"C:\\TabletData\\Cari.Mdb", h + "/TabletData/Cari.mdb"},
        {"c:\\TABLETDATA\\tablet.MDB", h + "/TabletData/Tablet.mdb"},
        {"C:\\TabletData\\", h + "/TabletData/"},
        {"C:", h},
        {"C:\\", h + "/"},
        {"C:TabletData\\Cari.mdb", h + "/TabletData/Cari.mdb"},
        {"\\TabletData\\Cari.mdb", h + "/TabletData/Cari.mdb"},
        // Missing components keep their spelling, so a file about to be made is named as asked.
        {"C:\\tabletdata\\Yeni\\Dosya.TXT", h + "/TabletData/Yeni/Dosya.TXT"},
        {"C:\\TabletYedek\\Fis.csv", h + "/TabletYedek/Fis.csv"},
        // Dots are folded, and ".." cannot climb out of the drive.
        {"C:\\TabletYedek\\..\\TabletData\\.\\Cari.mdb", h + "/TabletData/Cari.mdb"},
        {"C:\\..\\..\\etc\\passwd", h + "/etc/passwd"},
        {"C:\\\\TabletData\\\\Cari.mdb", h + "/TabletData/Cari.mdb"},
        {"\\\\server\\ortak\\MERKEZ\\stok.mdb", u + "/Server/Ortak/Merkez/Stok.mdb"},
        {"//Server/Ortak/Merkez/", u + "/Server/Ortak/Merkez/"},
        {"\\\\yok\\pay\\x.mdb", u + "/yok/pay/x.mdb"},
        // A UNC path never leaves the UNC root: ".." is clamped there.
        {"\\\\host\\..\\..\\etc\\passwd", u + "/etc/passwd"},
        {"\\\\..\\..", u},
        {"E:\\Yedek\\a.zip", h + "/USB/Yedek/a.zip"},
        {"e:\\", h + "/USB/"},
        // A Linux path is taken as it is, still resolved without regard to case.
        {h + "/tabletdata/CARI.mdb", h + "/TabletData/Cari.mdb"},
        {h + "/TabletData/../TabletData/Cari.mdb", h + "/TabletData/Cari.mdb"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(io::toLocalPath(c.in), c.out) << "input: " << c.in.toStdString();
}

TEST_F(WinPathTest, UnmappedDriveLetterStaysInTheHome)
{
    // C is the home itself, but a letter with no mapping becomes a folder of that name inside it.
    EXPECT_EQ(io::toLocalPath("Z:\\Yedek"), home.path() + "/Z/Yedek");
}

TEST_F(WinPathTest, RelativePathStartsAtTheCurrentFolder)
{
    // The current folder is shared by the whole process and is put back before the temporary home
    // goes away.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(home.path());
    EXPECT_EQ(io::toLocalPath("tabletdata\\cari.mdb"), home.path() + "/TabletData/Cari.mdb");
    QDir::setCurrent(saved);
}

TEST_F(WinPathTest, ExactSpellingWinsOverAnotherCase)
{
    // Needs a file system that tells case apart. With both folders present, taking the first match
    // without regard to case would fail one of the two checks.
    QDir(home.path()).mkpath("Veri");
    QDir(home.path()).mkpath("VERI");
    EXPECT_EQ(io::toLocalPath("C:\\VERI"), home.path() + "/VERI");
    EXPECT_EQ(io::toLocalPath("C:\\Veri"), home.path() + "/Veri");
}

TEST_F(WinPathTest, ResolutionFollowsChangesOnDisk)
{
    // Nothing is there yet, so the asked spelling comes back. After the file is made in capitals
    // the same input must give the new spelling, which a remembered first answer would not.
    EXPECT_EQ(io::toLocalPath("C:\\Arsiv\\Eski.mdb"), home.path() + "/Arsiv/Eski.mdb");
    touch(home.file("ARSIV/ESKI.MDB"));
    EXPECT_EQ(io::toLocalPath("C:\\Arsiv\\Eski.mdb"), home.path() + "/ARSIV/ESKI.MDB");
}

TEST_F(WinPathTest, ExistsMatchesNamesWithoutRegardToCase)
{
    EXPECT_TRUE(io::exists("C:\\TABLETDATA\\CARI.MDB"));
    EXPECT_TRUE(io::exists("c:\\tabletdata"));
    EXPECT_TRUE(io::exists("\\\\SERVER\\ORTAK\\merkez"));
    EXPECT_TRUE(io::exists(home.path() + "/TabletData/cari.mdb"));
    EXPECT_FALSE(io::exists("C:\\TabletData\\Yok.mdb"));
    // Cari.mdb does exist, but in another folder: the parents have to match as well as the last
    // name.
    EXPECT_FALSE(io::exists("C:\\Yok\\Cari.mdb"));
    EXPECT_FALSE(io::exists(""));
}

TEST(ProgramIdentity, OverridesAndDefaults)
{
    io::setExeName("VelmarisRerizu3");
    // The closing slash is dropped when the folder is read back.
    io::setProgramFolder("/opt/velmaris/");
    EXPECT_EQ(io::exeName(), "VelmarisRerizu3");
    EXPECT_EQ(io::programFolder(), "/opt/velmaris");
    // Empty values drop the overrides, which also keeps them from reaching later tests in this
    // process.
    io::setExeName({});
    io::setProgramFolder({});
    EXPECT_EQ(io::exeName(), QFileInfo(QCoreApplication::arguments().first()).completeBaseName());
    EXPECT_EQ(io::programFolder(), QCoreApplication::applicationDirPath());
}

} // namespace
