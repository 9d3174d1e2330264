#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/files/CutLog.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/WinPath.h"
#include "support/CaseName.h"
#include "support/HostileSchema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <iostream>
#include <limits>
#include <map>
#include <optional>

// A data file's schema is checked against the programs' own before anything of it runs or is written: what the
// templates hold passes, however it is spelt, and so do a central side's plain columns, tables and indexes, its
// virtual tables and tables without rowids (which get nothing of the programs'), the engine's statistics and an
// older file's fewer columns; any other expression, a trigger that is not the cut log's as the programs make it,
// an engine's table in another form than the engine's (refused before the engine loads the schema), and a file
// lacking a table of its template (another application's) are refused, named, with the file left as it was.

namespace {

enum class Outcome { Passes, Refused, NotOurs };

struct SchemaCase
{
    const char *name;
    const char *plant; // run by the raw engine on a copy of the template Cari.mdb named 01Cari.mdb
    Outcome outcome;
    const char *named = ""; // what the refusal names
    const char *after = ""; // run by the raw engine after the file was used, as its other program would
};

void PrintTo(const SchemaCase &c, std::ostream *os)
{
    *os << c.name;
}

const SchemaCase kCases[] = {
    {"TheTemplateAsItIs", "", Outcome::Passes},
    {"ColumnsAndTablesOfTheCentralSide",
     "ALTER TABLE CariKartlar ADD COLUMN MerkezAlani TEXT DEFAULT 'm';"
     "CREATE TABLE MerkezNotlari (Kod TEXT DEFAULT (''), Adet INTEGER DEFAULT -1, Oran REAL DEFAULT +0.5, "
     "Tarih DATETIME DEFAULT CURRENT_TIMESTAMP, Veri BLOB DEFAULT x'00ff', Bos DEFAULT NULL, "
     "Id INTEGER PRIMARY KEY AUTOINCREMENT, Tekil TEXT UNIQUE NOT NULL ON CONFLICT IGNORE COLLATE NOCASE, "
     "Boyut VARCHAR(20), Ust INTEGER REFERENCES MerkezNotlari(Id) ON DELETE CASCADE);",
     Outcome::Passes},
    {"PlainIndexesOfAnother",
     "CREATE INDEX MerkezIndeksi ON CariKartlar (Unvan COLLATE NOCASE DESC, [Gsm], `Email` ASC);"
     "CREATE UNIQUE INDEX IF NOT EXISTS \"MerkezTekil\" ON \"CariHareket\" (\"DigerId\");",
     Outcome::Passes},
    {"TheTemplatesChecksSpeltOtherwise",
     "CREATE TABLE Yazim (a REAL CHECK (TYPEOF([a]) <> 'text' /* a note */ AND typeof(A) <> 'blob'), "
     "t DATETIME -- the date\n CHECK (\"t\" glob '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'));",
     Outcome::Passes},
    {"TheOlderTypeCheck", "CREATE TABLE Eski (Tutar REAL CHECK (typeof(\"Tutar\") IN ('integer', 'real', 'null')));",
     Outcome::Passes},
    {"AView", "CREATE VIEW MerkezGorunumu AS SELECT jet_lcase(Unvan) FROM CariKartlar;", Outcome::Passes},
    {"APartialIndexGlobbingALargeText",
     "CREATE INDEX HostileGlob ON CariHareket (Aciklama) WHERE Aciklama GLOB printf('%.*c', 40000, '*') || 'x';",
     Outcome::Refused, "HostileGlob"},
    {"AnExpressionIndex", "CREATE INDEX HostileExpression ON CariKartlar (CariKod, jet_lcase(Unvan));",
     Outcome::Refused, "HostileExpression"},
    {"AnIndexOfAText", "CREATE INDEX HostileText ON CariKartlar ('Unvan');", Outcome::Refused, "HostileText"},
    {"AVirtualGeneratedColumn",
     "ALTER TABLE CariHareket ADD COLUMN HostileColumn TEXT AS (printf('%.*c', 1000000, Aciklama));", Outcome::Refused,
     "HostileColumn"},
    {"AStoredGeneratedColumn", "CREATE TABLE HostileTable (a TEXT, b TEXT GENERATED ALWAYS AS (upper(a)) STORED);",
     Outcome::Refused, "HostileTable.b"},
    {"ACheckBomb", "CREATE TABLE HostileCheck (a TEXT CHECK (length(printf('%.*c', 100000000, a)) > 0));",
     Outcome::Refused, "HostileCheck.a"},
    {"ATemplateCheckOnAnotherColumn",
     "CREATE TABLE HostileCheck (a REAL, b REAL CHECK (typeof(a) <> 'text' AND typeof(a) <> 'blob'));",
     Outcome::Refused, "HostileCheck.b"},
    {"ATemplateCheckOfTheWholeTable",
     "CREATE TABLE HostileCheck (a REAL, CHECK (typeof(a) <> 'text' AND typeof(a) <> 'blob'));", Outcome::Refused,
     "HostileCheck"},
    {"AComputedDefault", "CREATE TABLE HostileDefault (a TEXT DEFAULT (printf('%.*c', 1000, 'x')));", Outcome::Refused,
     "HostileDefault.a"},
    {"ACutLogTriggerWithAnotherBody",
     "CREATE TRIGGER vr_cut_log_CariKartlar AFTER DELETE ON CariKartlar BEGIN SELECT printf('%.*c', 1000000, 'x'); "
     "END;",
     Outcome::Refused, "vr_cut_log_CariKartlar"},
    {"ACutLogTriggerOnAnotherTable",
     "CREATE TABLE vr_cut_log (seq INTEGER PRIMARY KEY, tbl TEXT NOT NULL, level INTEGER NOT NULL);"
     "CREATE TRIGGER \"vr_cut_log_CariKartlar\" AFTER DELETE ON \"CariHareket\" WHEN old.rowid > "
     "coalesce((SELECT max(rowid) FROM \"CariHareket\"), 0) BEGIN INSERT INTO \"vr_cut_log\" (tbl, level) VALUES "
     "('CariHareket', coalesce((SELECT max(rowid) FROM \"CariHareket\"), 0)); DELETE FROM \"vr_cut_log\" WHERE seq <= "
     "(SELECT max(seq) FROM \"vr_cut_log\") - 1000; END;",
     Outcome::Refused, "vr_cut_log_CariKartlar"},
    {"AnotherTrigger", "CREATE TRIGGER HostileTrigger AFTER INSERT ON Gurup BEGIN SELECT 1; END;", Outcome::Refused,
     "HostileTrigger"},
    {"AnOlderTableLackingAColumn", "ALTER TABLE CariHareket DROP COLUMN Nerde;", Outcome::Passes},
    {"VirtualTablesOfEachModule",
     "CREATE VIRTUAL TABLE HostileFts5 USING fts5(a); INSERT INTO HostileFts5 VALUES ('x');"
     "CREATE VIRTUAL TABLE HostileRtree USING rtree(id, a, b); INSERT INTO HostileRtree VALUES (1, 2, 3);"
     "CREATE VIRTUAL TABLE HostileFts4 USING fts4(a); INSERT INTO HostileFts4 VALUES ('x');",
     Outcome::Passes, "", "INSERT INTO HostileFts5 VALUES ('y'); DELETE FROM HostileRtree; DELETE FROM HostileFts4;"},
    {"AnotherSidesTableWithoutRowids",
     "CREATE TABLE HostileKeyed (Kod TEXT PRIMARY KEY, Ad TEXT) WITHOUT ROWID; INSERT INTO HostileKeyed VALUES ('a', 'b');",
     Outcome::Passes, "", "DELETE FROM HostileKeyed"},
    // An earlier version put the cut log's trigger on every table, one without rowids too, whose deletions it fails.
    {"OurTriggerLeftOnATableWithoutRowids",
     "CREATE TABLE HostileKeyed (Kod TEXT PRIMARY KEY, Ad TEXT) WITHOUT ROWID; INSERT INTO HostileKeyed VALUES ('a', 'b');"
     "CREATE TABLE vr_cut_log (seq INTEGER PRIMARY KEY, tbl TEXT NOT NULL, level INTEGER NOT NULL);"
     "CREATE TRIGGER \"vr_cut_log_HostileKeyed\" AFTER DELETE ON \"HostileKeyed\" WHEN old.rowid > "
     "coalesce((SELECT max(rowid) FROM \"HostileKeyed\"), 0) BEGIN INSERT INTO \"vr_cut_log\" (tbl, level) VALUES "
     "('HostileKeyed', coalesce((SELECT max(rowid) FROM \"HostileKeyed\"), 0)); DELETE FROM \"vr_cut_log\" WHERE seq <= "
     "(SELECT max(seq) FROM \"vr_cut_log\") - 1000; END;",
     Outcome::Passes, "", "DELETE FROM HostileKeyed"},
    {"TheEnginesStatisticsAsItMakesThem",
     "INSERT INTO Gurup (Gurup) VALUES ('a'), ('b'); CREATE INDEX MerkezIndeksi ON Gurup (Gurup); ANALYZE;",
     Outcome::Passes},
    {"StatisticsWithAComputedColumn",
     "CREATE INDEX MerkezIndeksi ON Gurup (Gurup); ANALYZE;"
     "INSERT INTO sqlite_stat1 VALUES ('Gurup', 'MerkezIndeksi', '2 1');"
     "PRAGMA writable_schema=ON;"
     "UPDATE sqlite_master SET sql = 'CREATE TABLE sqlite_stat1(tbl,idx,HostileStat,stat AS (upper(HostileStat)))' "
     "WHERE name = 'sqlite_stat1';",
     Outcome::Refused, "sqlite_stat1"},
    {"AnotherTableUnderTheEnginesName",
     "CREATE TABLE HostileCounter (name, seq); PRAGMA writable_schema=ON;"
     "UPDATE sqlite_master SET name = 'sqlite_sequence', tbl_name = 'sqlite_sequence', "
     "sql = 'CREATE TABLE sqlite_sequence(name,seq,HostileSeq AS (upper(name)))' WHERE name = 'HostileCounter';",
     Outcome::Refused, "sqlite_sequence"},
    {"ATableOfTheTemplateMissing", "DROP TABLE VadeGün;", Outcome::NotOurs, "VadeGün"},
};

class SchemaCheckTest : public ::testing::TestWithParam<SchemaCase>
{
protected:
    SchemaCheckTest() { io::setProgramFolder(QStringLiteral(VR_BIN_DIR)); }
    ~SchemaCheckTest() override { io::setProgramFolder({}); }

