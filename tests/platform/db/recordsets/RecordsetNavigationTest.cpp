#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using db::DatabaseError;

namespace {

// In Turkish order of Unvan: C1 Ahmet, C5 Ayşe, C2 Çiğdem, C4 Mehmet, C3 Zeynep.
const QStringList kCustomers{"C3|Zeynep|30", "C1|Ahmet|10", "C2|Çiğdem|20", "C4|Mehmet|40", "C5|Ayşe|50"};
const QString kByName = QStringLiteral("Select * From CariKartlar Order By Unvan");

class RecordsetNavigation : public ::testing::Test
{
protected:
    DbTestFolder data;
    QString cari = data.createCari(kCustomers);
    db::Database database{cari};

    static QStringList codes(db::Recordset &rs)
    {
        QStringList seen;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            seen << rs.value("CariKod").toString();
        return seen;
    }
    static void placeAt(db::Recordset &rs, int position)
    {
        if (position < 0) {
            rs.MoveFirst();
            rs.MovePrevious();
        } else if (position >= rs.RecordCount()) {
            rs.MoveLast();
            rs.MoveNext();
        } else {
            rs.SetAbsolutePosition(position);
        }
    }
};

TEST_F(RecordsetNavigation, KeysetKeepsQueryOrderFieldOrderAndTypes)
{
    auto rs = database.OpenRecordset(kByName);
    EXPECT_TRUE(rs->Updatable());
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(codes(*rs), (QStringList{"C1", "C5", "C2", "C4", "C3"}));

    ASSERT_EQ(rs->FieldCount(), 7);
    EXPECT_EQ(rs->FieldName(0), "CariKod");
    EXPECT_EQ(rs->FieldName(6), "Gurup");
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields(1).Value(), QVariant("Ahmet"));
    EXPECT_EQ(rs->Fields("uNVAN").Value(), QVariant("Ahmet"));
    EXPECT_EQ(rs->value("Bakiye").typeId(), QMetaType::Double);
    EXPECT_EQ(rs->value("HesKullan"), QVariant(false));
    EXPECT_EQ(rs->value("Adet"), QVariant(qlonglong(0)));
    EXPECT_FALSE(rs->value("Tarih").isValid());
    EXPECT_EQ(rs->value("Gurup"), QVariant("Müşteri"));
    EXPECT_EQ(rs->fieldIndex("yok"), -1);
    EXPECT_THROW(rs->value("yok"), DatabaseError);
}

TEST_F(RecordsetNavigation, ValuesAreReadWhenAskedNotAtOpen)
{
    QString script = "BEGIN;";
    for (int i = 0; i < 300; ++i)
        script += QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('K%1', 'Ad');")
                      .arg(i, 3, 10, QLatin1Char('0'));
    DbTestFolder::exec(cari, script + "COMMIT;");
    auto rs = database.OpenRecordset("Select * From CariKartlar Where CariKod Like 'K*' Order By CariKod");
    ASSERT_EQ(rs->RecordCount(), 300);
    EXPECT_EQ(rs->value("CariKod"), QVariant("K000"));
    // Changed by another program after the open: a row the recordset has not read yet shows the new value.
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Unvan='Sonra' WHERE CariKod='K250'");
    rs->SetAbsolutePosition(250);
    EXPECT_EQ(rs->value("Unvan"), QVariant("Sonra"));
}

TEST_F(RecordsetNavigation, TableNameAloneReadsAllRowsAndStoredTypesComeBackTyped)
{
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET HesKullan=-1, Tarih='2026-12-14 08:30:00', Adet=3 "
                             "WHERE CariKod='C3'");
    auto rs = database.OpenRecordset("CariKartlar");
    EXPECT_EQ(codes(*rs), (QStringList{"C3", "C1", "C2", "C4", "C5"}));
    rs->MoveFirst();
    EXPECT_EQ(rs->value("HesKullan"), QVariant(true));
    EXPECT_EQ(rs->value("Tarih"), QVariant(QDateTime(QDate(2026, 12, 14), QTime(8, 30))));
    EXPECT_EQ(rs->value("Adet"), QVariant(qlonglong(3)));
}

