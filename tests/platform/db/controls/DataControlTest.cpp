/*
 * Drives a data control the way a form would: name a file, set a select, call Refresh, then work
 * on the recordset it hands out. The fixture counts reposition signals, so a test can compare the
 * counter before and after a step. A wrong file or select shows up at Refresh, not when it is set.
 * The model tests put a DataControlModel on the same control and check that rows, resets and the
 * current row follow the recordset, and that a row chosen in the model moves the recordset in
 * turn.
 */
#include "platform/db/controls/DataControl.h"

#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/controls/DataControlModel.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// The rows go in as Zeynep, Ahmet, Çiğdem, so the title order Ahmet, Çiğdem, Zeynep cannot come
// from the order of insertion. control is declared after data and is thus destroyed before the
// test folder.
class DataControlFixture : public ::testing::Test
{
protected:
    DbTestFolder data;
    QString cari = data.createCari({"C3|Zeynep|30", "C1|Ahmet|10", "C2|Çiğdem|20"});
    db::DataControl control;
    int repositions = 0;

    void SetUp() override
    {
        QObject::connect(&control, &db::DataControl::reposition, [this] { ++repositions; });
        control.setDatabaseName("C:\\TabletData\\Cari.Mdb");
        control.setConnect("Surum 4;");
        control.setRecordSource("Select * From CariKartlar Order By Unvan");
    }
};

// The steps build on one another, so their order matters: from C1 to C2, to C3, past the end and
// back to C2. Going past the last row counts as a change of the current record. Updating the
// current row, a find without a match and Delete leave the counter as it is.
TEST_F(DataControlFixture, RepositionFollowsEveryChangeOfTheCurrentRecord)
{
    struct Step
    {
        const char *name;
        std::function<void(db::Recordset &)> action;
        int raised; // repositions the step raises
    };
    const Step steps[] = {
        {"move next", [](db::Recordset &r) { r.MoveNext(); }, 1},
        {"move last", [](db::Recordset &r) { r.MoveLast(); }, 1},
        {"move past the end", [](db::Recordset &r) { r.MoveNext(); }, 1},
        {"find", [](db::Recordset &r) { r.FindFirst("CariKod='C2'"); }, 1},
        {"edit and update",
         [](db::Recordset &r) {
             r.Edit();
             r.Fields("Bakiye") = 5.0;
             r.Update();
         },
         0},
        {"failed find", [](db::Recordset &r) { r.FindFirst("CariKod='C9'"); }, 0},
        {"add new", [](db::Recordset &r) { r.AddNew(); }, 1},
        {"update of the new row",
         [](db::Recordset &r) {
             r.Fields("CariKod") = QString("C4");
             r.Update();
         },
         1},
        {"bookmark", [](db::Recordset &r) { r.SetBookmark(r.LastModified()); }, 1},
        {"delete", [](db::Recordset &r) { r.Delete(); }, 0},
        {"requery", [](db::Recordset &r) { r.Requery(); }, 1},
    };
    control.Refresh();
    EXPECT_EQ(repositions, 1);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const int before = repositions;
        step.action(*control.Recordset());
        EXPECT_EQ(repositions - before, step.raised);
    }
    control.Refresh();
    EXPECT_EQ(control.Recordset()->value("CariKod"), QVariant("C1"));
}

// The find makes C3 current and raises reposition; the handler then narrows the control to that
// card and refreshes it before FindFirst has returned. FindFirst must still report its match, and
// the control holds the one-row list afterwards.
TEST_F(DataControlFixture, AHandlerMayRefreshItsOwnControl)
{
    control.Refresh();
    bool refreshing = false;
    QObject::connect(&control, &db::DataControl::reposition, [&] {
        // The Refresh below raises reposition itself and would enter this handler again; the flag
        // stops that.
        if (refreshing)
            return;
        refreshing = true;
        control.setRecordSource("Select * From CariKartlar Where CariKod='" + control.Recordset()->value(0).toString()
                                + "'");
        control.Refresh();
        refreshing = false;
    });
    EXPECT_TRUE(control.Recordset()->FindFirst("CariKod='C3'"));
    EXPECT_EQ(control.Recordset()->RecordCount(), 1);
    EXPECT_EQ(control.Recordset()->value("Unvan"), QVariant("Zeynep"));
}