    // What attaching the file came to: nothing, or the error.
    static std::optional<db::DatabaseError> attach(const QString &folder, const QString &file)
    {
        db::Connection connection(folder);
        try {
            connection.attach(file);
        } catch (const db::DatabaseError &e) {
            return e;
        }
        return std::nullopt;
    }

    // A copy of the template Cari.mdb at `file` (its folder made), that the test may write.
    static bool copyOfTemplate(const QString &file)
    {
        QDir().mkpath(QFileInfo(file).path());
        const bool copied = QFile::copy(QStringLiteral(VR_BIN_DIR "/Cari.mdb"), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        return copied;
    }

    DbTestFolder data;
};

TEST_P(SchemaCheckTest, PassesWhatTheProgramsMakeAndRefusesTheRest)
{
    const SchemaCase &c = GetParam();
    const QString file = data.path(QStringLiteral("01Cari.mdb"));
    ASSERT_TRUE(copyOfTemplate(file));
    DbTestFolder::exec(file, QString::fromUtf8(c.plant));
    const QByteArray planted = fileHash(file);

    const std::optional<db::DatabaseError> error = attach(data.folder(), file);

    if (c.outcome == Outcome::Passes) {
        EXPECT_FALSE(error) << error->what();
        EXPECT_EQ(DbTestFolder::scalar(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = "
                                                            "'vr_cut_log_CariKartlar'"))
                      .toInt(),
                  1);
        // Nothing of the programs' in a table not of their template, which its own program goes on using.
        EXPECT_EQ(writtenIntoHostile(file), QStringList());
        EXPECT_NO_THROW(DbTestFolder::exec(file, QString::fromUtf8(c.after)));
        return;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(),
              c.outcome == Outcome::Refused ? db::DatabaseError::Code::Refused : db::DatabaseError::Code::NotADatabase);
    EXPECT_EQ(error->file(), file);
    EXPECT_TRUE(error->message().contains(QString::fromUtf8(c.named))) << error->what();
    EXPECT_EQ(fileHash(file), planted) << "the file was written";
}

INSTANTIATE_TEST_SUITE_P(Schemas, SchemaCheckTest, ::testing::ValuesIn(kCases), support::CaseNamed());

// Nothing of the programs' own is refused: every template, and a file of the template's with its cut log as the
// programs make it, passes.
TEST_F(SchemaCheckTest, EveryTemplateAndItsCutLogPass)
{
    const QStringList templates = QDir(QStringLiteral(VR_BIN_DIR)).entryList({QStringLiteral("*.mdb")}, QDir::Files);
    ASSERT_GE(templates.size(), 9);
    for (const QString &name : templates) {
        const QString file = data.path(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VR_BIN_DIR "/") + name, file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_FALSE(attach(data.folder(), file)) << name.toStdString();
        EXPECT_FALSE(attach(data.folder(), file)) << name.toStdString() << " with its cut log";
    }
}

// A database of another application under a template's name is not one of the programs' files: it is said as such
// and gets nothing of theirs (no cut log).
TEST_F(SchemaCheckTest, ADatabaseOfAnotherApplicationIsNotWritten)
{
    const QString file = data.create(QStringLiteral("01Cari.mdb"),
                                     QStringLiteral("CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT);"
                                                    "INSERT INTO users (name) VALUES ('a');"));
    const QByteArray before = fileHash(file);

    const std::optional<db::DatabaseError> error = attach(data.folder(), file);

    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), db::DatabaseError::Code::NotADatabase);
    EXPECT_EQ(error->file(), file);
    EXPECT_EQ(fileHash(file), before);
}

