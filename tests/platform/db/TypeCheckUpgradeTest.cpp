/*
 * Builds files whose numeric CHECK constraints have the old form, opens them through the database
 * layer and compares what is left with what went in. The first test follows one file through its
 * rebuild and then tries the new constraints; the second makes sure that nothing is rebuilt
 * without need. Files are written and inspected over separate raw connections, so the results do
 * not rest on the layer that did the rebuilding.
 */
#include "platform/db/TypeCheckUpgrade.h"

#include "DbTestFolder.h"

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

// A file made with the old form of the numeric checks is rebuilt when it is opened: rows (with their rowids),
// indexes, triggers and the autoincrement counter kept, and the new checks in force.

namespace {

// The old check appears with the column quoted and unquoted, and with and without spaces in its
// list, so both spellings must be recognised. Hareket's rowids 5, 9 and 12 have gaps, which a
// plain copy that renumbers rows would close.
const char *const kOldSchema =
    "CREATE TABLE Kart (Id INTEGER PRIMARY KEY AUTOINCREMENT, Kod TEXT, "
    "  Borc REAL DEFAULT 0 CHECK (typeof(\"Borc\") IN ('integer', 'real', 'null')), "
    "  Adet INTEGER CHECK (typeof(Adet) IN ('integer','real','null')));"
    "CREATE UNIQUE INDEX KartKod ON Kart (Kod);"
    "CREATE TABLE Hareket (Kod TEXT, Tutar REAL CHECK (typeof(\"Tutar\") IN ('integer', 'real', 'null')));"
    "CREATE INDEX HareketKod ON Hareket (Kod);"
    "CREATE TABLE Iz (Kod TEXT);"
    "CREATE TRIGGER HareketSilindi AFTER DELETE ON Hareket BEGIN INSERT INTO Iz VALUES (old.Kod); END;"
    "CREATE VIEW Toplam AS SELECT Kod, sum(Tutar) AS T FROM Hareket GROUP BY Kod;"
    "CREATE TABLE Duz (Ad TEXT);"
    "INSERT INTO Kart (Kod, Borc, Adet) VALUES ('A', 1.5, 2), ('B', NULL, 3), ('C', 7, NULL);"
    "DELETE FROM Kart WHERE Kod = 'C';" // the counter stands above the highest row
    "INSERT INTO Hareket (rowid, Kod, Tutar) VALUES (5, 'A', 10), (9, 'A', 2.5), (12, 'B', NULL);";

QVariant scalar(const QString &file, const char *sql)
{
    return DbTestFolder::scalar(file, QString::fromUtf8(sql));
}

// True for any failure, whatever its cause. A statement that succeeds is committed at once and
// changes the file for the checks that follow.
bool refused(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    const bool failed = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK;
    sqlite3_close(db);
    return failed;
}

TEST(TypeCheckUpgrade, AnOldFileIsRebuiltWithEverythingKeptAndTheNewChecksInForce)
{
    DbTestFolder data;
    const QString file = data.create(QStringLiteral("Eski.mdb"), QString::fromUtf8(kOldSchema));
    // Read before the layer opens the file: the counter is 3, although the highest Id left is 2.
    const QVariant kartSeq = scalar(file, "SELECT seq FROM sqlite_sequence WHERE name='Kart'");
    {
        // The scope closes the database before the raw connections below inspect the file.
        db::Database database(file);
        auto moves = database.OpenRecordset(QStringLiteral("Select * From Hareket"));
        EXPECT_EQ(moves->RecordCount(), 3);
    }
    // Doubled quotes stand for one quote inside an SQL literal, so the pattern looks for 'null'
    // with its quotes, as only the old check writes it.
    EXPECT_EQ(scalar(file, "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%''null''%'").toInt(), 0);
    // Two table definitions, not three checks: both of Kart's are in the same CREATE TABLE text.
    EXPECT_EQ(scalar(file, "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%<> ''blob''%'").toInt(), 2);
    EXPECT_EQ(scalar(file, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    // Rows and rowids.
    EXPECT_EQ(
        scalar(file, "SELECT group_concat(rowid || ':' || Kod || ':' || ifnull(Tutar, '-')) FROM Hareket").toString(),
        QStringLiteral("5:A:10.0,9:A:2.5,12:B:-"));
    // "1A1.52" is Id 1, Kod A, Borc 1.5 and Adet 2; in "2B-3" the dash stands for the Null Borc.
    EXPECT_EQ(
        scalar(file, "SELECT group_concat(Id || Kod || ifnull(Borc, '-') || ifnull(Adet, '-')) FROM Kart").toString(),
        QStringLiteral("1A1.52,2B-3"));
    // Indexes, trigger, view and counter.
    EXPECT_EQ(scalar(file, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type IN "
                           "('index','trigger','view') AND name NOT LIKE 'sqlite%' AND name NOT LIKE 'vr%' "
                           "ORDER BY name)")
                  .toString(),
              QStringLiteral("HareketKod,HareketSilindi,KartKod,Toplam"));
    EXPECT_EQ(scalar(file, "SELECT seq FROM sqlite_sequence WHERE name='Kart'"), kartSeq);
    EXPECT_TRUE(refused(file, "INSERT INTO Kart (Kod) VALUES ('A')")) << "the unique index is in force";
    // Rowid 12 is B's row, so the trigger must write B to Iz; this tests the kept rowid and the
    // trigger together.
    DbTestFolder::exec(file, "DELETE FROM Hareket WHERE rowid = 12");
    EXPECT_EQ(scalar(file, "SELECT group_concat(Kod) FROM Iz").toString(), QStringLiteral("B"));
    // A's two rows, 10 and 2.5, add up to 12.5 through the view.
    EXPECT_EQ(scalar(file, "SELECT T FROM Toplam WHERE Kod='A'").toDouble(), 12.5);
    DbTestFolder::exec(file, "INSERT INTO Kart (Kod) VALUES ('D')");
    // The kept counter of 3 makes the next Id 4. Had it been lost, the new row would get 3, the Id
    // of the deleted C.
    EXPECT_EQ(scalar(file, "SELECT Id FROM Kart WHERE Kod='D'").toInt(), 4);
    // The checks: numbers and Null pass, text and blobs do not.
    DbTestFolder::exec(file, "INSERT INTO Hareket (Kod, Tutar) VALUES ('E', 3), ('F', 3.25), ('G', NULL)");
    // A REAL column converts text that looks like a number before the check runs, so the test
    // needs text that cannot be converted.
    EXPECT_TRUE(refused(file, "INSERT INTO Hareket (Kod, Tutar) VALUES ('H', 'on')"));
    EXPECT_TRUE(refused(file, "INSERT INTO Hareket (Kod, Tutar) VALUES ('H', x'01')"));
    EXPECT_TRUE(refused(file, "UPDATE Kart SET Adet = 'iki' WHERE Kod = 'A'"));
}

TEST(TypeCheckUpgrade, ANewFileIsLeftAsItIsAndAnUpgradedOneIsNotRebuiltAgain)
{
    DbTestFolder data;
    const QString current = data.createCari({"C1|Ahmet|100"});
    const QString old = data.create(QStringLiteral("Eski.mdb"), QString::fromUtf8(kOldSchema));
    const char *tables = "SELECT group_concat(sql) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'vr%'";
    // Taken before anything is attached, to be compared with the schema at the end.
    const QString schema = scalar(current, tables).toString();
    db::Connection connection(data.folder());
    const QString oldAlias = connection.attach(old); // rebuilt here
    // The result is 0 both for a file that never had the old checks and for one that attach has
    // just rebuilt.
    EXPECT_EQ(db::upgradeTypeChecks(connection, connection.attach(current)), 0);
    EXPECT_EQ(db::upgradeTypeChecks(connection, oldAlias), 0);
    // A check that finds nothing to do must not leave a transaction open on the shared connection.
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(scalar(current, tables).toString(), schema);
    EXPECT_EQ(scalar(old, "SELECT count(*) FROM Hareket").toInt(), 3);
}

} // namespace
