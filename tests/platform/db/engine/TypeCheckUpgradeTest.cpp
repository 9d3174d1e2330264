#include "platform/db/engine/TypeCheckUpgrade.h"

#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/files/CutLog.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/WinPath.h"
#include "support/CaseName.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

// A file made with the old form of the numeric checks is rebuilt when it is opened: rows (with their rowids),
// indexes, views, the cut log and the autoincrement counter kept, and the new checks in force. Only the tables of
// the file's template are rebuilt: another's table keeps its old checks, and its rows are never copied. The
// definitions are the file's own text: one that is more than itself makes the file refused, with nothing written.

namespace {

// The template of the old file, beside the program: its tables in the current form.
const char *const kTemplate =
    "CREATE TABLE Kart (Id INTEGER PRIMARY KEY AUTOINCREMENT, Kod TEXT, "
    "  Borc REAL DEFAULT 0 CHECK (typeof(\"Borc\") <> 'text' AND typeof(\"Borc\") <> 'blob'), "
    "  Adet INTEGER CHECK (typeof(\"Adet\") <> 'text' AND typeof(\"Adet\") <> 'blob'));"
    "CREATE UNIQUE INDEX KartKod ON Kart (Kod);"
    "CREATE TABLE Hareket (Kod TEXT, Tutar REAL CHECK (typeof(\"Tutar\") <> 'text' AND typeof(\"Tutar\") <> 'blob'));"
    "CREATE INDEX HareketKod ON Hareket (Kod);";

const char *const kOldSchema =
    "CREATE TABLE Kart (Id INTEGER PRIMARY KEY AUTOINCREMENT, Kod TEXT, "
    "  Borc REAL DEFAULT 0 CHECK (typeof(\"Borc\") IN ('integer', 'real', 'null')), "
    "  Adet INTEGER CHECK (typeof(Adet) IN ('integer','real','null')));"
    "CREATE UNIQUE INDEX KartKod ON Kart (Kod);"
    "CREATE TABLE Hareket (Kod TEXT, Tutar REAL CHECK (typeof(\"Tutar\") IN ('integer', 'real', 'null')));"
    "CREATE INDEX HareketKod ON Hareket (Kod);"
    "CREATE VIEW HareketToplam AS SELECT Kod, sum(Tutar) AS Toplam FROM Hareket GROUP BY Kod;"
    "CREATE TABLE Duz (Ad TEXT);"
    // A table of another's with the same old check: not one of the programs', so it stays as it is.
    "CREATE TABLE Yabanci (Tutar REAL CHECK (typeof(Tutar) IN ('integer', 'real', 'null')));"
    "INSERT INTO Yabanci VALUES (1);"
    "INSERT INTO Kart (Kod, Borc, Adet) VALUES ('A', 1.5, 2), ('B', NULL, 3), ('C', 7, NULL);"
    "DELETE FROM Kart WHERE Kod = 'C';" // the counter stands above the highest row
    "INSERT INTO Hareket (rowid, Kod, Tutar) VALUES (5, 'A', 10), (9, 'A', 2.5), (12, 'B', NULL);";

// The old file's cut log as the layer made it: the rebuild drops the table's trigger and the attach makes it again.
QString withCutLog()
{
    return QString::fromUtf8(kOldSchema) + db::cutlog::createTable(QStringLiteral("main")) + QLatin1Char(';')
           + db::cutlog::createTrigger(QStringLiteral("main"), QStringLiteral("Hareket"));
}

// The program's folder, holding the template "Eski.mdb", for as long as it lives.
class ProgramWithTemplate
{
public:
    ProgramWithTemplate()
    {
        DbTestFolder::exec(folder() + QStringLiteral("/Eski.mdb"), QString::fromUtf8(kTemplate));
        io::setProgramFolder(folder());
    }
    ~ProgramWithTemplate() { io::setProgramFolder({}); }
    QString folder() const { return m_home.path(); }

private:
    TempHome m_home;
};

QVariant scalar(const QString &file, const char *sql)
{
    return DbTestFolder::scalar(file, QString::fromUtf8(sql));
}

QByteArray bytesOf(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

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
    const ProgramWithTemplate program;
    DbTestFolder data;
    const QString file = data.create(QStringLiteral("Eski.mdb"), withCutLog());
    const QVariant kartSeq = scalar(file, "SELECT seq FROM sqlite_sequence WHERE name='Kart'");
    {
        db::Database database(file);
        auto moves = database.OpenRecordset(QStringLiteral("Select * From Hareket"));
        EXPECT_EQ(moves->RecordCount(), 3);
    }
    // The template's tables rebuilt; another's left with its old check.
    EXPECT_EQ(scalar(file, "SELECT group_concat(name) FROM sqlite_master WHERE sql LIKE '%''null''%'").toString(),
              QStringLiteral("Yabanci"));
    EXPECT_EQ(scalar(file, "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%<> ''blob''%'").toInt(), 2);
    EXPECT_EQ(scalar(file, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    // Rows and rowids.
    EXPECT_EQ(
        scalar(file, "SELECT group_concat(rowid || ':' || Kod || ':' || ifnull(Tutar, '-')) FROM Hareket").toString(),
        QStringLiteral("5:A:10.0,9:A:2.5,12:B:-"));
    EXPECT_EQ(
        scalar(file, "SELECT group_concat(Id || Kod || ifnull(Borc, '-') || ifnull(Adet, '-')) FROM Kart").toString(),
        QStringLiteral("1A1.52,2B-3"));
    // Indexes and counter.
    EXPECT_EQ(scalar(file, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type IN "
                           "('index','trigger','view') AND name NOT LIKE 'sqlite%' AND name NOT LIKE 'vr%' "
                           "ORDER BY name)")
                  .toString(),
              QStringLiteral("HareketKod,HareketToplam,KartKod"));
    // The view still reads the rebuilt table.
    EXPECT_EQ(scalar(file, "SELECT group_concat(Kod || ':' || ifnull(Toplam, '-')) FROM HareketToplam").toString(),
              QStringLiteral("A:12.5,B:-"));
    EXPECT_EQ(scalar(file, "SELECT seq FROM sqlite_sequence WHERE name='Kart'"), kartSeq);
    EXPECT_TRUE(refused(file, "INSERT INTO Kart (Kod) VALUES ('A')")) << "the unique index is in force";
    DbTestFolder::exec(file, "DELETE FROM Hareket WHERE rowid = 12");
    EXPECT_EQ(scalar(file, "SELECT group_concat(tbl || level) FROM vr_cut_log").toString(), QStringLiteral("Hareket9"))
        << "the cut log's trigger is the layer's own again";
    DbTestFolder::exec(file, "INSERT INTO Kart (Kod) VALUES ('D')");
    EXPECT_EQ(scalar(file, "SELECT Id FROM Kart WHERE Kod='D'").toInt(), 4);
    // The checks: numbers and Null pass, text and blobs do not.
    DbTestFolder::exec(file, "INSERT INTO Hareket (Kod, Tutar) VALUES ('E', 3), ('F', 3.25), ('G', NULL)");
    EXPECT_TRUE(refused(file, "INSERT INTO Hareket (Kod, Tutar) VALUES ('H', 'on')"));
    EXPECT_TRUE(refused(file, "INSERT INTO Hareket (Kod, Tutar) VALUES ('H', x'01')"));
    EXPECT_TRUE(refused(file, "UPDATE Kart SET Adet = 'iki' WHERE Kod = 'A'"));
}

TEST(TypeCheckUpgrade, ANewFileIsLeftAsItIsAndAnUpgradedOneIsNotRebuiltAgain)
{
    const ProgramWithTemplate program;
    DbTestFolder data;
    const QString current = data.createCari({"C1|Ahmet|100"});
    const QString old = data.create(QStringLiteral("Eski.mdb"), QString::fromUtf8(kOldSchema));
    const char *tables = "SELECT group_concat(sql) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'vr%'";
    const QString schema = scalar(current, tables).toString();
    db::Connection connection(data.folder());
    const QString oldAlias = connection.attach(old); // rebuilt here
    const QStringList known{QStringLiteral("Kart"), QStringLiteral("Hareket"), QStringLiteral("CariKartlar")};
    EXPECT_EQ(db::upgradeTypeChecks(connection, connection.attach(current), known), 0);
    EXPECT_EQ(db::upgradeTypeChecks(connection, oldAlias, known), 0);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(scalar(current, tables).toString(), schema);
    EXPECT_EQ(scalar(old, "SELECT count(*) FROM Hareket").toInt(), 3);
}

struct HostileCase
{
    const char *name;
    const char *plant; // run on the old file past the engine's own checks; %1 a path outside the data folder
};

const HostileCase kHostile[] = {
    {"TableDefinitionWithStatementsAfterIt",
     "UPDATE sqlite_master SET sql = sql || '; COMMIT; ATTACH DATABASE ''%1'' AS p; CREATE TABLE p.owned(x); "
     "DETACH DATABASE p; BEGIN' WHERE name = 'Hareket'"},
    {"IndexDefinitionWithStatementsAfterIt",
     "UPDATE sqlite_master SET sql = sql || '; ATTACH DATABASE ''%1'' AS p; CREATE TABLE p.owned(x)' "
     "WHERE name = 'HareketKod'"},
    {"TriggerOfAnotherProgram", "CREATE TRIGGER Yabanci AFTER INSERT ON Hareket BEGIN SELECT 1; END"},
};

class HostileOldFileTest : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileOldFileTest, IsRefusedWithNothingWrittenAndNothingOfItRun)
{
    const ProgramWithTemplate program;
    DbTestFolder data;
    const QString file = data.create(QStringLiteral("Eski.mdb"), QString::fromUtf8(kOldSchema));
    const QString outside = data.path(QStringLiteral("../owned.db"));
    DbTestFolder::exec(file, QStringLiteral("PRAGMA writable_schema=ON;")
                                 + QString::fromUtf8(GetParam().plant).replace(QLatin1String("%1"), outside));
    const QByteArray before = bytesOf(file);
    const QString other = data.createCari({"C1|Ahmet|100"});

    const auto connection = std::make_shared<db::Connection>(data.folder());
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            connection->attach(file);
            ADD_FAILURE() << "attached, attempt " << attempt;
        } catch (const db::DatabaseError &e) {
            EXPECT_EQ(e.code(), db::DatabaseError::Code::Refused) << e.what();
            EXPECT_EQ(e.file(), file);
        }
    }
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_TRUE(connection->aliasOf(file).isEmpty());
    // The connection goes on with the other files.
    db::Database cari(other, connection);
    EXPECT_EQ(cari.OpenRecordset(QStringLiteral("Select * From CariKartlar"))->RecordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Plants, HostileOldFileTest, ::testing::ValuesIn(kHostile), support::CaseNamed());

} // namespace
