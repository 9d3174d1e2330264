#include "transfer/share/TransferPaths.h"

#include "support/CaseName.h"
#include "support/TempHome.h"
#include "transfer/window/Form1.h"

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
    PathKind kind;
    const char *file;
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

// clang-format off
INSTANTIATE_TEST_SUITE_P(Transfer, PathRules, ::testing::ValuesIn(kPathCases),
                         support::CaseNamed());
// clang-format on

TEST(TransferPaths, ACentralPathShorterThanTwoCharactersNamesNoFolder)
{
    TransferPaths paths;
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
    EXPECT_EQ(transfer::transferPath(PathKind::CompanyFile, paths, QStringLiteral("Serino.mdb")), file.fileName());
}

TEST(TesviraConversions, Dec2BinAndBin2Dec)
{
    // clang-format off
    const std::pair<qint32, const char *> cases[] = {
        {0, "0"}, {1, "1"}, {2, "10"}, {5, "101"}, {-6, "-110"}, {2147483647, "1111111111111111111111111111111"},
    };
    // clang-format on
    for (const auto &[n, text] : cases) {
        EXPECT_EQ(transfer::Form1::Dec2Bin(n), QString::fromLatin1(text)) << n;
        if (n >= 0) {
            EXPECT_EQ(transfer::Form1::Bin2Dec(QString::fromLatin1(text)), n) << text;
        }
    }
    EXPECT_EQ(transfer::Form1::Bin2Dec(QString()), 0);
    EXPECT_EQ(transfer::Form1::Bin2Dec(QStringLiteral("1x1")), 5); // any other character adds nothing
    EXPECT_EQ(transfer::Form1::Bin2Dec(QStringLiteral("0001")), 1);
    EXPECT_THROW(transfer::Form1::Bin2Dec(QStringLiteral("10000000000000000000000000000000")), std::overflow_error);
}

TEST(TesviraTerminal, OnlyOneDigitOneToNineNamesATerminal)
{
    EXPECT_EQ(transfer::Form1::terminalFromSetting(QStringLiteral("3")), QStringLiteral("3"));
    for (const char *bad : {"0", "10", "03", "", " 3", "a"})
        EXPECT_EQ(transfer::Form1::terminalFromSetting(QString::fromLatin1(bad)), QString()) << bad;
}

} // namespace