TEST_F(RecordsetNavigation, BofEofAndMovesPastTheEnds)
{
    auto rs = database.OpenRecordset(kByName);
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_THROW(rs->value(0), DatabaseError);
    EXPECT_THROW(rs->MovePrevious(), DatabaseError);
    rs->MoveNext(); // from BOF onto the first row
    EXPECT_EQ(rs->value(0), QVariant("C1"));

    rs->Move(3);
    EXPECT_EQ(rs->value(0), QVariant("C4"));
    rs->Move(-2);
    EXPECT_EQ(rs->value(0), QVariant("C5"));
    rs->Move(10);
    EXPECT_TRUE(rs->Eof());
    EXPECT_THROW(rs->MoveNext(), DatabaseError);
    rs->MovePrevious();
    EXPECT_EQ(rs->value(0), QVariant("C3"));
    rs->Move(-10);
    EXPECT_TRUE(rs->Bof());

    rs->SetAbsolutePosition(3);
    const auto mark = rs->Bookmark();
    rs->MoveFirst();
    rs->SetBookmark(mark);
    EXPECT_EQ(rs->value(0), QVariant("C4"));
    EXPECT_THROW(rs->SetAbsolutePosition(5), DatabaseError);
    EXPECT_THROW(rs->SetBookmark(-77), DatabaseError);
}

TEST_F(RecordsetNavigation, EmptyRecordsetIsBothBofAndEof)
{
    auto rs = database.OpenRecordset("Select * From CariKartlar Where Bakiye > 1000");
    EXPECT_TRUE(rs->Bof());
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_THROW(rs->MoveFirst(), DatabaseError);
    EXPECT_THROW(rs->value(0), DatabaseError);
    EXPECT_FALSE(rs->FindFirst("CariKod='C1'"));
}

TEST_F(RecordsetNavigation, FindsMoveToTheMatchOrKeepThePosition)
{
    struct Case
    {
        const char *name;
        int from; // -1 BOF, 5 EOF, else a position
        bool (db::Recordset::*find)(const QString &);
        QString criteria;
        QString expected; // "" = no match
    };
    const QString rich = QStringLiteral("Bakiye>25");
    const Case cases[] = {
        {"first", 2, &db::Recordset::FindFirst, rich, "C5"},
        {"next", 1, &db::Recordset::FindNext, rich, "C4"},
        {"last", 0, &db::Recordset::FindLast, rich, "C3"},
        {"previous", 4, &db::Recordset::FindPrevious, rich, "C4"},
        {"previous none before", 1, &db::Recordset::FindPrevious, rich, ""},
        {"next skips the current row", 0, &db::Recordset::FindNext, "CariKod='C1'", ""},
        {"first none at all", 2, &db::Recordset::FindFirst, "CariKod='ZZ'", ""},
        {"next from BOF", -1, &db::Recordset::FindNext, rich, "C5"},
        {"previous from EOF", 5, &db::Recordset::FindPrevious, rich, "C3"},
        {"next from EOF", 5, &db::Recordset::FindNext, rich, ""},
        {"text compare ignores case", 0, &db::Recordset::FindFirst, "Unvan='ÇiĞDEM'", "C2"},
        {"like", 0, &db::Recordset::FindFirst, "Unvan Like 'Me*'", "C4"},
    };
    auto rs = database.OpenRecordset(kByName);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        placeAt(*rs, c.from);
        const bool bof = rs->Bof(), eof = rs->Eof();
        const int before = rs->AbsolutePosition();
        const bool found = ((*rs).*c.find)(c.criteria);
        EXPECT_EQ(found, !c.expected.isEmpty());
        EXPECT_EQ(rs->NoMatch(), c.expected.isEmpty());
        if (found) {
            EXPECT_EQ(rs->value("CariKod").toString(), c.expected);
        } else {
            EXPECT_EQ(rs->AbsolutePosition(), before);
            EXPECT_EQ(rs->Bof(), bof);
            EXPECT_EQ(rs->Eof(), eof);
        }
    }
}

TEST_F(RecordsetNavigation, ARepeatedFindSeesRowsWrittenInBetween)
{
    auto rs = database.OpenRecordset(kByName);
    EXPECT_FALSE(rs->FindFirst("Bakiye=99"));
    database.Execute("Update CariKartlar Set Bakiye=99 Where CariKod='C2'");
    EXPECT_TRUE(rs->FindFirst("Bakiye=99"));
    EXPECT_EQ(rs->value("CariKod"), QVariant("C2"));
}

