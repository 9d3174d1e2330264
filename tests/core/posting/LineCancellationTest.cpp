/*
 * Posts lines into a temporary data folder, cancels them by journal identifier and reads the
 * account, stock, serial and journal files back with SQL. Ordinary sales come from the fixture's
 * post(); collections, purchases, returns and central sales are inserted by hand as rows. Refusals
 * and forced write failures follow one pattern: arrange the data, take a FolderSnapshot, attempt
 * the cancellation, then compare with a second snapshot. The arranging must therefore be finished
 * before the first snapshot, or it would show up as a difference.
 */
#include "core/posting/LineCancellation.h"

#include "FaultTrigger.h"
#include "FolderSnapshot.h"
#include "LedgerInvariants.h"
#include "LineEditCases.h"
#include "LineEditFixture.h"

#include "core/posting/PostingError.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

class LineCancellations : public LineEditFixture
{
public:
    // Lets a test change a file behind the posting code, for states that post() does not produce.
    void sql(const char *file, const QString &statement) const { data.sql(file, statement); }
};

TEST_F(LineCancellations, CancellingASalePutsEveryFigureBackAndKeepsTheLineMarked)
{
    const QString kept = post(QStringLiteral("100"), QStringLiteral("1"));
    const QString id = post(QStringLiteral("50"), QStringLiteral("2"), {QStringLiteral("SN1"), QStringLiteral("SN2")});
    // The opening debit of 400 plus 100 and 2 × 50 gives 600. This is an assertion because the
    // totals below make no sense from another start.
    ASSERT_EQ(cari("SELECT Borc, Alacak FROM CariKartlar WHERE CariKod='K1'"), QStringLiteral("600|200"));
    // Durum is left out because the cancellation changes it; the columns read here must come back
    // identical.
    const QString before = tablet("SELECT StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, Kar, SeriNo, yeni FROM Datam "
                                  "WHERE DigerId='"
                                  + id + "'");
    const LedgerInvariants ledger(data.folder());

    const sales::LineCancelled cancelled = cancel(id);

    EXPECT_FALSE(cancelled.rowDeleted);
    EXPECT_TRUE(cancelled.customerFound);
    EXPECT_EQ(cancelled.bakiye, 300);
    EXPECT_EQ(cancelled.hesap, QStringLiteral("Borç"));
    EXPECT_EQ(cari("SELECT Borc, Alacak, Bakiye, Hesap FROM CariKartlar WHERE CariKod='K1'"),
              QStringLiteral("500|200|300|Borç"));
    // One of the ten pieces stays issued, which leaves 9. Kar is expected to remain 110, the 70
    // earned on the kept sale (100 - 30) plus the 40 on the cancelled one (100 - 60), so the
    // card's profit is not taken back.
    EXPECT_EQ(stok("SELECT CikanMik, CikanTutar, Kar, KalanB, KalanA FROM StokKartlar WHERE StokKod='E1'"),
              QStringLiteral("1|100|110|9|0"));
    EXPECT_EQ(stok("SELECT count(*) FROM StokHareket WHERE DigerId='" + id + "'"), QStringLiteral("0"));
    EXPECT_EQ(cari("SELECT count(*) FROM CariHareket WHERE DigerId='" + id + "'"), QStringLiteral("0"));
    // The kept sale had no serials, so an empty table means that SN1 and SN2 are both gone.
    EXPECT_EQ(data.row("SeriNo.mdb", QStringLiteral("SELECT count(*) FROM SeriNo")), QStringLiteral("0"));
    EXPECT_EQ(stok("SELECT count(*) FROM StokHareket WHERE DigerId='" + kept + "'"), QStringLiteral("1"));
    EXPECT_EQ(cari("SELECT count(*) FROM CariHareket WHERE DigerId='" + kept + "'"), QStringLiteral("1"));
    EXPECT_EQ(tablet("SELECT Durum FROM Datam WHERE DigerId='" + id + "'"), QStringLiteral("Iptal"));
    EXPECT_EQ(tablet("SELECT StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, Kar, SeriNo, yeni FROM Datam "
                     "WHERE DigerId='"
                     + id + "'"),
              before);
    // Both sales fall on 2026-12-13, which makes 200 for that day; taking off 100 leaves the kept
    // sale's share, and the older 70 is not touched.
    EXPECT_EQ(cari("SELECT group_concat(VadeTarih || '=' || printf('%g', VadeTutari), ';') FROM "
                   "(SELECT * FROM \"VadeGün\" ORDER BY VadeTarih)"),
              QStringLiteral("2026-12-01 00:00:00=70;2026-12-13 00:00:00=100"));
    ledger.expectHold();
}

