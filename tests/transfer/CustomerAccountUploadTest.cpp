/*
 * Runs the customer account upload on a tablet's database files and the company's central ones,
 * then reads both sides back. Tests place tablet rows with Yeni at 1, run the upload and check its
 * counters, the central totals and which tablet flags fell to 0. Cards have to go before
 * movements, because a movement posts onto a central card and fails without one. A movement adds
 * to the card's Borc and Alacak; Bakiye is the size of their difference, and Hesap tells which
 * side it lies on. The later tests break a file, a row or a commit and check that reruns neither
 * lose nor double anything.
 */
#include "transfer/routines/CustomerAccountUpload.h"

#include "TransferFixture.h"

#include "platform/db/base/DatabaseError.h"
#include "transfer/walk/RowBatch.h"

#include <sqlite3.h>

namespace {

class CustomerAccountUploadTest : public TransferFixture
{
protected:
    // C1 starts with Borc 50 and Alacak 200, a balance of 150 on the Alacak side, and the totals
    // expected in the tests count on from there. O is what remains of O'NEIL when the code is cut
    // at its apostrophe, so a movement posted with a badly quoted code would show up on that card.
    void SetUp() override
    {
        company();
        seedTablet();
        company().addCustomer(QStringLiteral("C1"), QStringLiteral("Bilinen"), 50, 200);
        company().addCustomer(QStringLiteral("O'NEIL"), QStringLiteral("Tırnaklı"));
        company().addCustomer(QStringLiteral("O"), QStringLiteral("Kısa"));
    }

    // Borc and Bakiye both get the same amount, so the tablet's card can carry a balance of its
    // own. That lets a test see whether the upload copies these totals or starts the central card
    // from nothing.
    void tabletCard(const QString &code, const QString &group, double borc, int yeni = 1) const
    {
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Borc, Bakiye, Yeni) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {code, QStringLiteral("Unvan ") + code, group, borc, borc, yeni});
    }
    // The amounts are QVariant so that a test can store a null instead of a number. The id goes
    // into DigerId, by which the tests find the same movement on either side.
    void tabletMove(const QString &code, const QVariant &borc, const QVariant &alacak, const QString &id) const
    {
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Alacak, DigerId, Yeni) "
                              "VALUES (?, ?, ?, ?, 1)"),
               {code, borc, alacak, id});
    }
    QString central() const { return company().file(QStringLiteral("Cari.mdb")); }
    // The field name is put into the SQL text because a placeholder cannot stand for a column,
    // while the code is bound as a value, so O'NEIL needs no escaping.
    QVariant card(const QString &field, const QString &code) const
    {
        return valueOf(central(), QStringLiteral("Select %1 From CariKartlar Where CariKod=?").arg(field), {code});
    }
    // Reads the tablet's side, not the company's: 1 means the row still waits to be sent, 0 that a
    // run has marked it.
    QVariant tabletFlag(const QString &table, const QString &field, const QString &code) const
    {
        return valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                       QStringLiteral("Select Yeni From %1 Where %2=?").arg(table, field), {code});
    }
    // Each call builds a new upload object and hands it back after the run, so its counters cover
    // that run alone. A second call with the same terminal stands for the tablet's next upload.
    transfer::CustomerAccountUpload run() const
    {
        transfer::CustomerAccountUpload upload(paths(), transfer::Terminal(QStringLiteral("1")));
        upload.run();
        return upload;
    }
};

TEST_F(CustomerAccountUploadTest, NewCardsStartAtZeroKnownAndWholesaleCardsStayNew)
{
    // The 30 is there to be ignored: the central card must start at 0, since its movements bring
    // the amount in later.
    tabletCard(QStringLiteral("N1"), QStringLiteral("Perakende"), 30);
    tabletCard(QStringLiteral("c1"), QStringLiteral("Perakende"), 0); // the central C1, in other letters
    // The group is written in mixed letters to show that the card is held back whatever the case.
    tabletCard(QStringLiteral("T1"), QStringLiteral("TopTan"), 0);

    const auto upload = run();
    EXPECT_EQ(upload.cardsSent(), 1);
    EXPECT_EQ(card(QStringLiteral("Borc"), QStringLiteral("N1")).toDouble(), 0);
    EXPECT_EQ(card(QStringLiteral("Bakiye"), QStringLiteral("N1")).toDouble(), 0);
    // A balance of 0 is put on the Borç side, here for a new card and in the next test for one
    // whose totals meet.
    EXPECT_EQ(card(QStringLiteral("Hesap"), QStringLiteral("N1")).toString(), QStringLiteral("Borç"));
    EXPECT_EQ(card(QStringLiteral("Unvan"), QStringLiteral("N1")).toString(), QStringLiteral("Unvan N1"));
    EXPECT_EQ(card(QStringLiteral("Yeni"), QStringLiteral("N1")).toInt(), 0);
    EXPECT_EQ(tabletFlag(QStringLiteral("CariKartlar"), QStringLiteral("CariKod"), QStringLiteral("N1")).toInt(), 0);
    // The tablet's c1 is neither sent nor marked, and the central C1 keeps its own title, as the
    // last check on Unvan shows.
    EXPECT_EQ(tabletFlag(QStringLiteral("CariKartlar"), QStringLiteral("CariKod"), QStringLiteral("c1")).toInt(), 1);
    EXPECT_EQ(tabletFlag(QStringLiteral("CariKartlar"), QStringLiteral("CariKod"), QStringLiteral("T1")).toInt(), 1);
    // The query asks for the very code it searches by, so a null can only mean that no such card
    // exists.
    EXPECT_TRUE(card(QStringLiteral("CariKod"), QStringLiteral("T1")).isNull());
    EXPECT_EQ(card(QStringLiteral("Unvan"), QStringLiteral("C1")).toString(), QStringLiteral("Bilinen"));

    // A second run sends nothing again and adds no second card.
    const QStringList before = rowsOf(central(), QStringLiteral("CariKartlar"));
    run();
    EXPECT_EQ(rowsOf(central(), QStringLiteral("CariKartlar")), before);
}

