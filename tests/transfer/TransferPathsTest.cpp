/*
 * Checks how a path kind, a central path and a file name combine into one path. A table of cases
 * compares the Windows text alone; one test feeds a central path too short to cut, and the last
 * looks for a real file under a temporary home.
 */
#include "transfer/share/TransferPaths.h"

#include "support/CaseName.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using transfer::PathKind;
using transfer::TransferPaths;

namespace {

struct PathCase
{
    const char *name;
    const char *serverPath;
    // Decides what the name is appended to: the whole central path for CompanyFile, that path less
    // its last two characters for CentralFolder and ExchangeFile, the tablet's data folder for
    // LocalFile.
    PathKind kind;
    const char *file;
    // The cut counts characters, not folders: "KontaroData\07" leaves "KontaroData\", but
    // "KontaroData\07\" leaves "KontaroData\0", so Tablet.mdb becomes "0Tablet.mdb".
    const char *expected;
};

// clang-format off
const PathCase kPathCases[] = {
    {"CompanyFileFollowsTheFirmNumber", R"(\\127.0.0.1\KontaroData\07)", PathKind::CompanyFile, "Cari.mdb",
     R"(\\127.0.0.1\KontaroData\07Cari.mdb)"},
    {"CentralFolderDropsTheFirmNumber", R"(\\127.0.0.1\KontaroData\07)", PathKind::CentralFolder, "",
     R"(\\127.0.0.1\KontaroData\)"},
    {"ExchangeFileLiesInTheCentralFolder", R"(\\127.0.0.1\KontaroData\07)", PathKind::ExchangeFile, "Tablet.rar",
     R"(\\127.0.0.1\KontaroData\Tablet.rar)"},
    {"TrailingSeparatorMakesAFolderOfTheFirm", R"(\\127.0.0.1\KontaroData\07\)", PathKind::CompanyFile, "Cari.mdb",
     R"(\\127.0.0.1\KontaroData\07\Cari.mdb)"},
    {"TrailingSeparatorShiftsTheExchangeFile", R"(\\127.0.0.1\KontaroData\07\)", PathKind::ExchangeFile,
     "Tablet.mdb", R"(\\127.0.0.1\KontaroData\0Tablet.mdb)"},
    {"LocalFileFollowsTheDataFolder", R"(\\h\KontaroData\01)", PathKind::LocalFile, "Stok.mdb",
     R"(C:\TabletData\Stok.mdb)"},
};
// clang-format on

class PathRules : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(PathRules, NamesAreAppendedToTheWindowsText)
{
    const PathCase &c = GetParam();
    TransferPaths paths;
    paths.ServerPath = QString::fromLatin1(c.serverPath);
    EXPECT_EQ(transfer::windowsPath(c.kind, paths, QString::fromLatin1(c.file)), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Transfer, PathRules, ::testing::ValuesIn(kPathCases), support::CaseNamed());

TEST(TransferPaths, ACentralPathShorterThanTwoCharactersNamesNoFolder)
{
    TransferPaths paths;
    // One character is fewer than the two to be cut.
    paths.ServerPath = QStringLiteral("x");
    EXPECT_THROW(transfer::windowsPath(PathKind::ExchangeFile, paths, QStringLiteral("Tablet.mdb")),
                 std::invalid_argument);
}

TEST(TransferPaths, FileNamesMatchWithoutRegardToCase)
{
    TempHome home;
    QDir().mkpath(home.uncRoot() + QStringLiteral("/h/KontaroData"));
    QFile file(home.uncRoot() + QStringLiteral("/h/KontaroData/01SeriNo.mdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TransferPaths paths;
    paths.ServerPath = QStringLiteral(R"(\\h\KontaroData\01)");
    // 01 and Serino.mdb give 01Serino.mdb, yet the result must carry the spelling on disk,
    // 01SeriNo.mdb, which a case-sensitive file system needs to open it.
    EXPECT_EQ(transfer::transferPath(PathKind::CompanyFile, paths, QStringLiteral("Serino.mdb")), file.fileName());
}

} // namespace