// A line exported as a receipt file can still be cancelled; one the transfer program has sent cannot.
TEST_F(LineCancellations, OnlyALineSentByTheTransferProgramIsRefused)
{
    const QString exported = post(QStringLiteral("50"), QStringLiteral("2"));
    const QString sent = post(QStringLiteral("40"), QStringLiteral("1"));
    // The two marks differ only in case, so the check on Sube has to be case-sensitive.
    sql("Tablet.mdb", "UPDATE Datam SET Sube='x' WHERE DigerId='" + exported + "'");
    sql("Tablet.mdb", "UPDATE Datam SET Sube='X' WHERE DigerId='" + sent + "'");
    const FolderSnapshot before(data.folder());
    try {
        cancel(sent);
        // ADD_FAILURE does not throw, so the snapshots are still compared after an unexpected
        // success.
        ADD_FAILURE() << "cancelled";
    } catch (const sales::LineAlreadySent &refused) {
        EXPECT_EQ(refused.reason(), sales::LineCancellation::kSentMessage);
    }
    EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());

    cancel(exported);
    EXPECT_EQ(tablet("SELECT Durum FROM Datam WHERE DigerId='" + exported + "'"), QStringLiteral("Iptal"));
}

TEST_F(LineCancellations, ACardOrRowGoneMeanwhileIsRefusedWithNothingWritten)
{
    const QString id = post(QStringLiteral("50"), QStringLiteral("2"));
    const struct
    {
        const char *name;
        // Null stands for the line posted above.
        const char *id;
        const char *file;
        const char *setup;
        const char *reason;
    } cases[] = {
        {"product card", nullptr, "Stok.mdb", "DELETE FROM StokKartlar WHERE StokKod='E1'",
         "Ürün kartı bulunamadı: E1"},
        {"journal row", "10000009999", "Stok.mdb", "", "Satır bulunamadı: 10000009999"},
    };
    // The cases share one folder, so the product card deleted by the first is still missing in the
    // second. The second identifier matches no journal row, and that is the reason it must report.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.setup)
            sql(c.file, QString::fromUtf8(c.setup));
        const FolderSnapshot before(data.folder());
        try {
            cancel(c.id ? QString::fromLatin1(c.id) : id);
            ADD_FAILURE() << "cancelled";
        } catch (const sales::PostingError &refused) {
            EXPECT_EQ(refused.reason(), QString::fromUtf8(c.reason));
        }
        EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());
    }
}

// Lines made as the other postings and the transfer program leave them, cancelled one by one.
struct OtherLine
{
    const char *name;
    // The journal state the line starts with; it also decides which account movements the test
    // inserts.
    const char *durum;
    const char *digerId;    // the journal's; a central line's carries "T"
    const char *movementId; // its account movements'
    // True adds a movement of 3 pieces worth 30. The lines without one are expected to be deleted
    // from the journal instead of marked Iptal.
    bool stockMovement;
    const char *customer; // K1's totals afterwards
    const char *pseudo;   // "=100"'s totals afterwards
    const char *product;  // E1's GirenMik|CikanMik afterwards
    const char *journal;  // the journal row's Durum afterwards, "" when it is gone
    const char *dueDates; // K1's open amounts afterwards
};

class OtherLines : public LineCancellations, public ::testing::WithParamInterface<OtherLine>
{
};

TEST_P(OtherLines, EachIsUndoneOnItsOwnCardsAndDays)
{
    const OtherLine &c = GetParam();
    // The template already has this card, so it is replaced to start from known totals of 300 and
    // 0.
    sql("Cari.mdb", "DELETE FROM CariKartlar WHERE CariKod='=100'");
    sql("Cari.mdb", "INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, Hesap) "
                    "VALUES ('=100', 'Kasa', 300, 0, 300, 'Borç')");
    // The due day is stored at midnight while the line below is dated 09:00, so the cancellation
    // has to match on the day and not on the time.
    sql("Cari.mdb", "INSERT INTO \"VadeGün\" (CariKod, VadeTarih, VadeTutari) "
                    "VALUES ('K1', '2026-12-13 00:00:00', 100)");
    const QString id = QString::fromLatin1(c.digerId);
    const QString movement = QString::fromLatin1(c.movementId);
    const QString durum = QString::fromUtf8(c.durum);
    sql("Tablet.mdb", "INSERT INTO Datam (DigerId, StokKod, Tarih, CariKod, Miktar, Tutar, Durum, yeni) "
                      "VALUES ('"
                          + id + "', 'E1', '2026-12-13 09:00:00', 'K1', 3, 30, '" + durum + "', 1)");
    // The stock movement carries the journal identifier unchanged, "T" included, unlike the
    // account movement.
    if (c.stockMovement)
        sql("Stok.mdb",
            "INSERT INTO StokHareket (StokHarKod, Miktar, Tutar, DigerId) VALUES ('E1', 3, 30, '" + id + "')");
    // Both legs share one identifier: K1 is credited with 30 and the cash card debited with 30.
    if (durum == u"Tahsilat") {
        sql("Cari.mdb", "INSERT INTO CariHareket (CariHarKod, Borc, Alacak, Aciklama, DigerId) VALUES "
                        "('K1', 0, 30, 'Nakit Tahsilat', '"
                            + movement
                            + "'), "
                              "('=100', 30, 0, 'Nakit Tahsilat', '"
                            + movement + "')");
    } else if (durum != u"Iptal") {
        // A sale debits K1, a purchase or a return credits it. An already cancelled line gets no
        // movement, so its totals must stay as they are.
        const bool sale = durum == u"Satış";
        sql("Cari.mdb", QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Alacak, Aciklama, DigerId) "
                                       "VALUES ('K1', %1, %2, 'Elma %3', '%4')")
                            .arg(sale ? 30 : 0)
                            .arg(sale ? 0 : 30)
                            .arg(durum, movement));
    }

    cancel(id);

    EXPECT_EQ(cari("SELECT Borc, Alacak FROM CariKartlar WHERE CariKod='K1'"), QString::fromUtf8(c.customer));
    EXPECT_EQ(cari("SELECT Borc, Alacak FROM CariKartlar WHERE CariKod='=100'"), QString::fromUtf8(c.pseudo));
    EXPECT_EQ(stok("SELECT GirenMik, CikanMik FROM StokKartlar WHERE StokKod='E1'"), QString::fromUtf8(c.product));
    EXPECT_EQ(tablet("SELECT Durum FROM Datam WHERE DigerId='" + id + "'"), QString::fromUtf8(c.journal));
    EXPECT_EQ(
        cari("SELECT group_concat(printf('%g', VadeTutari), ';') FROM (SELECT * FROM \"VadeGün\" WHERE CariKod='K1' "
             "ORDER BY VadeTarih)"),
        QString::fromUtf8(c.dueDates));
    EXPECT_EQ(cari("SELECT count(*) FROM CariHareket"), QStringLiteral("0"));
    EXPECT_EQ(stok("SELECT count(*) FROM StokHareket"), QStringLiteral("0"));
}

