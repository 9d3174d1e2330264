// A find criterion is translated and prepared once per shape (its text with the text and date literals taken out),
// and each later criterion of that shape binds its own values. Each must still find exactly the rows the criterion
// written out in full finds, whatever the values hold and whatever happened to the file in between.
#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/catalogue/SchemaCatalog.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/StatementDeadline.h"
#include "platform/db/recordsets/Recordset.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

// Positions of the rows a criterion matches, in the list's order: found by FindFirst and FindNext, and by FindLast
// and FindPrevious (given back in the list's order).
std::vector<int> forwards(db::Recordset &rs, const QString &criterion)
{
    std::vector<int> at;
    for (bool found = rs.FindFirst(criterion); found; found = rs.FindNext(criterion))
        at.push_back(rs.AbsolutePosition());
    return at;
}

std::vector<int> backwards(db::Recordset &rs, const QString &criterion)
{
    std::vector<int> at;
    for (bool found = rs.FindLast(criterion); found; found = rs.FindPrevious(criterion))
        at.insert(at.begin(), rs.AbsolutePosition());
    return at;
}

class FindShapes : public ::testing::Test
{
protected:
    DbTestFolder data;
    // Ten cards to look for, then a hundred that sort before them (so that they lie past the rows a find tries first).
    QString cari = data.createCari({"K1|Işık|10", "K2|İsmail|20", "1|Bir|15.5", "O''N|O''Neil|30", "A\"B|Tırnak|40",
                                    "K3|ışıl|25", "K4|Şule|5", "K5|şeker|12", "K6|Ümit|0", "K7|ömer|7"});
    std::unique_ptr<db::Database> database;

    void SetUp() override
    {
        DbTestFolder::exec(
            cari,
            QStringLiteral(
                "UPDATE CariKartlar SET Tarih='2026-12-02 10:00:00', Adet=1, Gurup='Toptan' WHERE CariKod='K1';"
                "UPDATE CariKartlar SET Tarih='2026-12-03 09:00:00', Adet=2, Gurup=NULL WHERE CariKod='K2';"
                "UPDATE CariKartlar SET Tarih='2026-12-02 23:59:59', Adet=1 WHERE CariKod='1';"
                "UPDATE CariKartlar SET Gurup=NULL WHERE CariKod='O''N';"
                "UPDATE CariKartlar SET Tarih='2026-12-04 00:00:00', Adet=3 WHERE CariKod='K3';"
                "UPDATE CariKartlar SET Gurup='Toptan' WHERE CariKod IN ('K4', 'K7');"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                "INSERT INTO CariKartlar (CariKod, Unvan) SELECT printf('F%03d', i), printf('Aaa %03d', i) FROM n;"
                "CREATE INDEX jx_CariKartlar_CariKod ON CariKartlar (CariKod COLLATE JET);"
                "CREATE INDEX jx_CariKartlar_Unvan ON CariKartlar (Unvan COLLATE JET);"));
        database = std::make_unique<db::Database>(cari);
        database->connection()->setExternalCheckInterval(0);
    }

    // The same select with a translator that keeps no shapes: every criterion is translated with its values
    // written in and prepared anew, as a find did before shapes were kept.
    std::unique_ptr<db::Recordset> writtenOut(const QString &source)
    {
        const std::shared_ptr<db::SchemaCatalog> catalog = db::SchemaCatalog::of(database->connection());
        const db::JetTranslator translator(database->alias(), {},
                                           [catalog](const QString &alias) { return catalog->file(alias); });
        return std::make_unique<db::Recordset>(database->connection(), database->alias(), cari, source, translator);
    }
};

