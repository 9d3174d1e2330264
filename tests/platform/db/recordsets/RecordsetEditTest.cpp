/*
 * Drives a recordset through AddNew, Edit, Update and Delete, then compares the recordset's own
 * view with what the table holds. The tests share a fixture that creates a customer file of five
 * rows and opens it; its helpers read the table by file path, past the recordset. An edit follows
 * one path: Edit or AddNew opens it, assignments stay pending and are converted to the field's
 * type, and Update stores them, while CancelUpdate or a move drops them. Other tests change or
 * delete rows beneath an open recordset, through the same database or by file path, to check that
 * a write reaches the row it was meant for or throws. Where a table of cases shares one file, each
 * pass has to restore or tolerate what the previous one left.
 */
#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using db::DatabaseError;

namespace {

// Each entry is code, name and balance. The insertion order matters: C3 comes first when the table
// is opened by name, and C5 holds the highest rowid, 5, which SQLite hands out again once C5 is
// deleted.
const QStringList kCustomers{"C3|Zeynep|30", "C1|Ahmet|10", "C2|Çiğdem|20", "C4|Mehmet|40", "C5|Ayşe|50"};
// Positions count from zero in this order, so C5 is at 1 and C2 at 2. Tests that use absolute
// positions depend on it.
const QString kByName = QStringLiteral("Select * From CariKartlar Order By Unvan"); // C1 C5 C2 C4 C3

// GoogleTest constructs a new fixture for each test, so rows changed by one test do not reach the
// next. Cases looped over inside one test do share the file.
class RecordsetEdit : public ::testing::Test
{
protected:
    // Members are initialised in the order declared and destroyed in reverse: the folder must
    // exist before the file is created in it, and the database goes before the folder does.
    DbTestFolder data;
    QString cari = data.createCari(kCustomers);
    db::Database database{cari};

    // The column text is pasted into the SELECT, so an expression works as well as a name. With
    // "count(*)" it tells whether a row exists: 0 for a code that is gone, where a plain column
    // would have no row to read.
    QVariant stored(const QString &column, const QString &code) const
    {
        return DbTestFolder::scalar(cari,
                                    QStringLiteral("SELECT %1 FROM CariKartlar WHERE CariKod='%2'").arg(column, code));
    }
    // Asks SQLite for the storage class of the value, which shows a number kept as text or a
    // missing value that a comparison of values could hide.
    QVariant storedType(const QString &column, const QString &code) const
    {
        return stored(QStringLiteral("typeof(%1)").arg(column), code);
    }
};

TEST_F(RecordsetEdit, AddNewStartsFromDefaultsAndUpdateAppendsAtTheEndKeepingThePosition)
{
    auto rs = database.OpenRecordset(kByName);
    rs->SetAbsolutePosition(1);
    // The defaults can be read as soon as AddNew returns, before Update has written anything.
    rs->AddNew();
    EXPECT_EQ(rs->value("Gurup"), QVariant("Müşteri"));
    EXPECT_EQ(rs->value("Bakiye"), QVariant(0.0));
    EXPECT_EQ(rs->value("HesKullan"), QVariant(false));
    rs->Fields("CariKod") = QString("A0");
    rs->Fields("Unvan") = QString("Aaa"); // sorts first, yet goes at the end
    rs->Update();

    EXPECT_EQ(rs->RecordCount(), 6);
    // The new row is at index 5, but the current row is still C5 at index 1: appending does not
    // move the recordset.
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_EQ(rs->value(0), QVariant("C5"));
    rs->MoveLast();
    EXPECT_EQ(rs->value(0), QVariant("A0"));
    // Leaves the new row first, so that reaching position 5 again is the bookmark's doing.
    rs->MoveFirst();
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    // Gurup was never assigned, so the default shown by AddNew must also have been written to the
    // file.
    EXPECT_EQ(stored("Gurup", "A0"), QVariant("Müşteri"));
}

TEST_F(RecordsetEdit, AddNewOnAnEmptyRecordsetMakesTheNewRowCurrent)
{
    auto rs = database.OpenRecordset("Select * From CariKartlar Where CariKod='Yeni'");
    ASSERT_TRUE(rs->Eof());
    // A failed find normally bars Edit and Delete until a row is reached on purpose. Here the row
    // added next becomes current and must be editable, so the append has to lift that bar.
    EXPECT_FALSE(rs->FindFirst("CariKod='Yeni'"));
    rs->AddNew();
    rs->Fields("CariKod") = QString("Yeni");
    rs->Update();
    EXPECT_FALSE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->value(0), QVariant("Yeni"));
    // Not found, added, and then written further: the new row is the one edited.
    rs->Edit();
    rs->Fields("Unvan") = QString("Yeni kart");
    rs->Update();
    EXPECT_EQ(stored("Unvan", "Yeni"), QVariant("Yeni kart"));
}

