#include "ActivatedFixture.h"

#include "common/DataRefresh.h"
#include "platform/db/DataControl.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "reports/PrintSteps.h"
#include "core/totals/StatementTable.h"
#include "shell/Form1.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>

namespace {

const QDate kDay(2026, 12, 10);

// A program folder with the statement work file and a data folder with the ledger; movements are added per case.
class StatementTest : public StartupFixture
{
public:
    StatementTest()
    {
        copyTemplate(QStringLiteral("Cari.mdb"), ledger());
    }
    QString ledger() { return home().file(QStringLiteral("ledger/Cari.mdb")); }
    QString work() const { return programFolder() + QStringLiteral("/DataTemp.Mdb"); }
    void move(const char *code, const char *date, double debit, double credit, const QString &text = QStringLiteral("x"))
    {
        sql(ledger(), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Borc, Alacak) "
                                     "VALUES ('%1', '%2', '%3', %4, %5)")
                          .arg(QLatin1String(code), QLatin1String(date), text)
                          .arg(debit)
                          .arg(credit));
    }
    // The work table, one "date|text|debit|credit|balance|side" per row, rows joined by ";".
    QString rows()
    {
        return sqlValue(work(), QStringLiteral("SELECT coalesce(group_concat(Tarih || '|' || Aciklama || '|' || Borc "
                                               "|| '|' || Alacak || '|' || Bakiye || '|' || Hesap, ';'), '') "
                                               "FROM (SELECT * FROM CariHareket ORDER BY rowid)"))
            .toString();
    }
};

TEST_F(StatementTest, RunningBalanceStartsFromTheOpeningSums)
{
    const struct
    {
        const char *name;
        double openDebit, openCredit, debit;
        const char *expected;
    } cases[] = {
        {"debit side", 500, 200, 100, "2026-12-10 08:00:00|x|100.0|0.0|400.0|Borç"},
        {"credit side", 100, 300, 50, "2026-12-10 08:00:00|x|50.0|0.0|150.0|Alacak"},
        {"even is debit", 100, 150, 50, "2026-12-10 08:00:00|x|50.0|0.0|0.0|Borç"},
        {"half to even", 0, 0, 0.125, "2026-12-10 08:00:00|x|0.125|0.0|0.12|Borç"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sql(ledger(), QStringLiteral("DELETE FROM CariHareket"));
        move("K1", "2026-12-01 10:00:00", c.openDebit, 0);
        move("K1", "2026-12-02 10:00:00", 0, c.openCredit);
        move("K1", "2026-12-10 08:00:00", c.debit, 0);
        EXPECT_EQ(reports::StatementTable::rebuild(work(), ledger(), QStringLiteral("K1"), kDay), 1);
        EXPECT_EQ(rows(), QString::fromUtf8(c.expected));
    }
}

TEST_F(StatementTest, CreditOnlyMovementsFromTheDayAreLeftOutAndLongTextsCut)
{
    move("K1", "2026-12-09 23:59:59", 0, 80);  // before the day: opens the balance
    move("K1", "2026-12-10 00:00:00", 100, 0, QString(70, u'A'));
    move("K1", "2026-12-11 09:00:00", 0, 80);  // credit only, from the day on: not listed, not counted
    move("K1", "2026-12-12 09:00:00", 30, 10);
    move("K2", "2026-12-12 09:00:00", 999, 0); // another customer
    reports::StatementTable::rebuild(work(), ledger(), QStringLiteral("K1"), kDay);
    EXPECT_EQ(rows(), QStringLiteral("2026-12-10 00:00:00|%1|100.0|0.0|20.0|Borç;"
                                     "2026-12-12 09:00:00|x|30.0|10.0|40.0|Borç")
                          .arg(QString(50, u'A')));
}

TEST_F(StatementTest, ANewStatementReplacesTheOldAndLeavesTheLedgerAlone)
{
    move("K1", "2026-12-10 10:00:00", 100, 0);
    move("K2", "2026-12-01 10:00:00", 100, 0); // only before the day
    reports::StatementTable::rebuild(work(), ledger(), QStringLiteral("K1"), kDay);
    const QString ledgerBefore =
        sqlValue(ledger(), "SELECT group_concat(CariHarKod || Tarih || Borc || Alacak) FROM CariHareket").toString();
    EXPECT_EQ(reports::StatementTable::rebuild(work(), ledger(), QStringLiteral("K2"), kDay), 0);
    EXPECT_EQ(rows(), QString());
    EXPECT_EQ(
        sqlValue(ledger(), "SELECT group_concat(CariHarKod || Tarih || Borc || Alacak) FROM CariHareket").toString(),
        ledgerBefore);
}

TEST_F(StatementTest, AWorkFileThatIsNoDatabaseFailsAndKeepsTheLedger)
{
    move("K1", "2026-12-10 10:00:00", 100, 0);
    QFile::remove(work());
    EXPECT_THROW(reports::StatementTable::rebuild(work(), ledger(), QStringLiteral("K1"), kDay),
                 reports::StatementError);
    QFile junk(work());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just some text that is long enough to look like a header");
    junk.close();
    EXPECT_THROW(reports::StatementTable::rebuild(work(), ledger(), QStringLiteral("K1"), kDay),
                 reports::StatementError);
    EXPECT_EQ(sqlValue(ledger(), "SELECT count(*) FROM CariHareket").toInt(), 1);
}

// The statement button as the user presses it: the frame comes up with the customer's statement, and a failed
// rebuild brings it up empty with one message instead of whatever the work file held.
class StatementWindowTest : public ActivatedFixture
{
};

TEST_F(StatementWindowTest, TheStatementButtonShowsTheRebuiltStatementOrAnEmptyFrameWithAMessage)
{
    shell::Form1 &f = start();
    const QString ledger = dataFolder() + QStringLiteral("/Cari.mdb");
    sql(ledger, "INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('K1', 'Kemal')");
    sql(ledger, "INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Borc) VALUES "
                "('K1', '2026-12-14 09:00:00', 'Satış', 250)");
    f.CariData->setRecordSource(QStringLiteral("Select * From CariKartlar Where CariKod='K1'"));
    common::BofEof(*f.CariData);

    f.CariHesCmd->setEnabled(false);
    f.Command5.at(1)->click();
    EXPECT_TRUE(f.CariFrame->isVisibleTo(&f));
    EXPECT_TRUE(f.CariHesCmd->isEnabled());
    EXPECT_EQ(f.CariDBGrid->model()->rowCount(), 1);
    EXPECT_EQ(f.DateCriterion, QStringLiteral("Tarih>=#12/14/2026 00:00:00#"));
    EXPECT_TRUE(messages().shown().isEmpty());

    f.CariFrame->hide();
    QFile::remove(reports::PrintSteps::workFile());
    f.CariHesCmd->setEnabled(false);
    messages().answer(ui::vbOK);
    f.Command5.at(1)->click();
    EXPECT_TRUE(f.CariFrame->isVisibleTo(&f));
    EXPECT_EQ(f.CariDBGrid->model()->rowCount(), 0);
    EXPECT_EQ(messages().prompts(), QStringList{QStringLiteral("Cari hesap dökümü hazırlanamadı.")});
}

} // namespace
