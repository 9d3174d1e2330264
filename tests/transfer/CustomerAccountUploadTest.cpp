#include "transfer/routines/CustomerAccountUpload.h"

#include "TransferFixture.h"

#include <sqlite3.h>

namespace {

class CustomerAccountUploadTest : public TransferFixture
{
protected:
    void SetUp() override
    {
        company();
        seedTablet();
        company().addCustomer(QStringLiteral("C1"), QStringLiteral("Bilinen"), 50, 200);
        company().addCustomer(QStringLiteral("O'NEIL"), QStringLiteral("Tırnaklı"));
        company().addCustomer(QStringLiteral("O"), QStringLiteral("Kısa"));
    }

    void tabletCard(const QString &code, const QString &group, double borc, int yeni = 1) const
    {
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Borc, Bakiye, Yeni) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {code, QStringLiteral("Unvan ") + code, group, borc, borc, yeni});
    }
    void tabletMove(const QString &code, const QVariant &borc, const QVariant &alacak, const QString &id) const
    {
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Alacak, DigerId, Yeni) "
                              "VALUES (?, ?, ?, ?, 1)"),
               {code, borc, alacak, id});
    }
    QString central() const { return company().file(QStringLiteral("Cari.mdb")); }
    QVariant card(const QString &field, const QString &code) const
    {
        return valueOf(central(), QStringLiteral("Select %1 From CariKartlar Where CariKod=?").arg(field), {code});
    }
    QVariant tabletFlag(const QString &table, const QString &field, const QString &code) const
    {
        return valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                       QStringLiteral("Select Yeni From %1 Where %2=?").arg(table, field), {code});
    }
    transfer::CustomerAccountUpload run() const
    {
        transfer::CustomerAccountUpload upload(paths(), transfer::Terminal(QStringLiteral("1")));
        upload.run();
        return upload;
    }
};

TEST_F(CustomerAccountUploadTest, NewCardsStartAtZeroKnownAndWholesaleCardsStayNew)
{
    tabletCard(QStringLiteral("N1"), QStringLiteral("Perakende"), 30);
    tabletCard(QStringLiteral("c1"), QStringLiteral("Perakende"), 0); // the central C1, in other letters
    tabletCard(QStringLiteral("T1"), QStringLiteral("TopTan"), 0);

    const auto upload = run();
    EXPECT_EQ(upload.cardsSent(), 1);
    EXPECT_EQ(card(QStringLiteral("Borc"), QStringLiteral("N1")).toDouble(), 0);
    EXPECT_EQ(card(QStringLiteral("Bakiye"), QStringLiteral("N1")).toDouble(), 0);
    EXPECT_EQ(card(QStringLiteral("Hesap"), QStringLiteral("N1")).toString(), QStringLiteral("Borç"));
    EXPECT_EQ(card(QStringLiteral("Unvan"), QStringLiteral("N1")).toString(), QStringLiteral("Unvan N1"));
    EXPECT_EQ(card(QStringLiteral("Yeni"), QStringLiteral("N1")).toInt(), 0);
    EXPECT_EQ(tabletFlag(QStringLiteral("CariKartlar"), QStringLiteral("CariKod"), QStringLiteral("N1")).toInt(), 0);
    EXPECT_EQ(tabletFlag(QStringLiteral("CariKartlar"), QStringLiteral("CariKod"), QStringLiteral("c1")).toInt(), 1);
    EXPECT_EQ(tabletFlag(QStringLiteral("CariKartlar"), QStringLiteral("CariKod"), QStringLiteral("T1")).toInt(), 1);
    EXPECT_TRUE(card(QStringLiteral("CariKod"), QStringLiteral("T1")).isNull());
    EXPECT_EQ(card(QStringLiteral("Unvan"), QStringLiteral("C1")).toString(), QStringLiteral("Bilinen"));

    // A second run sends nothing again and adds no second card.
    const QStringList before = rowsOf(central(), QStringLiteral("CariKartlar"));
    run();
    EXPECT_EQ(rowsOf(central(), QStringLiteral("CariKartlar")), before);
}

TEST_F(CustomerAccountUploadTest, MovementsPostOntoTheirCardInTurn)
{
    tabletMove(QStringLiteral("C1"), 100, 0, QStringLiteral("M1"));
    tabletMove(QStringLiteral("XX"), 70, 0, QStringLiteral("M2"));          // no central card
    tabletMove(QStringLiteral("C1"), 50, QVariant(), QStringLiteral("M3")); // empty Alacak counts as 0
    tabletMove(QStringLiteral("O'NEIL"), QVariant(), 5, QStringLiteral("M4"));

    const auto upload = run();
    EXPECT_EQ(upload.movementsSent(), 3);
    EXPECT_EQ(upload.rowsFailed(), 1);
    EXPECT_EQ(card(QStringLiteral("Borc"), QStringLiteral("C1")).toDouble(), 200);
    EXPECT_EQ(card(QStringLiteral("Alacak"), QStringLiteral("C1")).toDouble(), 200);
    EXPECT_EQ(card(QStringLiteral("Bakiye"), QStringLiteral("C1")).toDouble(), 0);
    EXPECT_EQ(card(QStringLiteral("Hesap"), QStringLiteral("C1")).toString(), QStringLiteral("Borç"));
    const auto movementBalance = [&](const char *id) {
        return valueOf(central(), QStringLiteral("Select Bakiye From CariHareket Where DigerId=?"),
                       {QString::fromLatin1(id)});
    };
    EXPECT_EQ(movementBalance("M1").toDouble(), 50);
    EXPECT_EQ(movementBalance("M3").toDouble(), 0);
    EXPECT_TRUE(movementBalance("M2").isNull()); // nothing of it written
    EXPECT_EQ(valueOf(central(), QStringLiteral("Select Yeni From CariHareket Where DigerId='M1'")).toInt(), 0);
    // The apostrophe code posts onto its own card only.
    EXPECT_EQ(card(QStringLiteral("Alacak"), QStringLiteral("O'NEIL")).toDouble(), 5);
    EXPECT_EQ(card(QStringLiteral("Hesap"), QStringLiteral("O'NEIL")).toString(), QStringLiteral("Alacak"));
    EXPECT_EQ(card(QStringLiteral("Alacak"), QStringLiteral("O")).toDouble(), 0);
    EXPECT_EQ(tabletFlag(QStringLiteral("CariHareket"), QStringLiteral("DigerId"), QStringLiteral("M2")).toInt(), 1);
    EXPECT_EQ(tabletFlag(QStringLiteral("CariHareket"), QStringLiteral("DigerId"), QStringLiteral("M3")).toInt(), 0);
}