TEST_F(RecordsetNavigation, GroupedSelectIsAReadOnlySnapshotThatStillFinds)
{
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Gurup='Toptan' WHERE CariKod IN ('C1','C2')");
    auto rs = database.OpenRecordset("Select Gurup, Count(*) As Adet, Sum(Bakiye) As Toplam From CariKartlar "
                                     "Group By Gurup Order By Gurup");
    EXPECT_FALSE(rs->Updatable());
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->FieldName(1), "Adet");
    EXPECT_TRUE(rs->FindFirst("Toplam=30"));
    EXPECT_EQ(rs->value("Gurup"), QVariant("Toptan"));
    EXPECT_FALSE(rs->FindNext("Adet>0"));
    EXPECT_EQ(rs->value("Gurup"), QVariant("Toptan"));
    EXPECT_TRUE(rs->FindPrevious("Adet=3"));
    EXPECT_THROW(rs->Edit(), DatabaseError);
    EXPECT_THROW(rs->AddNew(), DatabaseError);
    EXPECT_THROW(rs->Delete(), DatabaseError);
}

TEST_F(RecordsetNavigation, RowsCommittedByAnotherProgramAreSeenOnceTheCheckIntervalIsOver)
{
    auto rs = database.OpenRecordset(kByName);
    rs->SetAbsolutePosition(3);
    EXPECT_EQ(rs->value("Unvan"), QVariant("Mehmet"));

    // Within the interval the cached row stands, as the files are not asked on every read...
    database.connection()->setExternalCheckInterval(60 * 60 * 1000);
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Unvan='Mehmet Ali' WHERE CariKod='C4'");
    EXPECT_EQ(rs->value("Unvan"), QVariant("Mehmet"));
    // ...and once it is over, the other program's commit is read.
    database.connection()->setExternalCheckInterval(0);
    EXPECT_EQ(rs->value("Unvan"), QVariant("Mehmet Ali"));
    EXPECT_TRUE(rs->FindFirst("Unvan='Mehmet Ali'"));
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Unvan='Mehmet Can' WHERE CariKod='C4'");
    // A repeated find asks again too, rather than trusting the matches it found before.
    EXPECT_FALSE(rs->FindFirst("Unvan='Mehmet Ali'"));
}

TEST_F(RecordsetNavigation, RowsWrittenThroughTheConnectionAreSeenOnTheNextRead)
{
    auto rs = database.OpenRecordset(kByName);
    rs->SetAbsolutePosition(3);
    EXPECT_EQ(rs->value("Unvan"), QVariant("Mehmet"));
    EXPECT_EQ(database.Execute("Update CariKartlar Set Unvan='Mehmet Ali' Where CariKod='C4'"), 1);
    EXPECT_EQ(rs->value("Unvan"), QVariant("Mehmet Ali"));
    // New rows only appear on Requery, as the keyset was fixed when the recordset opened.
    database.Execute("Insert Into CariKartlar (CariKod, Unvan) Values ('C6', 'Aaa')");
    EXPECT_EQ(rs->RecordCount(), 5);
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 6);
    EXPECT_EQ(rs->value(0), QVariant("C6"));
}

} // namespace

// Typed letters that begin thousands of names (read through the name index) and criteria that thousands of rows
// match by a scan must find what a walk of the recordset in its order finds, forwards and backwards.
TEST(RecordsetFinds, ManyMatchesFindWhatAWalkFinds)
{
    DbTestFolder data;
    const QString cari = data.createCari();
    // 3,000 cards whose names run against their rowids, half of them beginning "Ali".
    DbTestFolder::exec(cari,
                       QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                      "INSERT INTO CariKartlar (CariKod, Unvan, Bakiye) SELECT 'C' || i, "
                                      "CASE WHEN i % 2 = 0 THEN 'ali ' ELSE 'Veli ' END || printf('%04d', 3000 - i), "
                                      "i % 7 FROM n;"
                                      "CREATE INDEX jx_CariKartlar_Unvan ON CariKartlar (Unvan COLLATE JET);"));
    db::Database database(cari);
    auto rs = database.OpenRecordset(QStringLiteral("Select * From CariKartlar Order By Bakiye, CariKod"));
    const auto walk = [&](const QString &field, const std::function<bool(const QVariant &)> &matches) {
        std::vector<int> at;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            if (matches(rs->value(field)))
                at.push_back(rs->AbsolutePosition());
        return at;
    };
    struct Case
    {
        QString criterion;
        std::vector<int> positions;
    };
    const std::vector<Case> cases{
        {QStringLiteral("Unvan Like 'AL*'"),
         walk(QStringLiteral("Unvan"),
              [](const QVariant &v) { return v.toString().startsWith(QLatin1String("ali")); })},
        {QStringLiteral("Unvan Like 'v?l*'"),
         walk(QStringLiteral("Unvan"),
              [](const QVariant &v) { return v.toString().startsWith(QLatin1String("Veli")); })},
        {QStringLiteral("Bakiye>2"),
         walk(QStringLiteral("Bakiye"), [](const QVariant &v) { return v.toDouble() > 2; })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.criterion.toStdString());
        ASSERT_GT(c.positions.size(), 1000u);
        ASSERT_TRUE(rs->FindFirst(c.criterion));
        EXPECT_EQ(rs->AbsolutePosition(), c.positions.front());
        ASSERT_TRUE(rs->FindNext(c.criterion));
        EXPECT_EQ(rs->AbsolutePosition(), c.positions[1]);
        const int middle = c.positions[c.positions.size() / 2];
        rs->SetAbsolutePosition(middle + 1);
        ASSERT_TRUE(rs->FindPrevious(c.criterion));
        EXPECT_EQ(rs->AbsolutePosition(), middle);
        ASSERT_TRUE(rs->FindLast(c.criterion));
        EXPECT_EQ(rs->AbsolutePosition(), c.positions.back());
    }
}