TEST_F(RecordsetEdit, CancelUpdateAndMovingAwayDropThePendingValues)
{
    auto rs = database.OpenRecordset(kByName);
    rs->AddNew();
    rs->Fields("CariKod") = QString("X");
    rs->CancelUpdate();
    rs->Edit();
    rs->Fields("Unvan") = QString("Değişti");
    // While an edit is open, reading a field gives its pending value, not the stored one.
    EXPECT_EQ(rs->value("Unvan"), QVariant("Değişti"));
    // Moving off the row drops the edit without an error. Coming back shows Ahmet, and the count
    // of five below shows that the cancelled AddNew left no row either.
    rs->MoveNext();
    rs->MovePrevious();
    EXPECT_EQ(rs->value("Unvan"), QVariant("Ahmet"));
    EXPECT_EQ(DbTestFolder::scalar(cari, "SELECT count(*) FROM CariKartlar"), QVariant(qlonglong(5)));
    // No edit is open any more, so both assigning a field and calling Update must throw.
    EXPECT_THROW(rs->Fields("Unvan") = QString("x"), DatabaseError);
    EXPECT_THROW(rs->Update(), DatabaseError);
}

// Deleting C2 at position 2 leaves a gap between C5 and C4, and moves count from that gap. Move(2)
// passes C4 and lands on C3, Move(-1) lands on C5, and Move(3) runs past C3 to the end. FindNext
// must test C4 too, not skip it as if it were the current row. Position 2 afterwards means C4,
// because the remaining rows close up.
TEST_F(RecordsetEdit, DeleteMarksTheRowUntilTheNextMove)
{
    struct Case
    {
        const char *name;
        void (*move)(db::Recordset &);
        QString expected; // "" = EOF
    };
    const Case cases[] = {
        {"next", [](db::Recordset &r) { r.MoveNext(); }, "C4"},
        {"previous", [](db::Recordset &r) { r.MovePrevious(); }, "C5"},
        {"first", [](db::Recordset &r) { r.MoveFirst(); }, "C1"},
        {"last", [](db::Recordset &r) { r.MoveLast(); }, "C3"},
        {"move 2", [](db::Recordset &r) { r.Move(2); }, "C3"},
        {"move -1", [](db::Recordset &r) { r.Move(-1); }, "C5"},
        {"move past the end", [](db::Recordset &r) { r.Move(3); }, ""},
        {"find next", [](db::Recordset &r) { r.FindNext("CariKod<>'C1'"); }, "C4"},
        {"absolute position 2", [](db::Recordset &r) { r.SetAbsolutePosition(2); }, "C4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds all five rows, since the previous case deleted C2. Inserting in the order of
        // kCustomers is enough because the select sorts by name; the balance is left out as no
        // case looks at it.
        database.Execute("Delete * From CariKartlar");
        for (const QString &row : kCustomers) {
            const QStringList parts = row.split('|');
            database.Execute("Insert Into CariKartlar (CariKod, Unvan) Values (?, ?)", {parts[0], parts[1]});
        }
        auto rs = database.OpenRecordset(kByName);
        rs->SetAbsolutePosition(2);
        rs->Delete();
        // The count drops at once, although the position stays on the deleted row until a move.
        EXPECT_EQ(rs->RecordCount(), 4);
        EXPECT_EQ(rs->AbsolutePosition(), 2);
        // A plain EXPECT_THROW would accept any DatabaseError; catching it here lets the test
        // insist on RecordDeleted.
        try {
            rs->value(0);
            ADD_FAILURE() << "a deleted row was read";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.code(), DatabaseError::Code::RecordDeleted);
        }
        EXPECT_THROW(rs->Edit(), DatabaseError);
        c.move(*rs);
        if (c.expected.isEmpty())
            EXPECT_TRUE(rs->Eof());
        else
            EXPECT_EQ(rs->value(0).toString(), c.expected);
        EXPECT_EQ(rs->RecordCount(), 4);
        EXPECT_EQ(stored("count(*)", "C2"), QVariant(qlonglong(0)));
    }
}