TEST_F(FindShapes, EveryCriterionOfAShapeFindsWhatItFindsWrittenOut)
{
    struct Step
    {
        const char *criterion; // or, with change, a statement run between the finds
        int matches;           // rows the list finds (-1: a change)
        bool byOtherProgram = false;
    };
    const Step steps[] = {
        // A code: the shape is learnt from the first and asked of the index for the next.
        {"CariKod='K1'", 1},
        {"CariKod='k3'", 1},
        {"CariKod='O''N'", 1},
        {"CariKod=\"O'N\"", 1},
        {"CariKod='A\"B'", 1},
        {"CariKod=\"A\"\"B\"", 1},
        {"CariKod='ZZ'", 0},
        {"CariKod='F050'", 1},
        // Text and number that read alike, against a text and a number column.
        {"CariKod='1'", 1},
        {"CariKod=1", 1},
        {"Adet=1", 2},
        {"Adet='1'", 2},
        {"Adet='01'", 2},
        {"Adet>'1'", 2},
        {"Bakiye>'15'", 5},
        {"Bakiye>15", 5},
        {"Bakiye=15.5", 1},
        {"Bakiye='15,5'", 0},
        // Dates.
        {"Tarih=#12/02/2026 10:00:00#", 1},
        {"Tarih=#12/03/2026 09:00:00#", 1},
        {"Tarih>=#12/02/2026# And Tarih<#12/03/2026#", 2},
        {"Tarih>=#12/03/2026# And Tarih<#12/04/2026#", 1},
        {"Tarih='2026-12-02 10:00:00'", 1},
        {"Tarih Is Null", 106},
        // Turkish letters: I, ı, İ and i are one letter; Ş and S are two.
        {"Unvan='ışık'", 1},
        {"Unvan='IŞIK'", 1},
        {"Unvan='İSMAİL'", 1},
        {"Unvan='ismail'", 1},
        {"Unvan='ISMAIL'", 1},
        {"Unvan='SULE'", 0},
        // Like: one shape whose patterns begin with plain letters (a range of the index) or not.
        {"Unvan Like 'ış*'", 2},
        {"Unvan Like 'Iş*'", 2},
        {"Unvan Like '*ş*'", 4},
        {"Unvan Like 'Ş*'", 2},
        {"Unvan Like '[ŞÖ]*'", 3},
        {"Unvan Like 'Aaa 0#*'", 99},
        {"Not Unvan Like 'Aaa*'", 10},
        // Null.
        {"Gurup Is Null", 2},
        {"Gurup=Null", 0},
        {"Nz(Gurup,'yok')='yok'", 2},
        {"Nz(Gurup,'Toptan')='Toptan'", 5},
        {"Gurup<>'Toptan'", 105},
        // Or, And and parentheses; functions.
        {"(CariKod='K1' Or CariKod='K4') And Bakiye>6", 1},
        {"(CariKod='K5' Or CariKod='K4') And Bakiye>6", 1},
        {"CariKod='K2' Or (Unvan Like 'Ş*' And Gurup='Toptan')", 2},
        {"CariKod='K6' Or (Unvan Like 'ö*' And Gurup='Toptan')", 2},
        {"Left(Unvan, 2)='Iş'", 2},
        {"Left(Unvan, 2)='şe'", 1},
        {"Unvan & CariKod='ŞuleK4'", 1},
        // Another program changes a code: the shape learnt before finds the row under its new code only.
        {"UPDATE CariKartlar SET CariKod='K9' WHERE CariKod='K1'", -1, true},
        {"CariKod='K9'", 1},
        {"CariKod='K1'", 0},
        // It deletes the last card and adds one, which takes its rowid: the listed row is gone, the newcomer is not
        // in the list.
        {"DELETE FROM CariKartlar WHERE rowid=(SELECT max(rowid) FROM CariKartlar);"
         "INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('K10', 'Aaa 100')",
         -1, true},
        {"CariKod='K10'", 0},
        {"Unvan Like 'Aaa 1*'", 0},
        {"INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('K8', 'Yeni')", -1, true},
        {"CariKod='K8'", 0},
        // This program deletes a card.
        {"Delete From CariKartlar Where CariKod='K5'", -1},
        {"CariKod='K5'", 0},
        {"Unvan Like 'Ş*'", 1},
    };
    const QString byName = QStringLiteral("Select * From CariKartlar Order By Unvan");
    // A computed field makes the same rows a snapshot, which tests each row's values itself.
    const QString snapshot = QStringLiteral(
        "Select CariKod, Unvan, Bakiye, Tarih, Adet, Gurup, Bakiye + 0 As Hesap From CariKartlar Order By Unvan");
    auto list = database->OpenRecordset(byName);
    auto listWrittenOut = writtenOut(byName);
    auto rows = database->OpenRecordset(snapshot);
    auto rowsWrittenOut = writtenOut(snapshot);
    ASSERT_TRUE(list->Updatable());
    ASSERT_FALSE(rows->Updatable());
    for (const Step &step : steps) {
        const QString text = QString::fromUtf8(step.criterion);
        SCOPED_TRACE(text.toStdString());
        if (step.matches < 0) {
            if (step.byOtherProgram)
                DbTestFolder::exec(cari, text);
            else
                database->Execute(text);
            continue;
        }
        const std::vector<int> found = forwards(*list, text);
        EXPECT_EQ(int(found.size()), step.matches);
        EXPECT_EQ(found, forwards(*listWrittenOut, text));
        EXPECT_EQ(backwards(*list, text), found);
        EXPECT_EQ(forwards(*rows, text), forwards(*rowsWrittenOut, text));
        EXPECT_EQ(backwards(*rows, text), backwards(*rowsWrittenOut, text));
    }
}

