/*
 * Posts one sale, corrects its price and quantity, and checks the product card, movements,
 * customer card, journal and due day. The expected figures and the refusals come from the tables
 * in LineEditCases.h, so a new case normally needs a new row there and no new test. sale() must
 * run first in each test, because it sets the starting totals that those tables are worked out
 * from.
 */
#include "core/posting/LineCorrection.h"

#include "FaultTrigger.h"
#include "FolderSnapshot.h"
#include "LedgerInvariants.h"
#include "LineEditCases.h"
#include "LineEditFixture.h"

#include "core/posting/PostingError.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// A sale of 2 × 50 on E1 for K1, with 7 issued before it and K1 at 90 on the credit side.
class LineCorrections : public LineEditFixture
{
public:
    QString sale()
    {
        // Ten received less 7 issued leaves 3. The sale of 2 leaves 1, and a correction to 5 goes
        // 2 beyond the stock, which the table expects in KalanA.
        data.sql("Stok.mdb", QStringLiteral("UPDATE StokKartlar SET CikanMik=7, KalanB=3 WHERE StokKod='E1'"));
        // A credit of 90 lets a correction end on either side: a line of 40 leaves 50 Alacak, one
        // of 150 leaves 60 Borç.
        data.sql("Cari.mdb", QStringLiteral("UPDATE CariKartlar SET Borc=0, Alacak=90, Bakiye=90, Hesap='Alacak' "
                                            "WHERE CariKod='K1'"));
        return post(QStringLiteral("50"), QStringLiteral("2"));
    }
};

class Corrections : public LineCorrections, public ::testing::WithParamInterface<LineCorrectionCase>
{
};

TEST_P(Corrections, EveryFigureMovesFromTheOldLineToTheNew)
{
    const LineCorrectionCase &c = GetParam();
    const QString id = sale();
    // This runs after the sale, so a changed card cost meets a movement already posted at the old
    // purchase price.
    if (*c.before)
        data.sql("Stok.mdb", QString::fromUtf8(c.before));
    const LedgerInvariants ledger(data.folder());

    const sales::LineCorrected corrected = correct(id, QString::fromUtf8(c.price), QString::fromUtf8(c.quantity));

    const RowOf row = [this](const char *file, const QString &query) { return data.row(file, query); };
    expectCorrectionPosted(c, row);
    EXPECT_EQ(corrected.cariKod, QStringLiteral("K1"));
    // section() drops Borc and Alacak: "150|90|60|Borç" becomes "60|Borç".
    EXPECT_EQ(QStringLiteral("%1|%2").arg(corrected.bakiye).arg(corrected.hesap),
              QString::fromUtf8(c.customer).section(u'|', 2));
    ledger.expectHold();

    // Cancelling now shows that the undo uses the corrected amount, not the 100 first posted.
    cancel(id);
    expectCorrectedLineCancelled(row);
}

INSTANTIATE_TEST_SUITE_P(Table, Corrections, ::testing::ValuesIn(kCorrections), support::CaseNamed());

class CorrectionRefusals : public LineCorrections, public ::testing::WithParamInterface<CorrectionRefusal>
{
};

TEST_P(CorrectionRefusals, NothingIsWritten)
{
    const CorrectionRefusal &c = GetParam();
    const QString id = sale();
    if (*c.setup)
        data.sql(c.file, QString::fromUtf8(c.setup));
    const FolderSnapshot before(data.folder());
    try {
        correct(id, QString::fromUtf8(c.price), QString::fromUtf8(c.quantity));
        ADD_FAILURE() << "corrected";
    } catch (const sales::PostingError &refused) {
        EXPECT_EQ(refused.reason(), QString::fromUtf8(c.reason));
    }
    EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());
}

INSTANTIATE_TEST_SUITE_P(Table, CorrectionRefusals, ::testing::ValuesIn(kCorrectionRefusals), support::CaseNamed());

class CorrectionFaults : public LineCorrections, public ::testing::WithParamInterface<LineEditWrite>
{
};

// A write forced to fail leaves every file as it was; with the fault gone the same correction goes through.
TEST_P(CorrectionFaults, AFailedWriteLeavesEveryFileAsItWas)
{
    const LineEditWrite &c = GetParam();
    const QString id = sale();
    data.sql(c.file, faultTrigger(c.operation, c.table));
    const FolderSnapshot before(data.folder());
    // A new quantity at the same price still changes the amount from 100 to 150, so the stock,
    // account and due day writes are all needed.
    EXPECT_ANY_THROW(correct(id, QStringLiteral("50"), QStringLiteral("3")));
    EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());

    data.sql(c.file, QStringLiteral("DROP TRIGGER fault"));
    const LedgerInvariants ledger(data.folder());
    correct(id, QStringLiteral("50"), QStringLiteral("3"));
    EXPECT_EQ(tablet("SELECT Miktar, Tutar FROM Datam WHERE DigerId='" + id + "'"), QStringLiteral("3|150"));
    ledger.expectHold();
}

INSTANTIATE_TEST_SUITE_P(EachWrite, CorrectionFaults, ::testing::ValuesIn(lineEditWrites(true)), lineEditWriteName);

} // namespace