TEST_F(RecordsetEdit, DeletingTheOnlyRowLeavesAnEmptyRecordsetAfterTheMove)
{
    auto rs = database.OpenRecordset("Select * From CariKartlar Where CariKod='C4'");
    rs->Delete();
    // The count is already zero while the deleted row is still the current one. Bof and Eof are
    // checked only after the move, when nothing is left to stand on.
    EXPECT_EQ(rs->RecordCount(), 0);
    rs->MoveNext();
    EXPECT_TRUE(rs->Bof());
    EXPECT_TRUE(rs->Eof());
}

TEST_F(RecordsetEdit, AFailedFindLeavesNoRowToEditOrDelete)
{
    struct Case
    {
        const char *name;
        void (*write)(db::Recordset &);
        QString check;   // column read back from C2
        QVariant before; // its value before the write
    };
    // Each write runs twice, first after the failed find, where it must throw, and then after a
    // successful one. The value written therefore has to differ from the one before: 0 against 20,
    // or a count of 0 against 1.
    const Case cases[] = {
        {"edit",
         [](db::Recordset &r) {
             r.Edit();
             r.Fields("Bakiye") = 0.0;
             r.Update();
         },
         "Bakiye", 20.0},
        {"delete", [](db::Recordset &r) { r.Delete(); }, "count(*)", qlonglong(1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto rs = database.OpenRecordset(kByName);
        ASSERT_TRUE(rs->FindFirst("CariKod='C2'"));
        // The look-up of another code fails: C2 stays current and readable, but is not the row asked for.
        EXPECT_FALSE(rs->FindFirst("CariKod='C9'"));
        EXPECT_EQ(rs->value("CariKod"), QVariant("C2"));
        try {
            c.write(*rs);
            ADD_FAILURE() << "wrote to the row a failed find left current";
        } catch (const DatabaseError &e) {
            // The code is NoCurrentRecord even though C2 can still be read: a failed find
            // withdraws the row for writing only.
            EXPECT_EQ(e.code(), DatabaseError::Code::NoCurrentRecord);
        }
        EXPECT_EQ(stored(c.check, "C2"), c.before);

        // "Not found, so add it" still works.
        rs->AddNew();
        rs->Fields("CariKod") = QString("C9");
        rs->Update();
        EXPECT_EQ(stored("count(*)", "C9"), QVariant(qlonglong(1)));

        // A row reached on purpose can be written again.
        ASSERT_TRUE(rs->FindFirst("CariKod='C2'"));
        c.write(*rs);
        EXPECT_NE(stored(c.check, "C2"), c.before);
        // Puts the file back for the next case. C2 is removed first because the edit case leaves
        // it in place with balance 0, while the delete case has already taken it away.
        database.Execute("Delete * From CariKartlar Where CariKod In ('C2', 'C9')");
        database.Execute("Insert Into CariKartlar (CariKod, Unvan, Bakiye) Values ('C2', 'Çiğdem', 20)");
    }
}

TEST_F(RecordsetEdit, WritingARowDeletedMeanwhileIsAnError)
{
    struct Case
    {
        const char *name;
        void (*write)(db::Recordset &);
    };
    // The edit is opened before either write runs. The delete case cancels it first, so that
    // Delete is tested by itself and not as a call made during an edit.
    const Case cases[] = {
        {"update after edit",
         [](db::Recordset &r) {
             r.Fields("Bakiye") = 1.0;
             r.Update();
         }},
        {"delete",
         [](db::Recordset &r) {
             r.CancelUpdate();
             r.Delete();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto rs = database.OpenRecordset(kByName);
        ASSERT_TRUE(rs->FindFirst("CariKod='C4'"));
        rs->Edit();
        // Goes past the recordset, which still has C4 as its current row with an edit open.
        database.Execute("Delete * From CariKartlar Where CariKod='C4'");
        try {
            c.write(*rs);
            ADD_FAILURE() << "the write went nowhere without a word";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.code(), DatabaseError::Code::RecordDeleted);
        }
        // Four rows left means the failed write neither brought C4 back nor removed another row.
        EXPECT_EQ(DbTestFolder::scalar(cari, "SELECT count(*) FROM CariKartlar"), QVariant(qlonglong(4)));
        database.Execute("Insert Into CariKartlar (CariKod, Unvan, Bakiye) Values ('C4', 'Mehmet', 40)");
    }
}

TEST_F(RecordsetEdit, ARowDeletedElsewhereNeverShowsTheRowThatTakesItsId)
{
    auto rs = database.OpenRecordset("Select * From CariKartlar Where Bakiye > 25 Order By Unvan"); // C5 C4 C3
    ASSERT_EQ(rs->value("CariKod"), QVariant("C5"));
    rs->Edit();
    // This pending value is the trap: an Update that went by rowid alone would put 55 into the
    // newcomer's balance, which is checked to be 0 further down.
    rs->Fields("Bakiye") = 55.0;
    // C5 is the last row of the table, so the next insert is given its rowid.
    database.Execute("Delete * From CariKartlar Where CariKod='C5'");
    database.Execute("Insert Into CariKartlar (CariKod, Unvan, Bakiye) Values ('new', 'Stranger', 0)");
    // Without the reused rowid the rest of the test would prove nothing, so this stops it early.
    ASSERT_EQ(stored("rowid", "new"), QVariant(qlonglong(5)));

    // Update comes first because it needs the edit opened above. The others then try to read, edit
    // and delete through the same stale position, and each must report the row as deleted.
    const std::function<void()> uses[] = {
        [&] { rs->Update(); },
        [&] { rs->value("CariKod"); },
        [&] { rs->Edit(); },
        [&] { rs->Delete(); },
    };
    for (const auto &use : uses) {
        try {
            use();
            ADD_FAILURE() << "the newcomer was used in place of the deleted row";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.code(), DatabaseError::Code::RecordDeleted);
        }
    }
    // Reading by row and column gives an invalid value for a deleted row, where reading the
    // current row throws.
    EXPECT_EQ(rs->valueAt(0, 0), QVariant());
    EXPECT_EQ(stored("Bakiye", "new"), QVariant(0.0));
    EXPECT_EQ(stored("count(*)", "new"), QVariant(qlonglong(1)));
    rs->MoveNext();
    EXPECT_EQ(rs->value("CariKod"), QVariant("C4"));

    // A row this recordset appends itself under a reused rowid is its own.
    database.Execute("Delete * From CariKartlar Where CariKod='new'");
    // The new row is given rowid 5 again, the one the list already holds as deleted. It must be
    // readable by bookmark and turn up once at the end of the walk, with C5's old place still
    // skipped. It is listed although its default balance of 0 does not meet the select's
    // condition, which is not applied to appended rows until a requery.
    rs->AddNew();
    rs->Fields("CariKod") = QString("mine");
    rs->Update();
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(rs->value("CariKod"), QVariant("mine"));
    QStringList walked;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        walked << rs->value("CariKod").toString();
    EXPECT_EQ(walked.join(','), "C4,C3,mine");
}

// Under the write lock, each list opened knows how far the file's log of deleted rows went when it opened, and
// takes no delete made before its open (by this program, inside the same transaction) for one made after it.
TEST_F(RecordsetEdit, ListsOpenedAfterADeleteUnderTheWriteLockReadTheRowThatTookItsId)
{
    // No time has to pass between checks for outside changes, so the commit made further down is
    // noticed at the next read.
    database.connection()->setExternalCheckInterval(0);
    // Both lists are declared outside the block so that they outlive the transaction. One is
    // opened before the delete and the other after it, so they start from different points in the
    // log.
    std::unique_ptr<db::Recordset> before;
    std::unique_ptr<db::Recordset> after;
    {
        db::Transaction transaction(database, db::Transaction::Mode::Immediate);
        before = database.OpenRecordset(kByName);
        database.Execute("Delete * From CariKartlar Where CariKod='C5'"); // the last row
        database.Execute("Insert Into CariKartlar (CariKod, Unvan, Bakiye) Values ('new', 'Yeni', 0)");
        after = database.OpenRecordset("Select * From CariKartlar Where CariKod='new'");
        transaction.commit();
    }
    ASSERT_EQ(stored("rowid", "new"), QVariant(qlonglong(5)));
    // Another program's commit has the lists read the log again.
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Unvan='Ahmet Can' WHERE CariKod='C1'");
    // If the list counted the earlier delete of rowid 5 against itself, it would take its own row
    // for a deleted one, and this read and the edit after it would throw.
    EXPECT_EQ(after->value("CariKod"), QVariant("new"));
    after->Edit();
    after->Fields("Bakiye") = 5.0;
    after->Update();
    EXPECT_EQ(stored("Bakiye", "new"), QVariant(5.0));
}

// A walk reads each row for its edit and checks it still meets its select in one statement: a row changed
// meanwhile so that it no longer does is left without an edit; one that does is edited from what the file holds.
TEST_F(RecordsetEdit, EditWhereEditsOnlyARowThatStillMeetsTheCondition)
{
    auto rs = database.OpenRecordset("Select * From CariKartlar Where Bakiye > 25 Order By Unvan"); // C5 C4 C3
    // Both changes come after the list was read. C5 falls to 5 and fails the condition, while C4
    // gets a new name but still passes with 40.
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Bakiye=5 WHERE CariKod='C5'");
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Unvan='Mehmet Can' WHERE CariKod='C4'");
    const QString condition = QStringLiteral("Bakiye > ? AND Unvan <> ?");
    const QVariantList values{25, QStringLiteral("Ayşe")};

    EXPECT_FALSE(rs->EditWhere(condition, values));
    // A refused row must leave no edit open, so the loop can simply move on.
    EXPECT_EQ(rs->EditMode(), db::EditState::None);
    rs->MoveNext();
    ASSERT_TRUE(rs->EditWhere(condition, values));
    // The new name shows that the edit began from the file's row and not from the list's earlier
    // reading.
    EXPECT_EQ(rs->value("Unvan"), QVariant("Mehmet Can"));
    rs->Fields("Bakiye") = 45.0;
    rs->Update();
    EXPECT_EQ(stored("Bakiye", "C4"), QVariant(45.0));
    // The parameters in their order, ahead of the row's own.
    rs->MoveNext();
    // C3 has balance 30 and passes the first test, so only the name decides: excluding Zeynep
    // refuses the row, excluding Ayşe accepts it.
    EXPECT_FALSE(rs->EditWhere(condition, {25, QStringLiteral("Zeynep")}));
    EXPECT_TRUE(rs->EditWhere(condition, values));
}

TEST_F(RecordsetEdit, AnEditedRowThatNoLongerMatchesStaysUntilRequery)
{
    auto rs = database.OpenRecordset("Select * From CariKartlar Where Bakiye > 25 Order By Unvan");
    ASSERT_EQ(rs->RecordCount(), 3); // C5 C4 C3
    rs->Edit();
    rs->Fields("Bakiye") = 1.0;
    rs->Update();
    // After an Update that follows Edit, LastModified is the edited row itself, which is still
    // current.
    EXPECT_EQ(rs->LastModified(), rs->Bookmark());
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->value("CariKod"), QVariant("C5"));
    EXPECT_EQ(rs->value("Bakiye"), QVariant(1.0));
    // Only now is the condition applied again: C5 with balance 1 drops out, two rows remain, and
    // C4 is the first of them.
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->value("CariKod"), QVariant("C4"));
}

