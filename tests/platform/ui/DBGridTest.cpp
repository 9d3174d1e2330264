/*
 * Tests the grid against real database files, through the chain of table, DataControl, Recordset
 * and DBGrid. The fixture writes 30 known rows, binds a shown grid and then records the signals of
 * control and grid in one list, so that tests can check their order. Moves are made from both
 * ends: by the recordset, which the grid must follow, and by mouse, key or code on the grid, which
 * must move the recordset. Other tests cover repainting, column settings, editing, heading events
 * and twips. Two tests without the fixture cover a control destroyed before its grid and a table
 * of 200000 rows.
 */
#include "platform/ui/DBGrid.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/Twips.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Builds the table with the raw engine, so that the grid is tested over files the database layer did not write.
void runSql(const QString &file, const std::string &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the database is closed before the
    // assertion, so that a failed statement does not leave the file open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

const char *const kCreate = "CREATE TABLE Kart (Kod TEXT, Ad TEXT, Fiyat REAL, Adet INTEGER, Aktif BOOLEAN, "
                            "Tarih DATETIME);";

// Rows K00..K(n-1): Ad "Ürün i", Fiyat i * 1.5, Adet i, Aktif alternating, one date each.
std::string insertRows(int count)
{
    // The recursion starts at 0 and stops once i reaches count - 1, so 5 gives rows 0 to 4. It
    // yields row 0 even for a count below 1. Up to 100 rows the codes have equal length, so
    // ordering by Kod is ordering by i, and tests can use the row number as the expected position.
    return "BEGIN;"
           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
           + std::to_string(count - 1)
           + ") INSERT INTO Kart SELECT printf('K%02d', i), 'Ürün ' || i, i * 1.5, i, CASE i % 2 WHEN 0 THEN -1 "
             "ELSE 0 END, '2026-01-01 00:00:00' FROM n;"
             "COMMIT;";
}

class DBGridFixture : public ::testing::Test
{
protected:
    // More rows than fit in the 300 pixel high grid, so moves to the far rows have to scroll.
    static constexpr int kRows = 30;
    TempHome home;
    QString file = home.file("Kart.mdb");
    db::DataControl control;
    // Declared after the control, so it is destroyed first.
    ui::DBGrid grid;
    std::vector<std::string> events;

    void SetUp() override
    {
        runSql(file, kCreate + insertRows(kRows));
        control.setDatabaseName(file);
        control.setRecordSource("Select * From Kart Order By Kod");
        control.Refresh();
        grid.resize(400, 300);
        grid.setDataSource(&control);
        grid.show();
        QApplication::processEvents();
        // Connected only after the grid is filled and shown, so that the list starts empty and
        // holds just what a test causes.
        QObject::connect(&control, &db::DataControl::reposition, [this] { events.push_back("reposition"); });
        QObject::connect(&grid, &ui::DBGrid::rowColChange, [this] { events.push_back("rowColChange"); });
        QObject::connect(&grid, &ui::DBGrid::click, [this] { events.push_back("click"); });
    }

    db::Recordset &recordset() { return *control.Recordset(); }

    void sendMouse(QEvent::Type type, const QPoint &viewportPos)
    {
        // Qt's buttons argument is the state after the event, so a release of the left button
        // reports none held.
        QMouseEvent event(type, viewportPos, grid.viewport()->mapToGlobal(viewportPos), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }

    void sendKey(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&grid, &event);
    }

    // The range is half open: with first row 10 and 8 visible rows, rows 10 to 17 count as shown.
    bool rowShown(int row) const { return row >= grid.FirstRow() && row < grid.FirstRow() + grid.VisibleRows(); }
};

TEST_F(DBGridFixture, FollowsTheMovesOfTheRecordset)
{
    const struct
    {
        const char *name;
        std::function<void(db::Recordset &)> move;
        int row; // the grid's current row afterwards, -1 for none
    } moves[] = {
        // clang-format off
        {"next", [](db::Recordset &r) { r.MoveNext(); }, 1},
        {"last", [](db::Recordset &r) { r.MoveLast(); }, kRows - 1},
        {"find", [](db::Recordset &r) { r.FindFirst("Kod='K05'"); }, 5},
        {"past the end", [](db::Recordset &r) { r.MoveLast(); r.MoveNext(); }, -1},
        {"first", [](db::Recordset &r) { r.MoveFirst(); }, 0},
        {"before the start", [](db::Recordset &r) { r.MovePrevious(); }, -1},
        {"absolute position", [](db::Recordset &r) { r.SetAbsolutePosition(17); }, 17},
        // clang-format on
    };
    EXPECT_EQ(grid.absoluteRow(), 0);
    // The steps run on one recordset, each starting where the one before ended. "Before the start"
    // relies on this: it is a single MovePrevious from the first row.
    for (const auto &step : moves) {
        SCOPED_TRACE(step.name);
        step.move(recordset());
        EXPECT_EQ(grid.absoluteRow(), step.row);
        if (step.row >= 0) {
            EXPECT_TRUE(grid.selectionModel()->isRowSelected(step.row, {}));
            EXPECT_TRUE(rowShown(step.row)) << "first " << grid.FirstRow() << " visible " << grid.VisibleRows();
            // Row() counts from the first visible row, absoluteRow() from the start of the list:
            // row 17 with first row 10 gives 7.
            EXPECT_EQ(grid.Row(), step.row - grid.FirstRow());
        } else {
            EXPECT_FALSE(grid.selectionModel()->hasSelection());
        }
    }
}

// What the screen shows after each move, near or a page and more away, is the grid as it paints itself afresh.
TEST_F(DBGridFixture, TheScreenShowsEachPageTheRecordsetMovesTo)
{
    grid.setMarqueeStyle(4);
    const auto shown = [this] {
        QApplication::processEvents();
        // The window is grabbed by its id, so the grid's corner is translated to window
        // coordinates.
        const QPoint at = grid.mapTo(grid.window(), QPoint(0, 0));
        return grid.screen()
            ->grabWindow(grid.window()->winId(), at.x(), at.y(), grid.width(), grid.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto fresh = [this] { return grid.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // Some platforms cannot grab the screen and return a null image, with which the comparisons
    // below would mean nothing.
    ASSERT_FALSE(shown().isNull());
    const struct
    {
        const char *name;
        std::function<void(db::Recordset &)> move;
    } moves[] = {
        // clang-format off
        {"next", [](db::Recordset &r) { r.MoveNext(); }},
        {"last", [](db::Recordset &r) { r.MoveLast(); }},
        {"previous", [](db::Recordset &r) { r.MovePrevious(); }},
        {"first", [](db::Recordset &r) { r.MoveFirst(); }},
        {"two jumps before a paint", [](db::Recordset &r) { r.SetAbsolutePosition(kRows - 3); r.SetAbsolutePosition(kRows / 2); }},
        {"to the end and back before a paint", [](db::Recordset &r) { r.MoveLast(); r.SetAbsolutePosition(kRows / 2 + 1); }},
        {"find", [](db::Recordset &r) { r.FindFirst("Kod='K02'"); }},
        // clang-format on
    };
    // The steps with two moves run no events in between, so the grid has to combine both scrolls
    // into one correct picture: row 27 and then 15, or the last row and then 16.
    for (const auto &step : moves) {
        SCOPED_TRACE(step.name);
        step.move(recordset());
        // The screen is read before fresh() renders the grid, so the comparison uses what the move
        // itself left there.
        const QImage screen = shown();
        EXPECT_TRUE(screen == fresh());
        EXPECT_TRUE(rowShown(grid.absoluteRow()));
    }
    // Painting must not stay switched off on the viewport once the moves are over.
    EXPECT_TRUE(grid.viewport()->updatesEnabled());
}

// A list moved to its end and back with nothing in between (a refresh, a count) stands where it stood: only the rows
// whose marking changed are painted again, not the page.
TEST_F(DBGridFixture, AMoveToTheEndAndBackRepaintsOnlyTheRowsMarked)
{
    recordset().SetAbsolutePosition(3);
    // The paints of this first move are finished before the filter is installed, so they do not
    // count.
    QApplication::processEvents();
    const int first = grid.FirstRow();
    QRegion painted;
    struct Watch : QObject
    {
        QRegion &painted;
        explicit Watch(QRegion &region) : painted(region) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Collects the regions of all paint events and lets them through, so the viewport
            // still paints normally.
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } watch(painted);
    grid.viewport()->installEventFilter(&watch);
    recordset().MoveLast();
    recordset().MoveFirst();
    QApplication::processEvents();
    EXPECT_EQ(grid.FirstRow(), first);
    EXPECT_EQ(grid.absoluteRow(), 0);
    // The marking goes from row 3 to row 0. The rectangle around both spans rows 0 to 3, which is
    // exactly four row heights.
    EXPECT_LE(painted.boundingRect().height(), grid.rowHeight(0) * 4) << "the page was painted again";
    // No events run between this move and the check, so FirstRow() and VisibleRows() must already
    // answer for the new position.
    recordset().MoveLast();
    EXPECT_TRUE(rowShown(kRows - 1)) << "a position read right after a move is where the move left the list";
}

// Windows set their columns again at every change of a list; a setting given as it stands repaints nothing, a
// changed one repaints its column.
TEST_F(DBGridFixture, AColumnSettingGivenAsItStandsRepaintsNothing)
{
    const struct
    {
        const char *name;
        std::function<void(ui::DBGridColumn &)> set; // given twice
    } settings[] = {
        // clang-format off
        {"caption", [](ui::DBGridColumn &c) { c.setCaption("Adı  "); }},
        {"alignment", [](ui::DBGridColumn &c) { c.setAlignment(1); }},
        {"heading alignment", [](ui::DBGridColumn &c) { c.setHeadAlignment(2); }},
        {"number format", [](ui::DBGridColumn &c) { c.setNumberFormat("#,##0.00"); }},
        {"field", [](ui::DBGridColumn &c) { c.setDataField("Ad"); }},
        // clang-format on
    };
    for (const auto &setting : settings) {
        SCOPED_TRACE(setting.name);
        ui::DBGridColumn column = grid.Columns(0);
        int changes = 0;
        const QMetaObject::Connection data = QObject::connect(grid.model(), &QAbstractItemModel::dataChanged,
                                                              [&changes] { ++changes; });
        const QMetaObject::Connection heading = QObject::connect(grid.model(), &QAbstractItemModel::headerDataChanged,
                                                                 [&changes] { ++changes; });
        // The first call has to announce a change, which proves that the value differs from the
        // current one. Only then does the silence of the second call mean anything.
        setting.set(column);
        EXPECT_GT(changes, 0);
        changes = 0;
        setting.set(column);
        EXPECT_EQ(changes, 0);
        // The lambdas hold a reference to a counter local to this round, so they must be
        // disconnected before it ends.
        QObject::disconnect(data);
        QObject::disconnect(heading);
    }
}

// The deleted current row leaves at the next move; the view must not move the recordset by itself meanwhile,
// or a second row goes with it.
TEST_F(DBGridFixture, ADeletedRowLeavesAloneAndTheNextRowIsCurrent)
{
    for (const int wanted : {0, 4, -1}) { // -1: the last row
        SCOPED_TRACE(wanted);
        // Each round deletes a row, so the count is read anew: 30, then 29, then 28.
        const int before = recordset().RecordCount();
        const int at = wanted < 0 ? before - 1 : wanted;
        recordset().SetAbsolutePosition(at);
        // Read before the deletion, while the following row can still be found by its position.
        // The text stays empty when the last row is deleted, as nothing follows it.
        const QString next = at + 1 < before ? recordset().valueAt(at + 1, 0).toString() : QString();
        events.clear();
        recordset().Delete();
        // The usual sequence after a deletion: step on, and if that passes the end, go back to the
        // last row. The next row must be current afterwards, not the one after it.
        recordset().MoveNext();
        if (recordset().Eof())
            recordset().MoveLast();
        EXPECT_EQ(recordset().RecordCount(), before - 1);
        EXPECT_EQ(grid.model()->rowCount(), before - 1);
        EXPECT_EQ(grid.absoluteRow(), recordset().AbsolutePosition());
        if (!next.isEmpty()) {
            EXPECT_EQ(recordset().value(0).toString(), next);
        }
        EXPECT_NE(std::find(events.begin(), events.end(), "rowColChange"), events.end());
    }
}

TEST_F(DBGridFixture, APickedRowMovesTheRecordsetBeforeTheRowChangeIsHeard)
{
    // The press is heard after the row change it caused, so a swipe handler's start row survives the reset that
    // row-change handlers make.
    QObject::connect(&grid, &ui::DBGrid::mouseDown, [this] { events.push_back("mouseDown"); });
    const QRect cell = grid.visualRect(grid.model()->index(3, 1));
    sendMouse(QEvent::MouseButtonPress, cell.center());
    sendMouse(QEvent::MouseButtonRelease, cell.center());
    EXPECT_EQ(recordset().value("Kod").toString(), "K03");
    // The order matters here: the recordset has moved before rowColChange is heard, so a handler
    // reading it finds the new row.
    EXPECT_EQ(events, (std::vector<std::string>{"reposition", "rowColChange", "mouseDown", "click"}));

    // Keys move the record the same way; a row picked in code too.
    events.clear();
    sendKey(Qt::Key_Down);
    EXPECT_EQ(recordset().value("Kod").toString(), "K04");
    // setRow() takes a row counted from the first visible one, like Row(), so adding 2 goes two
    // rows down, from K04 to K06.
    grid.setRow(grid.Row() + 2);
    EXPECT_EQ(recordset().value("Kod").toString(), "K06");
    EXPECT_EQ(events, (std::vector<std::string>{"reposition", "rowColChange", "reposition", "rowColChange"}));

    // A swipe across rows does not drag the record along.
    events.clear();
    const QPoint start = grid.visualRect(grid.model()->index(1, 0)).center();
    const QPoint end = grid.visualRect(grid.model()->index(5, 0)).center();
    sendMouse(QEvent::MouseButtonPress, start);
    sendMouse(QEvent::MouseMove, end);
    sendMouse(QEvent::MouseButtonRelease, end);
    // The press on row 1 moves the record; the drag to row 5 and the release there do not.
    EXPECT_EQ(recordset().value("Kod").toString(), "K01");
    EXPECT_EQ(std::count(events.begin(), events.end(), "reposition"), 1);

    // No range of rows is ever marked: a Shift press or Ctrl+A leaves the one current row.
    QMouseEvent shifted(QEvent::MouseButtonPress, end, grid.viewport()->mapToGlobal(end), Qt::LeftButton,
                        Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(grid.viewport(), &shifted);
    sendMouse(QEvent::MouseButtonRelease, end);
    QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QApplication::sendEvent(&grid, &all);
    EXPECT_LE(grid.selectionModel()->selectedRows().size(), 1);
}

TEST_F(DBGridFixture, PointerPositionsAndRowsAreInTwipsFromTheTopOfTheGrid)
{
    std::vector<QPointF> downs;
    QObject::connect(&grid, &ui::DBGrid::mouseDown, [&](int button, int shift, QPointF pos) {
        EXPECT_EQ(button, 1);
        EXPECT_EQ(shift, 0);
        downs.push_back(pos);
    });
    const int header = grid.viewport()->y();
    // Here twips() turns twips into pixels and toTwips() turns pixels into twips. The next
    // assertions check that the grid's RowHeight() matches Qt's pixel height.
    const int rowHeight = ui::twips(int(grid.RowHeight()));
    ASSERT_GT(header, 0);
    ASSERT_EQ(rowHeight, grid.rowHeight(0));
    // Three pixels into the third row, in viewport coordinates. The grid reports positions from
    // its own top, so the heading's height is added: with a heading and rows of 30 pixels, 63
    // becomes 93.
    sendMouse(QEvent::MouseButtonPress, QPoint(10, 2 * rowHeight + 3));
    sendMouse(QEvent::MouseButtonRelease, QPoint(10, 2 * rowHeight + 3));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_DOUBLE_EQ(downs[0].y(), ui::toTwips(double(header + 2 * rowHeight + 3)));
    EXPECT_EQ(grid.rowContaining(downs[0].y()), 2);
    // A position inside the heading belongs to no row.
    EXPECT_EQ(grid.rowContaining(ui::toTwips(double(header / 2))), -1);

    // Rows are counted from the first visible row.
    grid.setFirstRow(10);
    EXPECT_EQ(grid.FirstRow(), 10);
    EXPECT_EQ(grid.rowContaining(downs[0].y()), 2);
    // Scrolling leaves the current row alone. The press made row 2 current, so with first row 10
    // it is reported as -8, above the visible part.
    EXPECT_EQ(grid.Row(), 2 - 10);

    // Columns scroll the same way: LeftCol is the first one shown, colContaining counts from the grid's left.
    for (int column = 0; column < grid.columnCount(); ++column)
        grid.Columns(column).setWidth(3000);
    grid.setLeftCol(3);
    EXPECT_EQ(grid.LeftCol(), 3);
    EXPECT_EQ(grid.colContaining(ui::toTwips(double(grid.viewport()->x() + 10))), 3);
    grid.setLeftCol(0);
    EXPECT_EQ(grid.LeftCol(), 0);
}

TEST_F(DBGridFixture, KeyHandlersCanSwallowAKey)
{
    std::vector<int> pressed;
    QObject::connect(&grid, &ui::DBGrid::keyDown, [](int &keyCode, int) {
        if (keyCode == 40) // down
            keyCode = 0;
    });
    QObject::connect(&grid, &ui::DBGrid::keyPress, [&](int &keyAscii) { pressed.push_back(keyAscii); });
    sendKey(Qt::Key_Down);
    EXPECT_EQ(recordset().value("Kod").toString(), "K00");
    const struct
    {
        int key;
        const char *text;
    } typed[] = {{Qt::Key_K, "K"}, {Qt::Key_0, "0"}, {Qt::Key_5, "5"}, {0x15E, "ş"}, {Qt::Key_Return, "\r"}};
    // K, 0, 5 would lead to the row K05 if the view's own keyboard search were active. The codes
    // are single-byte values: ş arrives as 254, its place in the Turkish Windows code page, not as
    // its Unicode number.
    for (const auto &t : typed) {
        QKeyEvent event(QEvent::KeyPress, t.key, Qt::NoModifier, QString::fromUtf8(t.text));
        QApplication::sendEvent(&grid, &event);
    }
    EXPECT_EQ(pressed, (std::vector<int>{75, 48, 53, 254, 13}));
    EXPECT_EQ(recordset().value("Kod").toString(), "K00") << "typing must not search the rows";

    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    } codes[] = {{Qt::Key_A, {}, 65},        {Qt::Key_7, {}, 55},      {Qt::Key_7, Qt::KeypadModifier, 103},
                 {Qt::Key_F5, {}, 116},      {Qt::Key_Return, {}, 13}, {Qt::Key_Escape, {}, 27},
                 {Qt::Key_PageDown, {}, 34}, {Qt::Key_Delete, {}, 46}, {0x11E, {}, 219}};
    // Letters and digits keep their ASCII codes, but a digit from the keypad has a code of its
    // own: 7 is 55 on the main keys and 96 + 7 = 103 on the keypad. Ğ, 0x11E in Qt, maps to 219.
    for (const auto &c : codes)
        EXPECT_EQ(ui::DBGrid::keyCodeOf(c.key, c.modifiers), c.code) << c.key;
}

TEST_F(DBGridFixture, DesignedColumnsShowTheirFieldsAndKeepTheirSettingsAcrossARefresh)
{
    // "fiyat" differs in case from the table's Fiyat and must still find it, while the caption
    // keeps the spelling given. The table has no field "Yok".
    grid.setColumnFields({"Ad", "fiyat", "Adet", "Yok"});
    ASSERT_EQ(grid.columnCount(), 4);
    recordset().SetAbsolutePosition(3);
    EXPECT_EQ(grid.Columns(0).Text(), "Ürün 3");
    EXPECT_EQ(grid.Columns(1).Caption(), "fiyat");
    EXPECT_EQ(grid.Columns(3).Text(), "") << "a field the recordset lacks shows nothing";
    EXPECT_THROW(grid.Columns(4), std::out_of_range);

    grid.Columns(1).setCaption("1.Fiyat");
    grid.Columns(1).setNumberFormat("#,##0.00");
    grid.Columns(1).setWidth(1000);
    grid.Columns(2).setVisible(false);
    grid.Columns(2).setWidth(900);
    grid.Columns(0).setAlignment(1);
    // Row 3 holds 3 * 1.5 = 4.5. The format affects only the text, shown with a decimal comma;
    // Value() stays the plain number.
    EXPECT_EQ(grid.Columns(1).Text(), "4,50");
    EXPECT_EQ(grid.Columns(1).Value().toDouble(), 4.5);

    // The new source has the same fields but starts at row 20, so settings must survive while the
    // contents change: the price shown below is 20 * 1.5 = 30.
    control.setRecordSource("Select * From Kart Where Adet >= 20 Order By Kod");
    control.Refresh();
    const struct
    {
        int column;
        const char *caption;
        double width;
        bool visible;
        int alignment;
    } kept[] = {{0, "Ad", -1, true, 1}, {1, "1.Fiyat", 1000, true, 3}, {2, "Adet", 900, false, 3}};
    // A width of -1 means that no width was set for that column, so none is compared.
    for (const auto &k : kept) {
        SCOPED_TRACE(k.column);
        const ui::DBGridColumn column = grid.Columns(k.column);
        EXPECT_EQ(column.Caption(), k.caption);
        if (k.width >= 0) {
            // 1000 twips need not be a whole number of pixels, so the width set has to be
            // remembered rather than computed back from the pixel width.
            EXPECT_EQ(column.Width(), k.width) << "twips survive the trip through pixels";
        }
        EXPECT_EQ(column.Visible(), k.visible);
        EXPECT_EQ(grid.isColumnHidden(k.column), !k.visible);
        EXPECT_EQ(column.Alignment(), k.alignment);
    }
    EXPECT_EQ(grid.columnWidth(1), ui::twips(1000));
    EXPECT_EQ(grid.absoluteRow(), 0);
    EXPECT_EQ(grid.Columns(0).Text(), "Ürün 20");
    EXPECT_EQ(grid.Columns(1).Text(), "30,00");
    grid.Columns(2).setVisible(true);
    EXPECT_EQ(grid.columnWidth(2), ui::twips(900)) << "a width set while hidden applies when shown";
}

TEST_F(DBGridFixture, AutomaticColumnsFollowTheFields)
{
    // No columns were designed, so the grid makes one for each of the table's six fields.
    ASSERT_EQ(grid.columnCount(), 6);
    const QAbstractItemModel *model = grid.model();
    const auto alignment = [model](int column) {
        return Qt::Alignment(model->index(0, column).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(1), Qt::AlignLeft) << "text";
    EXPECT_EQ(alignment(2), Qt::AlignRight) << "number";
    grid.Columns(1).setCaption("Ürün Adı");

    control.Refresh();
    EXPECT_EQ(grid.Columns(1).Caption(), "Ürün Adı") << "the same fields keep their columns";

    // With other fields the columns are built anew, so the caption set on column 1 must not pass
    // to Fiyat, which now stands there.
    control.setRecordSource("Select Kod, Fiyat From Kart");
    control.Refresh();
    ASSERT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.Columns(1).DataField(), "Fiyat");
    EXPECT_EQ(grid.Columns(1).Caption(), "Fiyat");
}

TEST_F(DBGridFixture, CellsAreEditedInPlaceOnlyWhenUpdatesAreAllowed)
{
    QAbstractItemModel *model = grid.model();
    const QModelIndex price = model->index(2, 2);
    EXPECT_FALSE(grid.AllowUpdate());
    EXPECT_FALSE(model->flags(price) & Qt::ItemIsEditable);
    // setData() is called directly here, so the model itself must refuse and not rely on the flags
    // alone.
    EXPECT_FALSE(model->setData(price, 9.0));

    grid.setAllowUpdate(true);
    EXPECT_TRUE(model->setData(price, 9.25));
    // Editing a cell first makes its row the current record: the recordset was on row 0 and is now
    // on row 2.
    EXPECT_EQ(recordset().AbsolutePosition(), 2);
    EXPECT_EQ(recordset().value("Fiyat").toDouble(), 9.25);
    EXPECT_FALSE(model->setData(price, QString("dokuz"))) << "text that is no number is refused";
    EXPECT_EQ(model->index(2, 2).data(Qt::EditRole).toDouble(), 9.25);
    // The refused text must not leave an edit open on the recordset.
    EXPECT_EQ(recordset().EditMode(), db::Recordset::EditState::None);
}

TEST_F(DBGridFixture, HeadingTapsAndColumnDragsAreReported)
{
    std::vector<int> clicked;
    std::vector<int> resized;
    QObject::connect(&grid, &ui::DBGrid::headClick, [&](int column) { clicked.push_back(column); });
    QObject::connect(&grid, &ui::DBGrid::colResize, [&](int column) { resized.push_back(column); });
    QHeaderView *header = grid.horizontalHeader();
    const auto send = [header](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, header->viewport()->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &event);
    };
    const int y = header->height() / 2;

    // The middle of the heading is far from the borders, where a press would start a resize
    // instead of a click.
    const QPoint middle(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, y);
    send(QEvent::MouseButtonPress, middle, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, middle, Qt::NoButton);
    EXPECT_EQ(clicked, std::vector<int>{2});

    // A drag of the border between columns 1 and 2 resizes column 1, reported once when the finger lifts.
    grid.Columns(1).setWidth(1500);
    EXPECT_TRUE(resized.empty()) << "widths set by code are no user resize";
    // The last pixel of column 1 is close enough to the border for the header to take the press as
    // the start of a resize.
    const QPoint border(header->sectionViewportPosition(1) + header->sectionSize(1) - 1, y);
    send(QEvent::MouseButtonPress, border, Qt::LeftButton);
    send(QEvent::MouseMove, border + QPoint(20, 0), Qt::LeftButton);
    // Both moves are measured from the pressed point, so the column grows by 40 pixels in all, not
    // 60. Having two of them shows that colResize is not sent for each move.
    send(QEvent::MouseMove, border + QPoint(40, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, border + QPoint(40, 0), Qt::NoButton);
    EXPECT_EQ(resized, std::vector<int>{1});
    EXPECT_EQ(grid.Columns(1).Width(), 1500 + 40 * ui::kTwipsPerPixel);

    // A heading may be aligned apart from its column; -1 aligns it like the column again.
    grid.Columns(1).setAlignment(1);
    const auto headAlignment = [this] {
        return grid.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>()
               & Qt::AlignHorizontal_Mask;
    };
    // Alignment 1 is right, and a heading without an alignment of its own takes it over. The value
    // 2 set below centres the heading only.
    EXPECT_EQ(headAlignment(), Qt::AlignRight);
    grid.Columns(1).setHeadAlignment(2);
    EXPECT_EQ(headAlignment(), Qt::AlignHCenter);
    grid.Columns(1).setHeadAlignment(-1);
    EXPECT_EQ(headAlignment(), Qt::AlignRight);
}

TEST_F(DBGridFixture, RowsGrowWithTheFontForAFinger)
{
    const double before = grid.RowHeight();
    // A row has to leave at least 10 pixels beyond the height of the text.
    EXPECT_GE(ui::twips(int(before)), grid.fontMetrics().height() + 10);
    QFont font = grid.font();
    // Doubling works only for a font sized in points, since pointSizeF() is -1 for one sized in
    // pixels.
    font.setPointSizeF(font.pointSizeF() * 2);
    grid.setFont(font);
    EXPECT_GT(grid.RowHeight(), before);
    EXPECT_EQ(grid.rowHeight(0), ui::twips(int(grid.RowHeight())));
}

TEST(DBGridSource, AGridOutlivesItsDataControl)
{
    TempHome home;
    const QString file = home.file("Kart.mdb");
    runSql(file, kCreate + insertRows(5));
    ui::DBGrid grid;
    {
        // The control lives only in this block, so it is destroyed while the grid is still bound
        // and shown.
        db::DataControl control;
        control.setDatabaseName(file);
        control.setRecordSource("Kart");
        control.Refresh();
        grid.setDataSource(&control);
        grid.show();
        QApplication::processEvents();
        EXPECT_EQ(grid.model()->rowCount(), 5);
    }
    EXPECT_EQ(grid.DataSource(), nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    // repaint() paints at once, so the grid has to draw itself without a source here.
    grid.viewport()->repaint();
    QApplication::processEvents();
}

TEST(DBGridLarge, BindsToALargeTableWithoutReadingItsRows)
{
    constexpr int kRows = 200000;
    TempHome home;
    const QString file = home.file("Buyuk.mdb");
    runSql(file, kCreate + insertRows(kRows));
    db::DataControl control;
    control.setDatabaseName(file);
    control.setRecordSource("Kart");
    control.Refresh();

    // Started after the control's Refresh(), so only the work of creating, binding and showing the
    // grid is measured.
    QElapsedTimer timer;
    timer.start();
    ui::DBGrid grid;
    grid.resize(600, 400);
    grid.setDataSource(&control);
    grid.show();
    QApplication::processEvents();
    const qint64 bindMs = timer.elapsed();
    EXPECT_LT(bindMs, 1000) << "binding must not read the rows";

    EXPECT_EQ(grid.model()->rowCount(), kRows);
    control.Recordset()->MoveLast();
    EXPECT_EQ(grid.absoluteRow(), kRows - 1);
    // Column 3 is Adet, which equals the row number, so its value proves that the grid reads the
    // last row and not merely reports its position.
    EXPECT_EQ(grid.Columns(3).Value().toLongLong(), kRows - 1);
    // The timer was not restarted, so this limit covers the binding and the move to the last row
    // together.
    EXPECT_LT(timer.elapsed(), 3000);
}

} // namespace
