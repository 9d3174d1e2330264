#include "platform/db/engine/TallyAhead.h"

#include "platform/db/DbTestFolder.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// A journal longer than a keyset lists when it opens, so that opening it counts the rest.
class TallyAheadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        journal = data.create("Tablet.mdb",
                              "CREATE TABLE Datam (CariKod TEXT, Tutar REAL);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                              "INSERT INTO Datam SELECT 'C' || i, i FROM n;");
    }

    // Writes to the file through a raw connection with no wait for a lock: a reader still holding the file makes
    // it fail.
    bool writesAtOnce() const
    {
        try {
            DbTestFolder::exec(journal,
                               "INSERT INTO Datam (CariKod) VALUES ('x'); DELETE FROM Datam WHERE CariKod='x'");
            return true;
        } catch (...) {
            return false;
        }
    }

    DbTestFolder data;
    QString journal;
};

TEST_F(TallyAheadTest, CountsTheTableAndLetsTheFileGo)
{
    db::TallyAhead ahead(journal, "Datam");
    const std::optional<db::TableTally> tally = ahead.result();
    ASSERT_TRUE(tally.has_value());
    EXPECT_EQ(tally->rows, 1000);
    EXPECT_EQ(tally->highestRowid, 1000);
    EXPECT_TRUE(writesAtOnce());
}

// A start must not wait for a count it no longer needs: going away ends it, however long it would run, and leaves
// no lock behind. (A view named as a table counts a cross join here.)
TEST_F(TallyAheadTest, GoingAwayStopsALongCount)
{
    DbTestFolder::exec(journal, "CREATE VIEW Slow AS SELECT a.rowid AS rowid FROM Datam a, Datam b, Datam c");
    const auto started = std::chrono::steady_clock::now();
    {
        const db::TallyAhead ahead(journal, "Slow");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(writesAtOnce());
}

// A file or table that is not there leaves no tally (the list reports its own failure), and no file is made.
TEST_F(TallyAheadTest, AMissingFileOrTableLeavesNoTally)
{
    const QString missing = data.path("Yok.mdb");
    EXPECT_FALSE(db::TallyAhead(missing, "Datam").result().has_value());
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(db::TallyAhead(journal, "Yok").result().has_value());
}

TEST_F(TallyAheadTest, AnOfferedTallyServesWhileTheFileIsUnchanged)
{
    db::Database database(journal); // attached first: attaching may still write to the file
    const std::optional<db::TableTally> tally = db::TallyAhead(journal, "Datam").result();
    ASSERT_TRUE(tally.has_value());
    const std::shared_ptr<db::Connection> connection = database.connection();
    connection->offerTally(database.alias(), "datam", *tally);
    for (int asked = 0; asked < 2; ++asked) {
        const std::optional<db::TableTally> offered = connection->offeredTally(database.alias(), "DATAM");
        ASSERT_TRUE(offered.has_value());
        EXPECT_EQ(offered->rows, 1000);
    }
    EXPECT_EQ(database.OpenRecordset("Datam")->RecordCount(), 1000);
    DbTestFolder::exec(journal, "INSERT INTO Datam (CariKod) VALUES ('C1001')");
    EXPECT_FALSE(connection->offeredTally(database.alias(), "Datam").has_value());
}

// A count made before a change must never be shown for the table after it: whether another program committed to
// the file or this connection wrote to it, the list counts again.
TEST_F(TallyAheadTest, AChangeAfterTheCountMakesTheListCountAgain)
{
    struct Case
    {
        const char *name;
        bool ownWrite;
        int expected;
    };
    for (const Case &c :
         {Case{"another program adds a row", false, 1001}, Case{"this program deletes one", true, 999}}) {
        SCOPED_TRACE(c.name);
        DbTestFolder::exec(journal, "DELETE FROM Datam WHERE rowid > 1000; INSERT INTO Datam (rowid, CariKod) "
                                    "SELECT 1, 'C1' WHERE NOT EXISTS (SELECT * FROM Datam WHERE rowid = 1)");
        const std::optional<db::TableTally> tally = db::TallyAhead(journal, "Datam").result();
        ASSERT_TRUE(tally.has_value());
        ASSERT_EQ(tally->rows, 1000);
        db::Database database(journal);
        if (!c.ownWrite)
            DbTestFolder::exec(journal, "INSERT INTO Datam (CariKod) VALUES ('C1001')");
        database.connection()->offerTally(database.alias(), "Datam", *tally);
        if (c.ownWrite)
            database.Execute("DELETE FROM Datam WHERE rowid = 1");
        EXPECT_EQ(database.OpenRecordset("Datam")->RecordCount(), c.expected);
    }
}

// A list's own count serves the next list of the table only while the file stands as it did: another program's
// commit, this connection's write, and a write rolled back (whether the list counted before it or after it, inside
// the transaction) each make the next list count again.
TEST_F(TallyAheadTest, AListsOwnCountServesTheNextListOnlyWhileTheFileIsUnchanged)
{
    const auto count = [](db::Database &database) { return database.OpenRecordset("Datam")->RecordCount(); };
    db::Database database(journal);
    ASSERT_EQ(count(database), 1000);
    ASSERT_TRUE(database.connection()->offeredTally(database.alias(), "Datam").has_value()) << "the count is kept";
    EXPECT_EQ(count(database), 1000);

    DbTestFolder::exec(journal, "INSERT INTO Datam (CariKod) VALUES ('C1001')");
    EXPECT_EQ(count(database), 1001);
    database.Execute("DELETE FROM Datam WHERE CariKod = 'C1001'");
    EXPECT_EQ(count(database), 1000);
    {
        db::Transaction undone(database);
        database.Execute("DELETE FROM Datam WHERE rowid = 1");
        EXPECT_EQ(count(database), 999);
    }
    EXPECT_EQ(count(database), 1000);
    {
        db::Transaction undone(database);
        EXPECT_EQ(count(database), 1000);
        database.Execute("DELETE FROM Datam WHERE rowid = 1");
        EXPECT_EQ(count(database), 999);
    }
    EXPECT_EQ(count(database), 1000);
}

} // namespace