TEST_F(RecordsetEdit, AssignmentsConvertToTheDeclaredType)
{
    struct Case
    {
        const char *field;
        QVariant value;
        QVariant storedValue;
        const char *storedType;
    };
    // Text is read with Turkish separators, so "1.234,5" becomes 1234.5, and a number put into a
    // text field is written with a comma. Halves going into an integer field round to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4. Booleans are stored as -1 or 0, and a nonzero number
    // such as 5 becomes -1. Dates are stored as text with the time included.
    const Case cases[] = {
        {"Bakiye", QString("1.234,5"), 1234.5, "real"},
        {"Bakiye", qlonglong(7), 7.0, "real"},
        {"Bakiye", QVariant(), QVariant(), "null"},
        {"Adet", QString("2,5"), qlonglong(2), "integer"},
        {"Adet", 3.5, qlonglong(4), "integer"},
        {"HesKullan", true, qlonglong(-1), "integer"},
        {"HesKullan", QString("False"), qlonglong(0), "integer"},
        {"HesKullan", 5, qlonglong(-1), "integer"},
        {"HesKullan", QString("Doğru"), qlonglong(-1), "integer"}, // what CBool takes, in any letter case
        {"HesKullan", QString("YANLIŞ"), qlonglong(0), "integer"},
        {"Tarih", QString("14.12.2026"), QString("2026-12-14 00:00:00"), "text"},
        {"Tarih", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), QString("2026-01-02 03:04:05"), "text"},
        {"Unvan", 12.5, QString("12,5"), "text"},
    };
    auto rs = database.OpenRecordset("CariKartlar"); // C3 first
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.value.toString().toStdString());
        // The recordset never moves, so all cases write to C3 one after another, each over what
        // the last one left in that field.
        rs->Edit();
        rs->Fields(c.field) = c.value;
        rs->Update();
        // The type is checked apart from the value because QVariant compares numbers across types:
        // 7 stored as an integer would equal the expected 7.0.
        EXPECT_EQ(storedType(c.field, "C3"), QVariant(QString(c.storedType)));
        EXPECT_EQ(stored(c.field, "C3"), c.storedValue);
    }
}