TEST_F(CustomerAccountUploadTest, MovementsPostOntoTheirCardInTurn)
{
    // C1 goes from 50 and 200 to 150 and 200 with M1, which leaves 50, and to 200 and 200 with M3,
    // which leaves 0. Each movement stores the balance reached at its own turn, so swapping the
    // two rows would change the expected values. M2 stands between them to show that a failed row
    // does not stop those after it.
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
    // The card and its movement both carry 80. The card starts at 0 and the movement brings it to
    // 80; copying the tablet's total as well would give 160. Sending movements before cards would
    // leave M1 without a card to post onto.
    tabletCard(QStringLiteral("N1"), QStringLiteral("Perakende"), 80);
    tabletMove(QStringLiteral("N1"), 80, 0, QStringLiteral("M1"));
    run();
    EXPECT_EQ(card(QStringLiteral("Borc"), QStringLiteral("N1")).toDouble(), 80);
    EXPECT_EQ(card(QStringLiteral("Bakiye"), QStringLiteral("N1")).toDouble(), 80);
}

// The card and its movement keep the balance as the totals give it, a fraction of a cent included.
TEST_F(CustomerAccountUploadTest, BalancesAreTheTotalsDifferenceUnrounded)
{
    // Borc becomes 50.004 against an Alacak of 200, which leaves 149.996. Rounded to cents that
    // would be 150.00, far outside the 1e-9 allowed for floating point error.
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
    // A null Durum makes a plain SQL comparison neither true nor false, so a condition that only
    // compares the text would pass this line over and leave its flag at 1.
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
    // The file goes after the rows are in place and before the run. M1 then has nowhere to go and
    // stays new, while the Datam line, which lives in the tablet's own file, is still marked in
    // the same run.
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
    // The trigger is stored in the database file, so it also fires for the upload's own
    // connection. ABORT undoes the failing statement but leaves the transaction open, so whatever
    // else was written for the row has to be rolled back by the upload.
    const char *trigger = "CREATE TRIGGER refuse AFTER INSERT ON CariHareket WHEN NEW.DigerId='BAD' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END";
    ASSERT_EQ(sqlite3_exec(raw, trigger, nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_EQ(run().movementsSent(), 2);
    // The 50 at the start plus 10 and 30 gives 90; a total of 110 would mean the refused 20 had
    // stayed on the card.
    EXPECT_EQ(card(QStringLiteral("Borc"), QStringLiteral("C1")).toDouble(), 90);
    EXPECT_EQ(tabletFlag(QStringLiteral("CariHareket"), QStringLiteral("DigerId"), QStringLiteral("BAD")).toInt(), 1);

    ASSERT_EQ(sqlite3_exec(raw, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    // Only BAD is still new, so one movement goes and its 20 lifts the total from 90 to 110. The
    // counts below show that the other two were not inserted again.
    EXPECT_EQ(run().movementsSent(), 1);
    EXPECT_EQ(card(QStringLiteral("Borc"), QStringLiteral("C1")).toDouble(), 110);
    EXPECT_EQ(valueOf(central(), QStringLiteral("Select Count(*) From CariHareket Where DigerId='BAD'")).toInt(), 1);
    EXPECT_EQ(valueOf(central(), QStringLiteral("Select Count(*) From CariHareket")).toInt(), 3);
}

// A row that fails undoes the batch it ran in, and the batch's rows run again: what the upload learned of them in
// the undone run is forgotten with it. A card or a movement the company took in an earlier run whose tablet commit
// never came is only marked, never sent a second time (the card by its key, the movement, its key gone, by its
// values), and a card sent in the undone run is counted once.
TEST_F(CustomerAccountUploadTest, ARowThatFailsRunsItsBatchAgainAndNothingOfItIsSentOrCountedTwice)
{
    tabletCard(QStringLiteral("N1"), QStringLiteral("Perakende"), 0);
    tabletCard(QStringLiteral("N2"), QStringLiteral("Perakende"), 0);
    tabletMove(QStringLiteral("C1"), 10, 0, QStringLiteral("M1"));
    const QString tabletCari = tabletFile(QStringLiteral("Cari.mdb"));
    {
        // The company commits, the tablet's commit fails.
        const transfer::RowBatch::FaultForTests tabletRefuses(
            [&](transfer::RowBatch::FaultForTests::Step step, const QString &file) {
                if (step == transfer::RowBatch::FaultForTests::Step::Commit && file == tabletCari)
                    throw db::DatabaseError(db::DatabaseError::Code::Sql, QStringLiteral("disk I/O error"), {}, file);
            });
        run();
    }
    // These two checks make sure the halfway state really exists: the cards are in the central
    // file while the tablet still flags its rows as new. Without it the rest of the test would
    // prove nothing about recognising earlier rows.
    ASSERT_EQ(
        valueOf(central(), QStringLiteral("Select Count(*) From CariKartlar Where CariKod In ('N1', 'N2')")).toInt(),
        2);
    ASSERT_EQ(tabletFlag(QStringLiteral("CariHareket"), QStringLiteral("DigerId"), QStringLiteral("M1")).toInt(), 1);
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(central().toUtf8().constData(), &raw), SQLITE_OK);
    // The movement's key is gone: only its values tell it.
    ASSERT_EQ(sqlite3_exec(raw, "DELETE FROM vr_received WHERE instr(Anahtar, char(31) || 'CariHareket' || char(31))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER refuse AFTER INSERT ON CariKartlar WHEN NEW.CariKod='BAD' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    // After the rows taken before, in the same batch: a card sent, then a card and a movement that fail.
    tabletCard(QStringLiteral("N3"), QStringLiteral("Perakende"), 0);
    tabletCard(QStringLiteral("BAD"), QStringLiteral("Perakende"), 0);
    tabletMove(QStringLiteral("C1"), 20, 0, QStringLiteral("M2"));
    tabletMove(QStringLiteral("NOPE"), 5, 0, QStringLiteral("M3"));

    const auto upload = run();
    // N3 is the one card counted, as N1 and N2 are only marked. The two movements are M1,
    // recognised by its values, and M2; the two failures are BAD, refused by the trigger, and M3,
    // which has no card.
    EXPECT_EQ(upload.cardsSent(), 1);
    EXPECT_EQ(upload.movementsSent(), 2);
    EXPECT_EQ(upload.rowsFailed(), 2);
    const auto held = [&](const char *table, const char *field, const char *value) {
        return valueOf(central(), QStringLiteral("Select Count(*) From %1 Where %2=?").arg(table, field),
                       {QString::fromLatin1(value)})
            .toInt();
    };
    // Only the first entry names std::pair; the braces after it take their type from that one.
    for (const auto &[code, count] : {std::pair{"N1", 1}, {"N2", 1}, {"N3", 1}, {"BAD", 0}})
        EXPECT_EQ(held("CariKartlar", "CariKod", code), count) << code;
    for (const char *code : {"N1", "N2", "N3"})
        EXPECT_EQ(
            tabletFlag(QStringLiteral("CariKartlar"), QStringLiteral("CariKod"), QString::fromLatin1(code)).toInt(), 0)
            << code;
    EXPECT_EQ(tabletFlag(QStringLiteral("CariKartlar"), QStringLiteral("CariKod"), QStringLiteral("BAD")).toInt(), 1);
    for (const auto &[id, count] : {std::pair{"M1", 1}, {"M2", 1}, {"M3", 0}})
        EXPECT_EQ(held("CariHareket", "DigerId", id), count) << id;
    // 50 plus 10 from the first run and 20 from M2 gives 80. Posting M1 again would give 90, and
    // keeping M2 from the undone run as well as the repeated one would give 100.
    EXPECT_EQ(card(QStringLiteral("Borc"), QStringLiteral("C1")).toDouble(), 80);
    for (const char *id : {"M1", "M2"})
        EXPECT_EQ(tabletFlag(QStringLiteral("CariHareket"), QStringLiteral("DigerId"), QString::fromLatin1(id)).toInt(),
                  0)
            << id;
    // M3 stays new like the BAD card, so a later run can try both again.
    EXPECT_EQ(tabletFlag(QStringLiteral("CariHareket"), QStringLiteral("DigerId"), QStringLiteral("M3")).toInt(), 1);
}

} // namespace
