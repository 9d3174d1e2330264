#include "transfer/walk/ProgressPacer.h"

#include "TransferFixture.h"

#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "transfer/routines/JournalUpload.h"

#include <algorithm>
#include <vector>

namespace {

// What a routine told the window: the bar's values in order, its last range, and how often it let events through.
struct ShownProgress
{
    std::vector<int> values;
    int maximum = -1;
    int yields = 0;

    transfer::TransferProgress progress()
    {
        transfer::TransferProgress p;
        p.range = [this](int, int max) { maximum = max; };
        p.value = [this](int v) { values.push_back(v); };
        p.yield = [this] { ++yields; };
        return p;
    }
};

// Within one interval only the first position shows at once and the last at the end; events go through with each
// shown position only when the walk was asked to let them through.
TEST(ProgressPacerTest, ShowsTheFirstAndTheLastPositionOfOneInterval)
{
    for (const bool yields : {true, false}) {
        ShownProgress shown;
        const transfer::TransferProgress progress = shown.progress();
        transfer::ProgressPacer pacer(progress, yields, 3600 * 1000);
        for (int position = 1; position <= 1000; ++position)
            pacer.reached(position);
        pacer.finish();
        EXPECT_EQ(shown.values, (std::vector<int>{1, 1000})) << "yields " << yields;
        EXPECT_EQ(shown.yields, yields ? 2 : 0);
    }
}

TEST(ProgressPacerTest, AWalkOfNoRowsShowsNothing)
{
    ShownProgress shown;
    const transfer::TransferProgress progress = shown.progress();
    transfer::ProgressPacer(progress, true).finish();
    EXPECT_TRUE(shown.values.empty());
    EXPECT_EQ(shown.yields, 0);
}

class PacedTransferTest : public TransferFixture
{
protected:
    void SetUp() override
    {
        company();
        seedTablet();
    }
};

// A routine's walk moves the bar forward a few dozen times a second rather than at every row, lets the window's
// events through as it does, and ends the bar at its last row.
TEST_F(PacedTransferTest, AWalkMovesTheBarForwardAndEndsItAtTheLastRow)
{
    constexpr int kLines = 3000;
    {
        db::Database journal(tabletFile(QStringLiteral("Tablet.mdb")));
        db::Transaction writes(journal);
        for (int i = 1; i <= kLines; ++i)
            journal.Execute(QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar, yeni) "
                                           "VALUES (?, 'P1', 'Satış', 12.5, 1)"),
                            {QStringLiteral("L%1").arg(i)});
        writes.commit();
    }
    ShownProgress shown;
    transfer::JournalUpload upload(paths(), transfer::Terminal(QStringLiteral("1")), shown.progress());
    ASSERT_TRUE(upload.run());
    ASSERT_EQ(upload.linesCopied(), kLines);

    EXPECT_EQ(shown.maximum, kLines + 1);
    ASSERT_FALSE(shown.values.empty());
    EXPECT_EQ(shown.values.back(), kLines);
    EXPECT_TRUE(std::is_sorted(shown.values.begin(), shown.values.end()));
    EXPECT_LT(shown.values.size(), std::size_t(kLines / 10));
    EXPECT_GE(shown.yields, int(shown.values.size()));
}

} // namespace