TEST_F(RecordsetEdit, AValueThatDoesNotConvertIsAnErrorAndWritesNothing)
{
    struct Case
    {
        const char *field;
        QString text;
    };
    const Case cases[] = {
        {"Bakiye", "abc"}, {"Bakiye", ""}, {"Adet", "x1"}, {"HesKullan", "belki"}, {"Tarih", "31.31.2026"},
    };
    auto rs = database.OpenRecordset("CariKartlar");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.text.toStdString());
        rs->Edit();
        // A good assignment made before the bad one. If the failure or the cancel wrote anything,
        // C3's name would have changed.
        rs->Fields("Unvan") = QString("Yeni ad");
        EXPECT_THROW(rs->Fields(c.field) = c.text, vb::ConversionError);
        rs->CancelUpdate();
        EXPECT_EQ(stored("Unvan", "C3"), QVariant("Zeynep"));
        // SQLite can keep unconverted text in a numeric column, so the storage class must still be
        // real, and the date, never set, still null.
        EXPECT_EQ(storedType("Bakiye", "C3"), QVariant("real"));
        EXPECT_EQ(storedType("Tarih", "C3"), QVariant("null"));
    }
    // A failed assignment leaves the edit open with what converted; Update writes only that.
    rs->Edit();
    EXPECT_THROW(rs->Fields("Bakiye") = QString("on beş"), vb::ConversionError);
    rs->Update();
    EXPECT_EQ(stored("Bakiye", "C3"), QVariant(30.0));
}

} // namespace

