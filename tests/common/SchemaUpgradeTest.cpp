/*
 * Checks how a data file gains the indexes its template has and it lacks, without a change to its
 * rows. The fixture writes a template and an older data file through raw SQLite connections, the
 * upgrade runs on the two paths, and a raw connection then reads back index names and rows. The
 * three results are told apart: Upgraded, UpToDate and LeftAsIs.
 */
#include "common/SchemaUpgrade.h"

#include "platform/db/jet/JetFunctions.h"
#include "support/TempHome.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

using common::SchemaUpgrade;

namespace {

// A raw connection to a file, outside the code under test.
class Raw
{
public:
    // The Jet functions must be registered before any statement runs: the indexes use the
    // collation JET, which plain SQLite does not know. A constructor cannot hold a fatal
    // assertion, hence EXPECT.
    explicit Raw(const QString &file)
    {
        EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &m_db), SQLITE_OK);
        db::registerJetFunctions(m_db);
    }
    ~Raw() { sqlite3_close(m_db); }
    // A copy would close the same connection twice.
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;

    // Runs several statements parted by semicolons in one call. SQLite allocates the error text,
    // so it is freed here; freeing null does nothing.
    void exec(const char *sql) const
    {
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
        sqlite3_free(error);
    }
    // Joins the first column of all rows with commas, so the order given in the query decides the
    // text a test compares with.
    QString column(const char *sql) const
    {
        QStringList values;
        sqlite3_stmt *statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
        while (sqlite3_step(statement) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return values.join(QLatin1Char(','));
    }

private:
    sqlite3 *m_db = nullptr;
};

// Names sort by byte value, capitals first, which puts IX_CARD_TARIH before ix_Card_Old.
const char *const kIndexes = "SELECT name FROM sqlite_master WHERE type='index' ORDER BY name";
const char *const kRows =
    "SELECT group_concat(CariKod || ':' || Unvan, ';') FROM (SELECT CariKod, Unvan FROM Card ORDER BY rowid)";

class SchemaUpgradeTest : public ::testing::Test
{
protected:
    // Each Raw here is a temporary that closes at the end of its statement, so no connection of
    // the fixture holds a lock when the upgrade runs.
    SchemaUpgradeTest()
    {
        // The template of today: two text keys in the collation JET, a date index, and one on a column an older
        // layout lacked.
        Raw(templateFile())
            .exec("CREATE TABLE Card (CariKod TEXT, Unvan TEXT, Tarih DATETIME, Yeni INTEGER);"
                  "CREATE INDEX jx_Card_CariKod ON Card (CariKod COLLATE JET);"
                  "CREATE INDEX jx_Card_Unvan ON Card (Unvan COLLATE JET, CariKod COLLATE JET);"
                  "CREATE INDEX ix_Card_Tarih ON Card (Tarih);"
                  "CREATE INDEX ix_Card_Yeni ON Card (Yeni);");
        // A file seeded long ago: no Yeni column, one index of its own (kept), one of today's already there.
        Raw(dataFile())
            .exec("CREATE TABLE Card (CariKod TEXT, Unvan TEXT, Tarih DATETIME);"
                  "CREATE INDEX ix_Card_Old ON Card (Unvan);"
                  "CREATE INDEX IX_CARD_TARIH ON Card (Tarih);"
                  "INSERT INTO Card VALUES ('K1', 'Işık', '2026-12-13 00:00:00'), ('K2', 'çay', NULL);");
    }

    QString templateFile() const { return m_home.file(QStringLiteral("Card.tpl")); }
    QString dataFile() const { return m_home.file(QStringLiteral("Card.mdb")); }

    TempHome m_home;
};

} // namespace