// The bad sources are an unknown table, an unknown column and a missing file. The good Refresh
// comes first so that there is an old recordset, which the first failure must drop rather than
// leave in place under the new record source.
TEST_F(DataControlFixture, AFailedRefreshThrowsAndLeavesNoRecordset)
{
    control.Refresh();
    const std::pair<QString, QString> bad[] = {
        {"C:\\TabletData\\Cari.Mdb", "Select * From Yok"},
        {"C:\\TabletData\\Cari.Mdb", "Select Yok From CariKartlar"},
        {"C:\\TabletData\\Yok.mdb", "CariKartlar"},
    };
    for (const auto &[file, source] : bad) {
        SCOPED_TRACE(source.toStdString());
        control.setDatabaseName(file);
        control.setRecordSource(source);
        EXPECT_THROW(control.Refresh(), std::runtime_error);
        EXPECT_FALSE(control.hasRecordset());
        EXPECT_THROW(control.Recordset(), db::DatabaseError);
    }
    EXPECT_EQ(control.Connect(), "Surum 4;");
}

// Views read cells in whatever order they paint, so data() must fetch a row without moving the
// recordset. Sorted descending, model row r holds number 999 - r: row 0 is K0999, row 500 is Ad
// 499, and row 998 is K0001 with 1 * 1000.25.
TEST_F(DataControlFixture, ModelReadsRowsWithoutMovingTheCurrentRecord)
{
    QString script = "BEGIN; DELETE FROM CariKartlar;";
    for (int i = 0; i < 1000; ++i)
        script += QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Bakiye) VALUES ('K%1', 'Ad %2', %3);")
                      .arg(i, 4, 10, QLatin1Char('0'))
                      .arg(i)
                      .arg(i * 1000.25);
    DbTestFolder::exec(cari, script + "COMMIT;");
    control.setRecordSource("Select CariKod, Unvan, Bakiye From CariKartlar Order By CariKod Desc");
    db::DataControlModel model(&control);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    EXPECT_EQ(model.rowCount(), 0);
    control.Refresh();
    EXPECT_GE(resets, 1);
    ASSERT_EQ(model.rowCount(), 1000);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), QVariant("Unvan"));
    model.setColumnCaption(1, " Ünvan");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), QVariant(" Ünvan"));

    const int before = repositions;
    EXPECT_EQ(model.data(model.index(0, 0)), QVariant("K0999"));
    EXPECT_EQ(model.data(model.index(999, 0)), QVariant("K0000"));
    EXPECT_EQ(model.data(model.index(500, 1)), QVariant("Ad 499"));
    // EditRole gives the number itself, while the display role gives text: the pattern is written
    // with comma and point, the result 1.000,25 with Turkish separators.
    EXPECT_EQ(model.data(model.index(998, 2), Qt::EditRole), QVariant(1000.25));
    model.setColumnFormat(2, "#,##0.00");
    EXPECT_EQ(model.data(model.index(998, 2)), QVariant("1.000,25"));
    EXPECT_EQ(repositions, before);
    EXPECT_EQ(control.Recordset()->AbsolutePosition(), 0);
    EXPECT_EQ(model.currentRow(), 0);

    int followed = -1;
    QObject::connect(&model, &db::DataControlModel::currentRowChanged, [&](int row) { followed = row; });
    // Row 42 is number 999 - 42 = 957. The move goes through the recordset, so the control raises
    // one reposition as well; the MoveLast below covers the way from recordset to model.
    model.setCurrentRow(42);
    EXPECT_EQ(control.Recordset()->value("CariKod"), QVariant("K0957"));
    EXPECT_EQ(repositions, before + 1);
    EXPECT_EQ(followed, 42);
    control.Recordset()->MoveLast();
    EXPECT_EQ(followed, 999);
}

// An added row goes to the end of the open list and not to its place in the title order, so C9
// becomes row 3. A deleted row stays in the model as an empty line, and the next move takes it
// out.
TEST_F(DataControlFixture, ModelFollowsRowsAddedAndDeleted)
{
    db::DataControlModel model(&control);
    control.Refresh(); // Ahmet Çiğdem Zeynep
    int inserted = 0, removed = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    const std::shared_ptr<db::Recordset> rs = control.Recordset();
    rs->AddNew();
    rs->Fields("CariKod") = QString("C9");
    rs->Update();
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, 0)), QVariant("C9"));

    rs->SetAbsolutePosition(1);
    rs->Delete();
    EXPECT_EQ(model.data(model.index(1, 0)), QVariant(QString()));
    // Row 2 is Zeynep when the call is made. Taking out the deleted row 1 moves Zeynep up to row 1
    // and brings the count from 4 to 3.
    model.setCurrentRow(2); // the row after the deleted one, as the grid still shows it
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(rs->value("CariKod"), QVariant("C3"));
    EXPECT_EQ(model.currentRow(), 1);
}

