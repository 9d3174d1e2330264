/*
 * Checks how one customer's ledger movements become a statement with a running balance in a
 * separate work file. Each test fills a fresh ledger through move(), calls StatementTable::rebuild
 * with both paths, a customer code and a first day, then compares its return value or the text of
 * rows(). Ledger and work file both hold a table named CariHareket, so the path passed decides
 * which one a query reads. The failure tests expect a StatementError and look at what is left in
 * the files.
 */
#include "core/totals/StatementTable.h"

#include "support/DataFiles.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// First day of every statement here: movements from its midnight on can be listed, earlier ones
// only feed the opening balance.
const QDate kDay(2026, 12, 10);

// The statement work file as the program folder ships it and a data folder with the ledger; movements are added per
// case.
class StatementTest : public ::testing::Test
{
public:
    StatementTest()
    {
        copyTemplateFile(QStringLiteral("Cari.mdb"), ledger());
        copyTemplateFile(QStringLiteral("DataTemp.Mdb"), work());
    }
    QString ledger() const { return m_home.file(QStringLiteral("ledger/Cari.mdb")); }
    QString work() const { return m_home.file(QStringLiteral("program/DataTemp.Mdb")); }
    static void sql(const QString &file, const QString &statement) { runSql(file, statement); }
    static QVariant sqlValue(const QString &file, const QString &query) { return sqlText(file, query); }
    void move(const char *code, const char *date, double debit, double credit,
              const QString &text = QStringLiteral("x"))
    {
        // The three-argument arg() fills %1 to %3 in one pass, then debit and credit take %4 and
        // %5. The text goes in unescaped, so it must hold no apostrophe and no % followed by a
        // digit.
        sql(ledger(), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Borc, Alacak) "
                                     "VALUES ('%1', '%2', '%3', %4, %5)")
                          .arg(QLatin1String(code), QLatin1String(date), text)
                          .arg(debit)
                          .arg(credit));
    }
    // The work table, one "date|text|debit|credit|balance|side" per row, rows joined by ";".
    QString rows()
    {
        // Over an empty table group_concat yields NULL, which coalesce turns into an empty string.
        // The inner ORDER BY rowid gives the rows in the order they were written.
        return sqlValue(work(), QStringLiteral("SELECT coalesce(group_concat(Tarih || '|' || Aciklama || '|' || Borc "
                                               "|| '|' || Alacak || '|' || Bakiye || '|' || Hesap, ';'), '') "
                                               "FROM (SELECT * FROM CariHareket ORDER BY rowid)"))
            .toString();
    }

private:
    TempHome m_home;
};

TEST_F(StatementTest, RunningBalanceStartsFromTheOpeningSums)
{
    // The balance is opening debit less opening credit plus the day's debit, shown without sign
    // beside its side: 500 - 200 + 100 gives 400 Borç, 100 - 300 + 50 gives 150 Alacak. Binary
    // holds 0.125 exactly, so it is a true tie and rounds to 0.12.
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
        // The cases share one ledger; movements left from the case before would add to this one's
        // opening sums.
        sql(ledger(), QStringLiteral("DELETE FROM CariHareket"));
        move("K1", "2026-12-01 10:00:00", c.openDebit, 0);
        move("K1", "2026-12-02 10:00:00", 0, c.openCredit);
        move("K1", "2026-12-10 08:00:00", c.debit, 0);
        EXPECT_EQ(reports::StatementTable::rebuild(work(), ledger(), QStringLiteral("K1"), kDay), 1);
        EXPECT_EQ(rows(), QString::fromUtf8(c.expected));
    }
}

// Balance traced: -80 opens, +100 gives 20, the credit of the 11th is skipped, +30 - 10 gives 40.
// Counting the skipped 80 would end at -40.
TEST_F(StatementTest, CreditOnlyMovementsFromTheDayAreLeftOutAndLongTextsCut)
{
    move("K1", "2026-12-09 23:59:59", 0, 80); // before the day: opens the balance
    move("K1", "2026-12-10 00:00:00", 100, 0, QString(70, u'A'));
    move("K1", "2026-12-11 09:00:00", 0, 80); // credit only, from the day on: not listed, not counted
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
    // K2 has an opening balance but nothing to list, so the count is 0 and K1's row must be gone
    // as well.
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
    // Opening with WriteOnly creates the file or truncates it, so the second attempt meets only
    // this text.
    QFile junk(work());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just some text that is long enough to look like a header");
    junk.close();
    EXPECT_THROW(reports::StatementTable::rebuild(work(), ledger(), QStringLiteral("K1"), kDay),
                 reports::StatementError);
    EXPECT_EQ(sqlValue(ledger(), "SELECT count(*) FROM CariHareket").toInt(), 1);
}

TEST_F(StatementTest, ALedgerThatCannotBeReadLeavesThePreviousStatementWhole)
{
    move("K1", "2026-12-10 10:00:00", 100, 0);
    move("K1", "2026-12-11 10:00:00", 20, 0);
    // Two rows must be in place first, or the comparison at the end would prove nothing.
    ASSERT_EQ(reports::StatementTable::rebuild(work(), ledger(), QStringLiteral("K1"), kDay), 2);
    const QString before = rows();
    sql(ledger(), QStringLiteral("DROP TABLE CariHareket"));
    // Asking for K2 makes a partial rebuild visible, since the rows expected afterwards are K1's.
    EXPECT_THROW(reports::StatementTable::rebuild(work(), ledger(), QStringLiteral("K2"), kDay),
                 reports::StatementError);
    EXPECT_EQ(rows(), before);
}

} // namespace