// A find per row of a loop requeries with new values and keeps the fields it had: the row it then writes must be
// the one found, and a value read after the write the one written.
TEST_F(RecordsetEdit, ARequeryWithNewValuesWritesTheRowItFound)
{
    // Opened on C2, which the loop never asks for. If Edit or Update kept using the row of the
    // first query, C2 would receive the 99 instead, and the last check would find it changed from
    // 20.
    auto rs = database.OpenRecordset("Select * From CariKartlar Where CariKod=?", {QStringLiteral("C2")});
    ASSERT_EQ(rs->RecordCount(), 1);
    for (const char *code : {"C4", "C1"}) {
        rs->Requery({QString::fromLatin1(code)});
        ASSERT_EQ(rs->RecordCount(), 1);
        rs->Edit();
        rs->setValue(QStringLiteral("Bakiye"), 99.0);
        rs->Update();
        EXPECT_EQ(rs->value(QStringLiteral("CariKod")), QVariant(QString::fromLatin1(code)));
        EXPECT_EQ(rs->value(QStringLiteral("Bakiye")), QVariant(99.0));
    }
    // A value that matches nothing leaves an empty recordset without an error.
    rs->Requery({QStringLiteral("nobody")});
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(stored("Bakiye", "C4"), QVariant(99.0));
    EXPECT_EQ(stored("Bakiye", "C1"), QVariant(99.0));
    EXPECT_EQ(stored("Bakiye", "C2"), QVariant(20.0));
}