TEST_F(FindShapes, AShapeIsTranslatedAgainWhenItsTableChanges)
{
    // A text column compares in the Turkish order, letter case aside; a number column compares as stored.
    const auto remake = [&](const char *type) {
        return QStringList{QStringLiteral("DROP TABLE CariKartlar"),
                           QStringLiteral("CREATE TABLE CariKartlar (CariKod %1, Unvan TEXT)").arg(QLatin1String(type)),
                           // A text the program would not write into a number column, as another program may.
                           QStringLiteral("INSERT INTO CariKartlar VALUES ('ALİ', 'Ali'), ('K2', 'Veli')")};
    };
    for (const bool byOtherProgram : {false, true}) {
        SCOPED_TRACE(byOtherProgram ? "by another program" : "by this program");
        const auto change = [&](const QStringList &statements) {
            for (const QString &sql : statements) {
                if (byOtherProgram || sql.startsWith(QLatin1String("INSERT")))
                    DbTestFolder::exec(cari, sql);
                else
                    database->Execute(sql);
            }
        };
        change(remake("TEXT"));
        EXPECT_TRUE(database->OpenRecordset(QStringLiteral("CariKartlar"))->FindFirst(QStringLiteral("CariKod='k2'")));
        change(remake("INTEGER"));
        auto rs = database->OpenRecordset(QStringLiteral("CariKartlar"));
        EXPECT_FALSE(rs->FindFirst(QStringLiteral("CariKod='ali'")));
        EXPECT_TRUE(rs->FindFirst(QStringLiteral("CariKod='ALİ'")));
        change(remake("TEXT"));
        rs = database->OpenRecordset(QStringLiteral("CariKartlar"));
        EXPECT_TRUE(rs->FindFirst(QStringLiteral("CariKod='ali'")));
    }
}

// The statements of the connection whose text holds the words, with how many times each has run.
std::vector<std::pair<QString, int>> statementsNaming(db::Connection &connection, const char *words)
{
    std::vector<std::pair<QString, int>> out;
    for (sqlite3_stmt *s = sqlite3_next_stmt(connection.handle(), nullptr); s;
         s = sqlite3_next_stmt(connection.handle(), s)) {
        const QString sql = QString::fromUtf8(sqlite3_sql(s));
        if (sql.contains(QLatin1String(words)))
            out.emplace_back(sql, sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0));
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(FindShapes, ACodeLookedUpAgainRunsOneStatementPreparedOnce)
{
    auto rs = database->OpenRecordset(QStringLiteral("Select * From CariKartlar Order By Unvan"));
    ASSERT_TRUE(rs->FindFirst(QStringLiteral("CariKod='K1'")));
    const auto before = statementsNaming(*database->connection(), "\"CariKod\" COLLATE JET");
    ASSERT_FALSE(before.empty());
    const QStringList codes{"K2", "K3", "O'N", "K4", "K5", "K6", "K7", "1", "F099"};
    for (const QString &code : codes) {
        QString quoted = code;
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        ASSERT_TRUE(rs->FindFirst(QStringLiteral("CariKod='%1'").arg(quoted)));
        EXPECT_EQ(rs->value(QStringLiteral("CariKod")).toString(), code);
    }
    const auto after = statementsNaming(*database->connection(), "\"CariKod\" COLLATE JET");
    // The same statements, none holding a code, and one run per find.
    ASSERT_EQ(after.size(), before.size());
    int runs = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].first, before[i].first);
        EXPECT_FALSE(after[i].first.contains(QLatin1String("'K"))) << after[i].first.toStdString();
        runs += after[i].second - before[i].second;
    }
    EXPECT_EQ(runs, codes.size());
}

// A find stopped half-way (by the statement deadline, or a busy file) learnt nothing: asked again, it finds.
TEST_F(FindShapes, AFindAskedAgainAfterItWasStoppedFindsItsRow)
{
    // Each card is tested against ten thousand amounts: the rows a find tries first take a few milliseconds, the
    // three thousand cards of the table far longer than the limit. The card added last has a balance above all.
    DbTestFolder::exec(
        cari, QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                  "INSERT INTO CariHareket (CariKod, Tutar) SELECT 'H', i FROM n;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                  "INSERT INTO CariKartlar (CariKod, Unvan) SELECT printf('B%04d', i), printf('Bbb %04d', i) FROM n;"
                  "INSERT INTO CariKartlar (CariKod, Unvan, Bakiye) VALUES ('Son', 'Zz', 1e9)"));
    const QString slow = QStringLiteral("(Select Count(*) From CariHareket Where Tutar >= Bakiye) = 0");
    auto rs = database->OpenRecordset(QStringLiteral("Select * From CariKartlar Order By Unvan"));
    ASSERT_TRUE(rs->FindFirst(QStringLiteral("CariKod='K1'")));
    bool stopped = false;
    {
        const db::StatementDeadline::LimitForTests limit(150);
        try {
            rs->FindFirst(slow);
        } catch (const db::DatabaseError &e) {
            stopped = e.code() == db::DatabaseError::Code::Interrupted;
        }
    }
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(rs->FindFirst(slow));
    EXPECT_EQ(rs->value(QStringLiteral("CariKod")).toString(), QStringLiteral("Son"));
}

} // namespace