// A long list opens with its first rows and lists the rest when it is reached. Whatever happens to the table in
// between, it must behave as a list made whole at its open: the same count, the positions it handed out kept, rows
// added since left out, rows deleted since reading as deleted.
class LongKeyset : public ::testing::Test
{
protected:
    static constexpr int kRows = 2000;
    DbTestFolder data;
    QString cari = data.createCari();
    std::unique_ptr<db::Database> database;

    void SetUp() override
    {
        DbTestFolder::exec(cari, QStringLiteral(
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                     "INSERT INTO CariKartlar (CariKod, Unvan, Bakiye) SELECT 'K' || i, "
                                     "printf('Ad %04d', %1 - i), i FROM n;"
                                     "CREATE INDEX jx_CariKartlar_Unvan ON CariKartlar (Unvan COLLATE JET);")
                                     .arg(kRows));
        database = std::make_unique<db::Database>(cari);
        database->connection()->setExternalCheckInterval(0);
    }
    // By name: K2000 first, K1 last.
    std::shared_ptr<db::Recordset> byName()
    {
        return database->OpenRecordset(QStringLiteral("Select * From CariKartlar Order By Unvan"));
    }
    static QString codeAt(db::Recordset &rs, int position)
    {
        rs.SetAbsolutePosition(position);
        return rs.value("CariKod").toString();
    }
};

TEST_F(LongKeyset, ReadsLikeAListMadeWholeAtItsOpen)
{
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "the whole table" : "an index's order");
        auto rs = whole ? database->OpenRecordset(QStringLiteral("CariKartlar")) : byName();
        EXPECT_EQ(rs->RecordCount(), kRows);
        const auto code = [&](int i) { return QStringLiteral("K%1").arg(whole ? i + 1 : kRows - i); };
        EXPECT_EQ(codeAt(*rs, 0), code(0));
        rs->MoveLast();
        EXPECT_EQ(rs->value("CariKod").toString(), code(kRows - 1));
        EXPECT_EQ(codeAt(*rs, 1500), code(1500));
        const auto bookmark = rs->Bookmark();
        rs->MoveFirst();
        rs->SetBookmark(bookmark);
        EXPECT_EQ(rs->AbsolutePosition(), 1500);
        EXPECT_TRUE(rs->FindFirst(QStringLiteral("CariKod='%1'").arg(code(1999))));
        EXPECT_EQ(rs->AbsolutePosition(), 1999);
    }
}

TEST_F(LongKeyset, ChangesBeforeTheRestIsListedKeepTheOpenCountAndPositions)
{
    auto rs = byName();
    EXPECT_EQ(codeAt(*rs, 10), "K1990");
    // Another program deletes a row listed already and one not yet, adds one that sorts first, and moves a row
    // not yet listed to the front.
    DbTestFolder::exec(cari, "DELETE FROM CariKartlar WHERE CariKod IN ('K1995', 'K5');"
                             "INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('Yeni', 'AAA');"
                             "UPDATE CariKartlar SET Unvan='AAB' WHERE CariKod='K100'");
    EXPECT_EQ(rs->RecordCount(), kRows);
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), kRows);
    QStringList codes;
    int deleted = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        try {
            codes << rs->value("CariKod").toString();
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.code(), DatabaseError::Code::RecordDeleted);
            ++deleted;
        }
    }
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(codes.size(), kRows - 2);
    EXPECT_EQ(codes.at(0), "K2000");
    EXPECT_EQ(codes.at(9), "K1990"); // K1995, listed at the open, reads as deleted in its place
    EXPECT_FALSE(codes.contains("Yeni"));
    EXPECT_TRUE(codes.contains("K100"));
    EXPECT_FALSE(codes.contains("K5"));
}