TEST_F(RecordsetEdit, EachWriteOfALoopStoresTheFieldsAssignedToItsRow)
{
    // Rows written one after another with changing sets of fields, the same set coming back, a field assigned
    // twice, and none at all: each write stores what its own row was given and leaves the rest as it was. Inside
    // the transaction the edits are read under its write lock, outside it they are checked against the file.
    struct Case
    {
        const char *code;
        QStringList assigned; // "Field=value", in the order assigned
        const char *unvan;    // expected afterwards
        const char *gurup;
    };
    // The order is part of the test. C1 comes back with nothing assigned and must keep "Bir" from
    // its first turn, and of C5's two names the later one wins. Neighbouring rows get different
    // sets of fields, so a field carried over from the previous write would show: C4 must not
    // inherit "Bayi" from C3.
    const Case cases[] = {
        {"C1", {"Unvan=Bir"}, "Bir", "Müşteri"},
        {"C2", {"Gurup=Toptan"}, "Çiğdem", "Toptan"},
        {"C3", {"Unvan=Üç", "Gurup=Bayi"}, "Üç", "Bayi"},
        {"C4", {"Unvan=Dört"}, "Dört", "Müşteri"},
        {"C5", {"Unvan=Beş", "Unvan=Beşinci"}, "Beşinci", "Müşteri"},
        {"C1", {}, "Bir", "Müşteri"},
        {"N1", {"CariKod=N1", "Unvan=Yeni"}, "Yeni", "Müşteri"},
        {"N2", {"CariKod=N2", "Gurup=Bayi"}, "", "Bayi"},
        {"N3", {"CariKod=N3", "Unvan=Üçüncü"}, "Üçüncü", "Müşteri"},
    };
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside");
        // Each pass gets a file of its own; otherwise the second would find the values and the N
        // rows of the first and could pass without writing.
        DbTestFolder folder;
        db::Database file(folder.createCari(kCustomers));
        auto rs = file.OpenRecordset(QStringLiteral("CariKartlar"));
        // Declared after the recordset and the database, so it is destroyed before them if a
        // failed assertion leaves the test early.
        std::optional<db::Transaction> transaction;
        if (inTransaction)
            transaction.emplace(file, db::Transaction::Mode::Immediate);
        for (const Case &c : cases) {
            // Codes beginning with N are not in the file yet and are appended; the others must be
            // found before they are edited.
            if (QString(c.code).startsWith('N')) {
                rs->AddNew();
            } else {
                ASSERT_TRUE(rs->FindFirst(QStringLiteral("CariKod='%1'").arg(c.code)));
                rs->Edit();
            }
            for (const QString &assignment : c.assigned)
                rs->Fields(assignment.section('=', 0, 0)) = assignment.section('=', 1);
            rs->Update();
        }
        // The checks below read by file path, so the writes have to be committed before they can
        // be seen there.
        if (transaction)
            transaction->commit();
        // Runs after all the writes, so it also catches a later write that spoiled an earlier row.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.code);
            const auto row = [&](const char *column) {
                return DbTestFolder::scalar(file.path(), QStringLiteral("SELECT %1 FROM CariKartlar WHERE CariKod='%2'")
                                                             .arg(QLatin1String(column), QLatin1String(c.code)));
            };
            EXPECT_EQ(row("Unvan"), QVariant(QString::fromUtf8(c.unvan)));
            EXPECT_EQ(row("Gurup"), QVariant(QString::fromUtf8(c.gurup)));
        }
    }
}