TEST_F(SchemaUpgradeTest, AnOldFileGainsTheIndexesItLacksAndKeepsItsRows)
{
    // Of the template's four indexes two are added. The one on Tarih is already there under a name
    // that differs only in case, and the one on Yeni has no column to stand on.
    EXPECT_EQ(SchemaUpgrade::addMissingIndexes(dataFile(), templateFile()), SchemaUpgrade::Result::Upgraded);
    const Raw data(dataFile());
    EXPECT_EQ(data.column(kIndexes), QStringLiteral("IX_CARD_TARIH,ix_Card_Old,jx_Card_CariKod,jx_Card_Unvan"));
    EXPECT_EQ(data.column(kRows), QStringLiteral("K1:Işık;K2:çay"));
    EXPECT_EQ(data.column("PRAGMA integrity_check"), QStringLiteral("ok"));

    EXPECT_EQ(SchemaUpgrade::addMissingIndexes(dataFile(), templateFile()), SchemaUpgrade::Result::Upgraded)
        << "the index on the missing column is still missing, and still left out";
    // With the column in place the last index can be built. That takes one more run, and only the
    // run after it finds nothing missing.
    Raw(dataFile()).exec("ALTER TABLE Card ADD COLUMN Yeni INTEGER");
    EXPECT_EQ(SchemaUpgrade::addMissingIndexes(dataFile(), templateFile()), SchemaUpgrade::Result::Upgraded);
    EXPECT_EQ(SchemaUpgrade::addMissingIndexes(dataFile(), templateFile()), SchemaUpgrade::Result::UpToDate);
}

TEST_F(SchemaUpgradeTest, AFileThatCannotBeWrittenNowIsLeftAsItIs)
{
    const QString before = Raw(dataFile()).column(kIndexes);
    {
        // Another terminal is writing it.
        const Raw other(dataFile());
        // BEGIN IMMEDIATE takes the write lock at once, so the upgrade cannot write until the
        // ROLLBACK, which also takes K3 out again.
        other.exec("BEGIN IMMEDIATE; INSERT INTO Card (CariKod) VALUES ('K3')");
        EXPECT_EQ(SchemaUpgrade::addMissingIndexes(dataFile(), templateFile()), SchemaUpgrade::Result::LeftAsIs);
        other.exec("ROLLBACK");
    }
    // A read-only file (permissions do not hold back the superuser, who may write it).
    QFile::setPermissions(dataFile(), QFile::ReadOwner);
    if (::geteuid() != 0) {
        EXPECT_EQ(SchemaUpgrade::addMissingIndexes(dataFile(), templateFile()), SchemaUpgrade::Result::LeftAsIs);
    }
    // A template that does not exist gives the same answer as a file that cannot be written.
    EXPECT_EQ(SchemaUpgrade::addMissingIndexes(dataFile(), m_home.file(QStringLiteral("none.tpl"))),
              SchemaUpgrade::Result::LeftAsIs);
    QFile::setPermissions(dataFile(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Raw(dataFile()).column(kIndexes), before);
    EXPECT_EQ(Raw(dataFile()).column(kRows), QStringLiteral("K1:Işık;K2:çay"));
}

// The template's text is run as the one CREATE INDEX it should be: an index whose stored text has more after it
// is left out, and nothing after it runs.
TEST_F(SchemaUpgradeTest, AnIndexTextWithMoreAfterItIsLeftOutAndNothingOfItRuns)
{
    // Attaching a database and creating a table in it would make this file, so its absence at the
    // end shows that the added text did not run.
    const QString outside = m_home.file(QStringLiteral("owned.db"));
    Raw(templateFile())
        .exec(QStringLiteral("PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = sql || '; ATTACH DATABASE "
                             "''%1'' AS p; CREATE TABLE p.owned(x)' WHERE name = 'jx_Card_Unvan';")
                  .arg(outside)
                  .toUtf8()
                  .constData());
    // Still Upgraded, because the index on CariKod is sound and gets added; only the altered one
    // and the one on Yeni are left out.
    EXPECT_EQ(SchemaUpgrade::addMissingIndexes(dataFile(), templateFile()), SchemaUpgrade::Result::Upgraded);
    EXPECT_EQ(Raw(dataFile()).column(kIndexes), QStringLiteral("IX_CARD_TARIH,ix_Card_Old,jx_Card_CariKod"));
    EXPECT_FALSE(QFile::exists(outside));
}