// A virtual table is left alone: listing the file's tables, opening its lists and closing the connection run
// nothing of its module, and a module that another statement did set going (its own statements on the connection)
// is let go by the engine when the connection closes, the programs finalizing only their own statements.
TEST_F(SchemaCheckTest, AFilesVirtualTablesAreLeftAloneAndTheirModulesCloseWithTheConnection)
{
    const QString file = data.path(QStringLiteral("01Cari.mdb"));
    ASSERT_TRUE(copyOfTemplate(file));
    DbTestFolder::exec(file, QStringLiteral("CREATE VIRTUAL TABLE HostileFts5 USING fts5(a);"
                                            "INSERT INTO HostileFts5 VALUES ('x');"
                                            "CREATE VIRTUAL TABLE HostileRtree USING rtree(id, a, b);"
                                            "CREATE VIRTUAL TABLE HostileFts4 USING fts4(a);"));
    const auto moduleStatements = [](sqlite3 *db) {
        int found = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            found += QString::fromUtf8(sqlite3_sql(s)).contains(QLatin1String("Hostile")) ? 1 : 0;
        return found;
    };
    for (int round = 0; round < 3; ++round) {
        auto connection = std::make_shared<db::Connection>(data.folder());
        {
            db::Database database(file, connection);
            EXPECT_GT(database.OpenRecordset(QStringLiteral("CariKartlar"))->FieldCount(), 0);
            EXPECT_EQ(moduleStatements(connection->handle()), 0) << "a virtual table was read";
            // Another's statement on them sets the modules going.
            for (const char *table : {"HostileFts5", "HostileRtree", "HostileFts4"}) {
                db::Statement count = connection->prepare(
                    QStringLiteral("SELECT count(*) FROM %1.%2").arg(database.alias(), QLatin1String(table)), false);
                EXPECT_TRUE(count.next());
            }
        }
        connection->close();
    }
    EXPECT_EQ(writtenIntoHostile(file), QStringList());
    EXPECT_NO_THROW(DbTestFolder::exec(file, QStringLiteral("INSERT INTO HostileFts5 VALUES ('y');"
                                                            "INSERT INTO HostileRtree VALUES (1, 2, 3);")));
}

