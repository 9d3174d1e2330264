#include "core/totals/TurnoverTotals.h"

#include "core/totals/TurnoverJournal.h"
#include "support/DataFiles.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

using reports::TurnoverTotals;

// A journal with a line of every kind, the wholesale group and the edges of the periods (see kJournal).
class TurnoverTest : public ::testing::Test
{
public:
    TurnoverTest()
    {
        copyTemplateFile(QStringLiteral("Tablet.mdb"), journal());
        runSql(journal(), QString::fromUtf8(turnover::kJournal));
    }
    QString journal() const { return m_home.file(QStringLiteral("TabletData/Tablet.mdb")); }

protected:
    TempHome m_home;
};

TEST_F(TurnoverTest, TotalsSumTheirKindOverThePeriodAndLeaveTheWholesaleGroupOut)
{
    struct Case
    {
        const char *name;
        TurnoverTotals::Period period;
        std::array<std::optional<double>, TurnoverTotals::Count> sums; // sales, cash, card, note, cheque, returns
    };
    // clang-format off
    const Case cases[] = {
        {"the 1st to the 13th: its last second in, the 14th's first one out",
         TurnoverTotals::wholeDays(QDate(2026, 12, 1), QDate(2026, 12, 13)), {1111, 20, 30, 60, 40, 9}},
        {"one day", TurnoverTotals::wholeDays(QDate(2026, 12, 14), QDate(2026, 12, 14)),
         {7, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"from the 13th on", TurnoverTotals::fromDay(QDate(2026, 12, 13)), {118, 20, 30, 60, 40, 9}},
        {"from the 1st on counts the 30th of November out",
         TurnoverTotals::fromDay(QDate(2026, 12, 1)), {1118, 20, 30, 60, 40, 9}},
        {"a day without lines", TurnoverTotals::fromDay(QDate(2026, 12, 15)), {}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TurnoverTotals::Result result = TurnoverTotals::compute(journal(), c.period);
        EXPECT_TRUE(result.complete()) << result.error.toStdString();
        EXPECT_EQ(result.sums, c.sums);
    }
}

TEST_F(TurnoverTest, AFailingSumStopsTheTotalsAndSaysWhy)
{
    const TurnoverTotals::Result missing = TurnoverTotals::compute(m_home.file(QStringLiteral("Yok.mdb")),
                                                                   TurnoverTotals::fromDay(QDate(2026, 12, 1)));
    EXPECT_EQ(missing.read, 0);
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_EQ(missing.sums, (std::array<std::optional<double>, TurnoverTotals::Count>{}));
}

// The sums are read in their fixed order: when the collected amounts cannot be read, the sales total stands and the
// result says that one sum was read.
TEST_F(TurnoverTest, ASumThatFailsMidwayKeepsTheSumsReadBeforeIt)
{
    runSql(journal(), QStringLiteral("ALTER TABLE Datam RENAME COLUMN Tahsilat TO Eski"));
    const TurnoverTotals::Result result = TurnoverTotals::compute(journal(),
                                                                  TurnoverTotals::fromDay(QDate(2026, 12, 13)));
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.read, 1);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(result.sums[TurnoverTotals::Sales], std::optional<double>(118));
    EXPECT_EQ(result.sums[TurnoverTotals::Cash], std::nullopt);
}

} // namespace