// K1 starts at 400|200, "=100" at 300|0, E1 at 10|0 and the due days at 70;100. A credit of 30 is
// undone by adding 30 to the debit, giving 430|200, while a sale's debit is subtracted, giving
// 370|200. The purchase takes 3 off the received quantity and 30 off its day, 100 to 70. The
// central sale takes 3 off an issued quantity of 0, hence -3.
INSTANTIATE_TEST_SUITE_P(
    Table, OtherLines,
    ::testing::Values(
        // A cash collection is undone crosswise on both legs; no stock movement, so the row goes.
        OtherLine{"Collection", "Tahsilat", "10000000900", "10000000900", false, "430|200", "300|30", "10|0", "",
                  "70;100"},
        OtherLine{"Purchase", "Alış", "10000000901", "10000000901", true, "430|200", "300|0", "7|0", "Iptal", "70;70"},
        // A return never added to the day, so its cancellation takes nothing off it.
        OtherLine{"Return", "İade", "10000000902", "10000000902", true, "430|200", "300|0", "7|0", "Iptal", "70;100"},
        OtherLine{"AlreadyCancelled", "Iptal", "10000000903", "10000000903", false, "400|200", "300|0", "10|0", "",
                  "70;100"},
        OtherLine{"CentralSale", "Satış", "T1234", "1234", true, "370|200", "300|0", "10|-3", "Iptal", "70;70"}),
    support::CaseNamed());

class CancellationFaults : public LineCancellations, public ::testing::WithParamInterface<LineEditWrite>
{
};

// A write forced to fail leaves every file as it was; with the fault gone the same line is cancelled.
TEST_P(CancellationFaults, AFailedWriteLeavesEveryFileAsItWas)
{
    const LineEditWrite &c = GetParam();
    // The serial makes the delete in SeriNo happen. As the one sale of its day, the line also
    // brings that day to zero, so its VadeGün row is deleted and not just reduced.
    const QString id = post(QStringLiteral("50"), QStringLiteral("2"), {QStringLiteral("SN1")});
    // The trigger goes in after the posting, so that it can only hit the cancellation.
    sql(c.file, faultTrigger(c.operation, c.table));
    const FolderSnapshot before(data.folder());
    // The exception's type is left open, because the failure starts in the database and is not one
    // of the posting's own refusals.
    EXPECT_ANY_THROW(cancel(id));
    EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());

    // The trigger is stored in the data file and would go on failing the write until it is
    // dropped.
    sql(c.file, QStringLiteral("DROP TRIGGER fault"));
    const LedgerInvariants ledger(data.folder());
    cancel(id);
    EXPECT_EQ(tablet("SELECT Durum FROM Datam WHERE DigerId='" + id + "'"), QStringLiteral("Iptal"));
    ledger.expectHold();
}

// Seven writes over four files, each failed in a run of its own. Whichever write comes last, its
// run shows that the earlier ones in the other files are undone too.
INSTANTIATE_TEST_SUITE_P(EachWrite, CancellationFaults, ::testing::ValuesIn(lineEditWrites(false)), lineEditWriteName);

} // namespace