TEST_F(LongKeyset, AnAppendedRowGoesAfterTheWholeList)
{
    auto rs = byName();
    rs->AddNew();
    rs->setValue("CariKod", "Son");
    rs->setValue("Unvan", "AAA");
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), kRows + 1);
    rs->MoveLast();
    EXPECT_EQ(rs->value("CariKod").toString(), "Son");
    rs->MovePrevious();
    EXPECT_EQ(rs->value("CariKod").toString(), "K1");
}

// A long walk that reads one field narrows what windows read; a field asked for afterwards, anywhere, must still
// read its own value.
TEST_F(LongKeyset, FieldsAskedAfterALongWalkReadTheirOwnValues)
{
    auto rs = byName();
    int walked = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        EXPECT_EQ(rs->value("Bakiye").toDouble(), double(kRows - walked));
        ++walked;
    }
    ASSERT_EQ(walked, kRows);
    for (const int position : {0, 700, 1999, 5}) {
        rs->SetAbsolutePosition(position);
        const int number = kRows - position;
        EXPECT_EQ(rs->value("Bakiye").toDouble(), double(number));
        EXPECT_EQ(rs->value("Unvan").toString(), QStringLiteral("Ad %1").arg(position, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(rs->value("CariKod").toString(), QStringLiteral("K%1").arg(number));
        EXPECT_EQ(rs->value("Gurup").toString(), "Müşteri");
    }
}

// A jump far from the rows read last reads only a few rows around it; the rows on either side of those, asked for
// next (a grid showing them, a walk back and forth), must read their own values.
TEST_F(LongKeyset, RowsAroundAJumpReadTheirOwnValues)
{
    auto rs = byName();
    for (const int jump : {1500, 3, 900, 1999, 1000, 63, 64}) {
        rs->SetAbsolutePosition(jump);
        for (const int position : {jump, jump - 1, jump + 1, jump - 9, jump + 9, jump - 40, jump + 40, jump}) {
            if (position < 0 || position >= kRows)
                continue;
            rs->SetAbsolutePosition(position);
            ASSERT_EQ(rs->value("Unvan").toString(), QStringLiteral("Ad %1").arg(position, 4, 10, QLatin1Char('0')))
                << "after a jump to " << jump;
            ASSERT_EQ(rs->value("CariKod").toString(), QStringLiteral("K%1").arg(kRows - position));
        }
    }
}

// A long walk through a whole table reads stretches of it at once; rows deleted or added by another program in the
// middle of the walk must read as deleted or stay out, as they do when the rows are looked up one by one.
TEST_F(LongKeyset, AWalkThroughTheWholeTableSeesOtherProgramsChanges)
{
    auto rs = database->OpenRecordset(QStringLiteral("CariKartlar"));
    int position = 0;
    for (rs->MoveFirst(); position < 600; rs->MoveNext(), ++position)
        EXPECT_EQ(rs->value("Bakiye").toDouble(), double(position + 1));
    DbTestFolder::exec(cari, "DELETE FROM CariKartlar WHERE CariKod IN ('K700', 'K1500');"
                             "UPDATE CariKartlar SET Bakiye=-1 WHERE CariKod='K1200';"
                             "INSERT INTO CariKartlar (CariKod, Bakiye) VALUES ('Yeni', 7)");
    int deleted = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++position) {
        const int number = position + 1;
        try {
            EXPECT_EQ(rs->value("Bakiye").toDouble(), number == 1200 ? -1.0 : double(number));
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.code(), DatabaseError::Code::RecordDeleted);
            EXPECT_TRUE(number == 700 || number == 1500) << number;
            ++deleted;
        }
    }
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(position, kRows);
}