// The start's work on a file grows with its tables no faster than their number, and a file with more than the
// programs take is refused by name before the engine loads it, at once, and left as it was.
TEST_F(SchemaCheckTest, ManyTablesCostTheirNumberAndPastTheBoundAreRefused)
{
    const auto fileWith = [this](int tables) {
        const QString file = data.path(QStringLiteral("k%1/01Cari.mdb").arg(tables));
        EXPECT_TRUE(copyOfTemplate(file));
        QString sql = QStringLiteral("BEGIN;");
        for (int i = 0; i < tables; ++i)
            sql += QStringLiteral("CREATE TABLE Merkez%1 (Kod TEXT, Ad TEXT);").arg(i);
        DbTestFolder::exec(file, sql + QStringLiteral("COMMIT;"));
        return file;
    };
    // The shortest of three opens of the file and of its customer list, as a start makes them.
    const auto startOn = [](const QString &file) {
        qint64 shortest = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer took;
            took.start();
            db::Database database(file);
            database.OpenRecordset(QStringLiteral("CariKartlar"));
            shortest = std::min(shortest, took.elapsed());
        }
        return shortest;
    };
    std::map<int, qint64> took;
    for (const int tables : {1000, 2000, 4000})
        took[tables] = startOn(fileWith(tables));
    for (const auto &[tables, ms] : took)
        std::cout << tables << " tables: " << ms << " ms\n";
    EXPECT_LT(took[4000], 8 * took[1000] + 100) << "the start grows faster than the tables";
    EXPECT_LT(took[4000], 10000);

    const QString tooMany = data.path(QStringLiteral("01Cari.mdb"));
    ASSERT_TRUE(copyOfTemplate(tooMany));
    DbTestFolder::exec(tooMany, manyTables(8000));
    const QByteArray before = fileHash(tooMany);
    QElapsedTimer refusing;
    refusing.start();
    const std::optional<db::DatabaseError> error = attach(QFileInfo(tooMany).path(), tooMany);
    EXPECT_LT(refusing.elapsed(), 2000);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), db::DatabaseError::Code::Refused);
    EXPECT_EQ(error->file(), tooMany);
    EXPECT_EQ(fileHash(tooMany), before);
}