// A model reset makes a Qt view drop its selection, so one is due only when the file, the select
// or a bound value has changed, while reposition comes with each Refresh. The cases run in order
// on the same file: the balances go from 10 to 11 to 12, and the added row with 4 is there until
// Bakiye>5 leaves it out.
TEST_F(DataControlFixture, ARefreshTellsTheViewsOfANewListOnlyWhenTheListOrTheFileChanged)
{
    db::DataControlModel model(&control);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    control.Refresh();
    struct Case
    {
        const char *name;
        std::function<void()> change;
        bool reset;
        int rows;
        const char *firstBalance; // of the first row by title
    };
    // The last case requeries the open recordset with 5, which brings rows back, while the control
    // still holds 20. Refresh must return to the control's own value and its empty list, although
    // the record source was not set again.
    const Case cases[] = {
        {"nothing changed", [] {}, false, 3, "10"},
        {"another program changes a value", [&] { DbTestFolder::exec(cari, "UPDATE CariKartlar SET Bakiye=11"); }, true,
         3, "11"},
        {"nothing changed again", [] {}, false, 3, "11"},
        {"this program changes a value",
         [] { db::Database("C:\\TabletData\\Cari.Mdb").Execute("Update CariKartlar Set Bakiye=12"); }, true, 3, "12"},
        {"another program adds a row",
         [&] { DbTestFolder::exec(cari, "INSERT INTO CariKartlar (CariKod, Unvan, Bakiye) VALUES ('C4', 'Veli', 4)"); },
         true, 4, "12"},
        {"another select",
         [&] { control.setRecordSource("Select * From CariKartlar Where Bakiye>? Order By Unvan", {5}); }, true, 3,
         "12"},
        {"the same select set again",
         [&] { control.setRecordSource("Select * From CariKartlar Where Bakiye>? Order By Unvan", {5}); }, false, 3,
         "12"},
        {"another value",
         [&] { control.setRecordSource("Select * From CariKartlar Where Bakiye>? Order By Unvan", {20}); }, true, 0,
         nullptr},
        {"the list requeried with another value", [&] { control.Recordset()->Requery({5}); }, true, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Read after the change, because a change such as Requery may raise signals of its own;
        // those of Refresh alone are compared.
        const int resetsBefore = resets;
        const int repositionsBefore = repositions;
        control.Refresh();
        EXPECT_EQ(resets > resetsBefore, c.reset);
        EXPECT_EQ(repositions, repositionsBefore + 1);
        ASSERT_EQ(model.rowCount(), c.rows);
        if (c.firstBalance) {
            EXPECT_EQ(model.data(model.index(0, 2)), QVariant(c.firstBalance));
        }
    }
}

} // namespace

// Ç* finds Çiğdem. The second value is compared as a whole with CariKod and matches no card;
// pasted into the text between quotes, it would make the condition true for all three rows.
TEST_F(DataControlFixture, ValuesBoundToASelectHoldUntilTheRecordSourceIsSetAgain)
{
    // A keyset (one table) and a snapshot (a computed field) both bind; a quote in the value is only a character.
    for (const char *fields : {"*", "Unvan, Bakiye * 2 As Twice"}) {
        SCOPED_TRACE(fields);
        control.setRecordSource(
            QStringLiteral("Select %1 From CariKartlar Where Unvan Like ? Or CariKod=? Order By Unvan")
                .arg(QLatin1String(fields)),
            {QStringLiteral("Ç*"), QStringLiteral("C3' Or 1=1 --")});
        control.Refresh();
        EXPECT_EQ(control.Recordset()->RecordCount(), 1);
        EXPECT_EQ(control.Recordset()->value("Unvan"), QVariant("Çiğdem"));
        control.Recordset()->Requery();
        EXPECT_EQ(control.Recordset()->RecordCount(), 1);
    }
    // Bound patterns with and without plain letters first, and one of several matches, then a value after them.
    const std::tuple<const char *, int, int> patterns[] = {{"çİĞ*", 0, 1}, {"*DEM", 0, 1}, {"?i*", 0, 1}, {"*", 0, 3},
                                                           {"*", 25, 1},   {"a*", 0, 1},   {"a*", 25, 0}};
    // The value after the pattern must stay with its own placeholder. çİĞ* matches Çiğdem because
    // İ is the capital of i in Turkish; * with 25 leaves Zeynep's 30, and a* with 25 leaves
    // nothing because Ahmet has 10.
    for (const auto &[pattern, least, count] : patterns) {
        SCOPED_TRACE(pattern);
        control.setRecordSource(QStringLiteral("Select * From CariKartlar Where Unvan Like ? And Bakiye>=?"),
                                {QString::fromUtf8(pattern), least});
        control.Refresh();
        EXPECT_EQ(control.Recordset()->RecordCount(), count);
    }
    // Setting a source without values drops the ones bound before.
    control.setRecordSource(QStringLiteral("Select * From CariKartlar"));
    EXPECT_TRUE(control.parameters().isEmpty());
    control.Refresh();
    EXPECT_EQ(control.Recordset()->RecordCount(), 3);
}