TEST_F(CustomerAccountUploadTest, ANewCardsMovementsBuildItsBalanceInTheSameRun)
{
    tabletCard(QStringLiteral("N1"), QStringLiteral("Perakende"), 80);
    tabletMove(QStringLiteral("N1"), 80, 0, QStringLiteral("M1"));
    run();
    EXPECT_EQ(card(QStringLiteral("Borc"), QStringLiteral("N1")).toDouble(), 80);
    EXPECT_EQ(card(QStringLiteral("Bakiye"), QStringLiteral("N1")).toDouble(), 80);
}

// The card and its movement keep the balance as the totals give it, a fraction of a cent included.
TEST_F(CustomerAccountUploadTest, BalancesAreTheTotalsDifferenceUnrounded)
{
    tabletMove(QStringLiteral("C1"), 0.004, 0, QStringLiteral("M1"));
    run();
    EXPECT_NEAR(card(QStringLiteral("Bakiye"), QStringLiteral("C1")).toDouble(), 149.996, 1e-9);
    EXPECT_EQ(card(QStringLiteral("Hesap"), QStringLiteral("C1")).toString(), QStringLiteral("Alacak"));
    EXPECT_NEAR(valueOf(central(), QStringLiteral("Select Bakiye From CariHareket Where DigerId='M1'")).toDouble(),
                149.996, 1e-9);
}

TEST_F(CustomerAccountUploadTest, OnlyTheLinesTheJournalUploadNeverSendsAreMarked)
{
    const QString insert = QStringLiteral("INSERT INTO Datam (DigerId, Durum, Yeni) VALUES (?, ?, 1)");
    tablet(QStringLiteral("Tablet.mdb"), insert, {QStringLiteral("J1"), QStringLiteral("Satış")});
    tablet(QStringLiteral("Tablet.mdb"), insert, {QStringLiteral("J2"), QStringLiteral("Iptal")});
    tablet(QStringLiteral("Tablet.mdb"), insert, {QStringLiteral("J3"), QVariant()});
    run();
    const auto flag = [&](const char *id) {
        return valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                       QStringLiteral("Select Yeni From Datam Where DigerId=?"), {QString::fromLatin1(id)})
            .toInt();
    };
    EXPECT_EQ(flag("J1"), 1);
    EXPECT_EQ(flag("J2"), 0);
    EXPECT_EQ(flag("J3"), 0);
}

TEST_F(CustomerAccountUploadTest, AMissingCentralFileStopsOnlyItsPhases)
{
    tabletMove(QStringLiteral("C1"), 10, 0, QStringLiteral("M1"));
    tablet(QStringLiteral("Tablet.mdb"),
           QStringLiteral("INSERT INTO Datam (DigerId, Durum, Yeni) VALUES ('J', 'Iptal', 1)"));
    ASSERT_TRUE(QFile::remove(central()));
    const auto upload = run();
    EXPECT_TRUE(upload.phaseFailed());
    EXPECT_EQ(tabletFlag(QStringLiteral("CariHareket"), QStringLiteral("DigerId"), QStringLiteral("M1")).toInt(), 1);
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")), QStringLiteral("Select Yeni From Datam")).toInt(), 0);
}

// A row the central side refuses rolls back alone: its card keeps its totals, it stays new, the rows around it go,
// and the next run sends it once.
TEST_F(CustomerAccountUploadTest, ARefusedRowStaysNewAndIsSentOnceLater)
{
    tabletMove(QStringLiteral("C1"), 10, 0, QStringLiteral("M1"));
    tabletMove(QStringLiteral("C1"), 20, 0, QStringLiteral("BAD"));
    tabletMove(QStringLiteral("C1"), 30, 0, QStringLiteral("M3"));
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(central().toUtf8().constData(), &raw), SQLITE_OK);
    const char *trigger = "CREATE TRIGGER refuse AFTER INSERT ON CariHareket WHEN NEW.DigerId='BAD' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END";
    ASSERT_EQ(sqlite3_exec(raw, trigger, nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_EQ(run().movementsSent(), 2);
    EXPECT_EQ(card(QStringLiteral("Borc"), QStringLiteral("C1")).toDouble(), 90);
    EXPECT_EQ(tabletFlag(QStringLiteral("CariHareket"), QStringLiteral("DigerId"), QStringLiteral("BAD")).toInt(), 1);

    ASSERT_EQ(sqlite3_exec(raw, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    EXPECT_EQ(run().movementsSent(), 1);
    EXPECT_EQ(card(QStringLiteral("Borc"), QStringLiteral("C1")).toDouble(), 110);
    EXPECT_EQ(valueOf(central(), QStringLiteral("Select Count(*) From CariHareket Where DigerId='BAD'")).toInt(), 1);
    EXPECT_EQ(valueOf(central(), QStringLiteral("Select Count(*) From CariHareket")).toInt(), 3);
}

} // namespace