// The schema's rows are read from the file's pages as the engine lays them out, whatever the page size: a long
// definition spilling over several pages, many rows over several levels of pages, rows freed and written again.
// A legitimate file passes; an engine's table in another form is found wherever its row lies.
TEST_F(SchemaCheckTest, TheSchemaIsReadFromThePagesOfEverySize)
{
    QString wide = QStringLiteral("CREATE TABLE MerkezGenis (Kod TEXT");
    for (int i = 0; i < 450; ++i)
        wide += QStringLiteral(", UzunBirSutunAdi%1 TEXT DEFAULT 'bir metin'").arg(i);
    wide += QStringLiteral(");");
    QString many;
    for (int i = 0; i < 300; ++i)
        many += QStringLiteral("CREATE TABLE Merkez%1 (Kod TEXT, Ad TEXT); CREATE INDEX MerkezIndeksi%1 ON Merkez%1 "
                               "(Ad);")
                    .arg(i);
    const QString statistics = QStringLiteral(
        "ANALYZE; PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE TABLE sqlite_stat1(tbl,idx,"
        "HostileStat,stat AS (upper(HostileStat)))' WHERE name = 'sqlite_stat1'; PRAGMA writable_schema=OFF;");
    for (const int pageSize : {512, 4096, 65536}) {
        for (const bool hostile : {false, true}) {
            SCOPED_TRACE(std::to_string(pageSize) + (hostile ? " with the statistics of another form" : ""));
            const QString file = data.path(QStringLiteral("p%1%2/01Cari.mdb").arg(pageSize).arg(hostile));
            ASSERT_TRUE(copyOfTemplate(file));
            DbTestFolder::exec(file, QStringLiteral("PRAGMA page_size=%1; VACUUM; BEGIN;").arg(pageSize) + many + wide
                                         + QStringLiteral("DROP TABLE Merkez7; DROP TABLE Merkez150; COMMIT;")
                                         + (hostile ? statistics : QString()));
            ASSERT_EQ(DbTestFolder::scalar(file, QStringLiteral("PRAGMA page_size")).toInt(), pageSize);
            const std::optional<db::DatabaseError> error = attach(QFileInfo(file).path(), file);
            if (!hostile) {
                EXPECT_FALSE(error) << error->what();
                continue;
            }
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), db::DatabaseError::Code::Refused);
            EXPECT_TRUE(error->message().contains(QLatin1String("sqlite_stat1"))) << error->what();
        }
    }
}

// A file with no template beside the program (the terminal registry) is held to the engine's forms alike, and
// takes the cut log on its own tables only: none on a virtual table, its module's, or a table without rowids.
TEST_F(SchemaCheckTest, AFileWithoutATemplateIsCheckedAlike)
{
    const QString registry = data.create(
        QStringLiteral("Tabletler.mdb"),
        QStringLiteral("CREATE TABLE vr_tablets (Kimlik TEXT PRIMARY KEY, Terminal TEXT UNIQUE, Devralan TEXT);"
                       "CREATE VIRTUAL TABLE HostileFts5 USING fts5(a);"
                       "CREATE TABLE HostileKeyed (Kod TEXT PRIMARY KEY) WITHOUT ROWID;"));
    EXPECT_FALSE(attach(data.folder(), registry));
    EXPECT_EQ(DbTestFolder::scalar(registry, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = "
                                                            "'vr_cut_log_vr_tablets'"))
                  .toInt(),
              1);
    EXPECT_EQ(writtenIntoHostile(registry), QStringList());

    DbTestFolder::exec(registry, QStringLiteral("CREATE INDEX Terminaller ON vr_tablets (Terminal); ANALYZE;"
                                                "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = "
                                                "'CREATE TABLE sqlite_stat1(tbl,idx,HostileStat,stat AS "
                                                "(upper(HostileStat)))' WHERE name = 'sqlite_stat1';"));
    const QByteArray planted = fileHash(registry);
    const std::optional<db::DatabaseError> error = attach(data.folder(), registry);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), db::DatabaseError::Code::Refused);
    EXPECT_EQ(error->file(), registry);
    EXPECT_EQ(fileHash(registry), planted);
}

} // namespace