// A walk forward through a whole table longer than a stretch reads each stretch's rows with their values. Rows
// another program changes ahead of the walk must read as they are then, rows it deletes before they are reached
// must stay out (the count the open gave holding, the missing row read as deleted at the end), and a bookmark
// taken mid-walk or a Requery must find the rows the walk saw.
TEST(WholeTableWalk, StretchesReadWithTheirRowsSeeChangesAheadOfTheWalk)
{
    constexpr int kRows = 12000;
    DbTestFolder data;
    const QString cari = data.createCari();
    DbTestFolder::exec(cari, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                                            "i < %1) INSERT INTO CariKartlar (CariKod, Bakiye) SELECT 'K' || i, i "
                                            "FROM n;")
                                 .arg(kRows));
    db::Database database(cari);
    database.connection()->setExternalCheckInterval(0);
    auto rs = database.OpenRecordset(QStringLiteral("CariKartlar"));
    ASSERT_EQ(rs->RecordCount(), kRows);
    int position = 0;
    db::Recordset::BookmarkId bookmark = -1;
    for (; position < 6000; rs->MoveNext(), ++position) {
        ASSERT_EQ(rs->value("Bakiye").toDouble(), double(position + 1)) << position;
        if (position == 5000)
            bookmark = rs->Bookmark();
    }
    DbTestFolder::exec(cari, "DELETE FROM CariKartlar WHERE CariKod IN ('K9000', 'K6002');"
                             "UPDATE CariKartlar SET Bakiye=-1 WHERE CariKod IN ('K6001', 'K11000', 'K5990');"
                             "INSERT INTO CariKartlar (CariKod, Bakiye) VALUES ('Yeni', 7)");
    QList<double> seen;
    int deleted = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++position) {
        try {
            seen << rs->value("Bakiye").toDouble();
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.code(), DatabaseError::Code::RecordDeleted);
            // K6002 was listed with the stretch before: it reads as deleted in its place. K9000 was not: the
            // rows after it move up, and the count the open gave ends with a deleted row.
            EXPECT_TRUE(position == 6001 || position == kRows - 1) << position;
            ++deleted;
        }
    }
    EXPECT_EQ(position, kRows);
    EXPECT_EQ(deleted, 2);
    ASSERT_EQ(seen.size(), kRows - 6000 - 2);
    EXPECT_EQ(seen.at(0), -1.0); // K6001, changed before it was listed
    EXPECT_EQ(seen.at(1), 6003.0);
    EXPECT_FALSE(seen.contains(9000.0));
    EXPECT_TRUE(seen.contains(-1.0) && seen.count(-1.0) == 2); // K11000 too
    EXPECT_FALSE(seen.contains(7.0)) << "a row added after the open stays out";

    // Back over rows listed earlier: their changes are read, bookmarks find them.
    rs->SetBookmark(bookmark);
    EXPECT_EQ(rs->value("CariKod").toString(), "K5001");
    rs->SetAbsolutePosition(5989);
    EXPECT_EQ(rs->value("Bakiye").toDouble(), -1.0);

    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), kRows - 1);
    double sum = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        sum += rs->value("Bakiye").toDouble();
    const double all = double(kRows) * (kRows + 1) / 2;
    EXPECT_EQ(sum, all - 9000 - 6002 - 6001 - 11000 - 5990 - 3 + 7);
}

// A whole table opens with its first rows and a count, or listed whole where the count finds no more: at the
// length where the first part ends, the list must hold each row once.
TEST(KeysetFirstPart, ATableAsLongAsTheFirstPartListsEachRowOnce)
{
    for (const int rows : {511, 512, 513}) {
        for (const bool whole : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1 rows, %2").arg(rows).arg(whole ? "the table" : "by name").toStdString());
            DbTestFolder data;
            const QString cari = data.createCari();
            DbTestFolder::exec(cari,
                               QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                              "WHERE i < %1) INSERT INTO CariKartlar (CariKod, Unvan) SELECT "
                                              "'K' || i, printf('Ad %04d', i) FROM n;"
                                              "CREATE INDEX jx_CariKartlar_Unvan ON CariKartlar (Unvan COLLATE JET);")
                                   .arg(rows));
            db::Database database(cari);
            auto rs = database.OpenRecordset(whole ? QStringLiteral("CariKartlar")
                                                   : QStringLiteral("Select * From CariKartlar Order By Unvan"));
            EXPECT_EQ(rs->RecordCount(), rows);
            QStringList codes;
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
                codes << rs->value("CariKod").toString();
            EXPECT_EQ(codes.size(), rows);
            EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), rows);
        }
    }
}
