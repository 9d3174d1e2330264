/*
 * Drives the list grids of the main window through their column layout files, column resizing,
 * finger gestures and focus changes, and checks the widths, files and current records that result.
 * The tests share one fixture: it starts the window, reads and writes layout files in the data
 * folder, and turns a press, move and release on a visible row into mouse events. Layout tests
 * write or remove a file before the layout is loaded, because activation is what applies it.
 * Gesture tests insert their rows before the window is shown and then compare record positions,
 * which count from 0.
 */
#include "shell/GridBehaviour.h"

#include "ActivatedFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "shell/GridLayouts.h"
#include "shell/Label.h"
#include "shell/LongPressExit.h"
#include "shell/TextBox.h"
#include "support/HostileNeighbours.h"
#include "window/Form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <vector>

using window::Form1;

namespace {

class GridWindow : public ActivatedFixture
{
public:
    QString file(const QString &name) const { return dataFolder() + QLatin1Char('/') + name; }

    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same to the caller; tests that care about the difference check existence separately.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Replaces the whole content. A failed open ends only this helper and marks the test as
    // failed; the calling test runs on.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    Form1 &shown()
    {
        // The events are processed after show() so that the window is laid out before a test
        // measures a grid or aims at a row.
        Form1 &window = start();
        window.show();
        QApplication::processEvents();
        return window;
    }

    // Customers "Kart 00".. in code order C00.., after a first start has made the databases.
    void addCustomers(int count)
    {
        // The number is padded to two digits so that text order equals numeric order up to 99: 7
        // becomes C07 and sorts before C10. The tables must exist already, hence a start before
        // the call.
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows << QStringLiteral("('C%1', 'Kart %1', 'Müşteri')").arg(i, 2, 10, QLatin1Char('0'));
        sql(file(QStringLiteral("Cari.mdb")),
            QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ") + rows.join(u','));
    }

    static int rowPixels(const ui::DBGrid &grid) { return grid.verticalHeader()->defaultSectionSize(); }

    // A finger on a visible row of the grid (pressed, moved there, lifted).
    static void pointer(ui::DBGrid &grid, QEvent::Type type, int visibleRow)
    {
        // Aims at the middle of the row, so a pixel of rounding cannot hit its neighbour: with
        // rows 20 pixels high, visible row 5 gives y = 5 * 20 + 10 = 110. The row counts from the
        // top of the view, not from the first record.
        const QPoint at(10, visibleRow * rowPixels(grid) + rowPixels(grid) / 2);
        // Qt reports the buttons still down after the event, so a release carries none, while a
        // press and a move carry the left one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // A move is caused by no button, so its button argument is NoButton even though the left
        // one is held.
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        // Goes to the viewport, the widget on which a scroll area receives its mouse events.
        // sendEvent returns after the handlers have run, so the results can be checked at once.
        QApplication::sendEvent(grid.viewport(), &event);
    }

    // Equal rows make a tap: press and release with no move between them. Otherwise a single move
    // jumps straight to the target row.
    static void swipe(ui::DBGrid &grid, int fromRow, int toRow)
    {
        pointer(grid, QEvent::MouseButtonPress, fromRow);
        if (toRow != fromRow)
            pointer(grid, QEvent::MouseMove, toRow);
        pointer(grid, QEvent::MouseButtonRelease, toRow);
    }

    static int position(const db::DataControl &control) { return control.Recordset()->AbsolutePosition(); }
};

// One line of a layout file: a width with an optional fraction after a point, a comma, then the
// visibility. "900.5,#TRUE#" matches; "900,5,#TRUE#" does not, so a decimal comma from the locale
// would be caught.
const QRegularExpression kLine(QStringLiteral(R"(^\d+(\.\d+)?,#(TRUE|FALSE)#$)"));

} // namespace

TEST_F(GridWindow, WithoutAFileEveryGridGetsTheDefaultLayoutWrittenAtOnce)
{
    Form1 &window = start();
    for (ui::DBGrid *grid : {window.CariGrid, window.StokGrid, window.HareketGrid, window.FatGrid, window.CariDBGrid}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        // The first activation wrote it; built again here, so that fonts set after it do not blur the widths.
        const QString path = file(grid->objectName() + QStringLiteral(".dat"));
        // The assertion on remove() also proves that the activation had written the file; the load
        // that follows then finds none and has to build the default.
        ASSERT_TRUE(QFile::remove(path));
        shell::LoadGridLayout(window, *grid);
        const QByteArray content = read(path);
        ASSERT_TRUE(content.endsWith("\r\n"));
        // The closing line end is cut off first, otherwise the split would yield an empty extra
        // entry and the count would be one more than the columns.
        const QStringList lines = QString::fromLatin1(content.chopped(2)).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), grid->columnCount());
        double others = 0;
        for (int k = 0; k < grid->columnCount(); ++k) {
            EXPECT_TRUE(kLine.match(lines.at(k)).hasMatch()) << lines.at(k).toStdString();
            const ui::DBGridColumn column = grid->Columns(k);
            // The file holds whole twips while the grid keeps the exact width, so the column's
            // width is rounded before the comparison.
            EXPECT_EQ(lines.at(k).section(u',', 0, 0).toDouble(), std::round(column.Width()));
            EXPECT_EQ(column.Caption(), column.Caption().trimmed());
            if (k == 1)
                continue;
            // The default width is that of the heading with two blanks before it and one after,
            // although the caption itself is kept trimmed.
            const QString padded = QStringLiteral("  ") + column.Caption() + QStringLiteral(" ");
            EXPECT_EQ(column.Width(), shell::HeadingTextWidth(window, *grid, padded));
            // A hidden column gets a width too but takes no room, so it is left out of the sum.
            others += column.Visible() ? column.Width() : 0;
        }
        // Column 1 takes the rest of the grid; where the headings leave none, its heading's width.
        const double rest = ui::toTwips(double(grid->width())) - others;
        // With a grid of 6000 twips and 4500 taken by the other visible columns, column 1 gets
        // 1500; if they took 6000 or more, it would fall back to its heading's width.
        EXPECT_EQ(grid->Columns(1).Width(), rest > 0 ? rest : shell::HeadingWidth(window, *grid, 1));
    }
    EXPECT_EQ(read(file(QStringLiteral("CariGrid.dat"))).count("\r\n"), 5);
}

TEST_F(GridWindow, AGivenFileIsAppliedLineByLineAndLeftAsItWas)
{
    // The first start creates the data folder's files; the window is then closed so that each case
    // can put its own layout file in place before a new window is activated.
    start();
    closeForm();
    struct Case
    {
        const char *name;
        QByteArray content;
        // Widths (0 = left as designed) and visibility of columns 0..4 of the customer grid.
        double widths[5];
        bool visible[5];
    };
    // A line is taken whole or not at all: "nan,#FALSE#" must not hide its column, and
    // "1200,#MAYBE#" must not set a width. A refused line still uses up its column, and columns
    // without a line stay as designed. An empty file counts as present, so no default layout is
    // built from it.
    const Case cases[] = {
        {"three lines set three columns",
         "1500,#TRUE#\r\n2000,#FALSE#\r\n900.5,#TRUE#\r\n",
         {1500, 2000, 900.5, 0, 0},
         {true, false, true, true, true}},
        {"LF endings, blanks and lines past the columns",
         "1200 , #FALSE#\n1300,#TRUE#\n1,#TRUE#\n2,#TRUE#\n"
         "3,#TRUE#\n4,#TRUE#\n5,#FALSE#\n",
         {1200, 1300, 1, 2, 3},
         {false, true, true, true, true}},
        {"garbage lines leave their columns",
         "abc\r\n-5,#TRUE#\r\n99999999,#TRUE#\r\n1200,#MAYBE#\r\n"
         "nan,#FALSE#\r\n",
         {0, 0, 0, 0, 0},
         {true, true, true, true, true}},
        {"an empty file", "", {0, 0, 0, 0, 0}, {true, true, true, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("CariGrid.dat"));
        write(path, c.content);
        Form1 &window = newForm();
        ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
        double designed[5];
        // Taken between load and activation, the only moment when the new window shows its
        // designed widths, since activation applies the file.
        for (int k = 0; k < 5; ++k)
            designed[k] = window.CariGrid->Columns(k).Width();
        window.Form_Activate();
        for (int k = 0; k < 5; ++k) {
            const ui::DBGridColumn column = window.CariGrid->Columns(k);
            EXPECT_EQ(column.Width(), c.widths[k] > 0 ? c.widths[k] : designed[k]) << "column " << k;
            EXPECT_EQ(column.Visible(), c.visible[k]) << "column " << k;
        }
        EXPECT_EQ(window.CariGrid->horizontalScrollBar()->value(), 0);
        // Loading must not write back: even refused lines and LF endings stay byte for byte.
        EXPECT_EQ(read(path), c.content);
        closeForm();
    }
}

// A FIFO, a link or a folder under every grid's file (put there by anyone who can write the data folder, or the
// share in network mode): the start neither waits on the FIFO nor reads through the link; each grid keeps the
// columns it was designed with, as with a file that cannot be read, and what stands under the name is left there.
TEST_F(GridWindow, WhatIsNoLayoutFileUnderAGridsNameIsNeitherReadNorWaitedOn)
{
    start();
    closeForm();
    const QStringList names = {"CariGrid.dat", "StokGrid.dat", "HareketGrid.dat", "FatGrid.dat", "CariDBGrid.dat"};
    for (const support::Stranger &stranger : support::kStrangers) {
        SCOPED_TRACE(stranger.name);
        for (const QString &name : names) {
            // The previous round may have left a folder, which remove() cannot delete, or a FIFO
            // or link, which removeRecursively() is not meant for; both calls together clear the
            // name for the next kind.
            QDir(file(name)).removeRecursively();
            QFile::remove(file(name));
            QFile::remove(support::linkTarget(file(name)));
            support::plantStranger(stranger, file(name));
            // The link's target holds a valid layout that would shrink the first two columns to 1
            // twip and hide them, so reading through the link would show in the checks below.
            write(support::linkTarget(file(name)), "1,#FALSE#\r\n1,#FALSE#\r\n");
        }
        // Opening a FIFO for reading normally blocks until a writer appears. The time limit covers
        // load and activation and is generous, so a slow machine does not fail it.
        QElapsedTimer took;
        took.start();
        Form1 &window = newForm();
        ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
        std::vector<double> designed;
        for (int k = 0; k < window.CariDBGrid->columnCount(); ++k)
            designed.push_back(window.CariDBGrid->Columns(k).Width());
        window.Form_Activate();
        EXPECT_LT(took.elapsed(), 20000);
        for (int k = 0; k < window.CariDBGrid->columnCount(); ++k) {
            EXPECT_EQ(window.CariDBGrid->Columns(k).Width(), designed.at(k)) << "column " << k;
            EXPECT_TRUE(window.CariDBGrid->Columns(k).Visible()) << "column " << k;
        }
        for (const QString &name : names) {
            EXPECT_EQ(support::stateOf(file(name)), QByteArray("not a regular file")) << name.toStdString();
            // The unchanged target shows that nothing was written through the link either.
            EXPECT_EQ(read(support::linkTarget(file(name))), QByteArray("1,#FALSE#\r\n1,#FALSE#\r\n"));
        }
        closeForm();
    }
}

TEST_F(GridWindow, TheViewOfTheMainListPicksEveryGridsFile)
{
    Form1 &window = start();
    struct Case
    {
        bool turnover;
        bool stock;
        const char *file;
    };
    // The turnover box outranks the stock box: with both checked the file is still StokGridC.dat.
    const Case cases[] = {
        {false, false, "StokGrid.dat"},
        {true, false, "StokGridC.dat"},
        {false, true, "StokGridS.dat"},
        {true, true, "StokGridC.dat"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        window.CiroChk->setChecked(c.turnover);
        window.StokChk->setChecked(c.stock);
        // The name follows the data folder directly.
        EXPECT_EQ(shell::GridLayoutFile(window, *window.StokGrid), QStringLiteral("C:\\TabletData\\") + c.file);
        // An unusual width marks the file, so the check proves that the save went to the name of
        // the current view.
        window.StokGrid->Columns(0).setWidth(1111);
        shell::SaveGridLayout(window, *window.StokGrid, 0);
        EXPECT_TRUE(read(file(QString::fromLatin1(c.file))).startsWith("1111,#TRUE#\r\n"));
    }
    // A view's file, once written, is what that view loads.
    window.CiroChk->setChecked(true);
    // The width is changed without saving, so getting 1111 back can only come from the file that
    // the loop wrote for the turnover view.
    window.StokGrid->Columns(0).setWidth(2222);
    shell::LoadGridLayout(window, *window.StokGrid);
    EXPECT_EQ(window.StokGrid->Columns(0).Width(), 1111);
}

TEST_F(GridWindow, ResizingAColumnFitsTheMainColumnOrSizesItsGroupAndSaves)
{
    Form1 &window = start();
    // Stands for the user's drag: the column already has its new width when the signal is emitted,
    // and the connected handler then adjusts and saves the layout.
    const auto resized = [](ui::DBGrid &grid, int column, double width) {
        grid.Columns(column).setWidth(width);
        emit grid.colResize(column);
    };
    const auto gridWidth = [](const ui::DBGrid &grid) { return ui::toTwips(double(grid.width())); };

    // The product grid's four price columns take one width; a hidden one stays hidden.
    ui::DBGrid &products = *window.StokGrid;
    // Hidden beforehand to show that sizing the group changes widths only and does not bring a
    // column back.
    products.Columns(5).setVisible(false);
    resized(products, 4, 900);
    for (int k = 2; k <= 5; ++k)
        EXPECT_EQ(products.Columns(k).Width(), 900) << "column " << k;
    EXPECT_FALSE(products.Columns(5).Visible());
    EXPECT_TRUE(products.Columns(4).Visible());
    // Splitting at the line feed leaves the carriage return on each entry, which is why the
    // expected lines end in \r. Entry k belongs to column k.
    const QStringList lines = QString::fromLatin1(read(file(QStringLiteral("StokGrid.dat")))).split(u'\n');
    EXPECT_EQ(lines.at(3), QStringLiteral("900,#TRUE#\r"));
    EXPECT_EQ(lines.at(5), QStringLiteral("900,#FALSE#\r"));

    // The customer grid: its name column fills the grid less 300 twips; another column keeps the user's width.
    ui::DBGrid &customers = *window.CariGrid;
    resized(customers, 2, 1234);
    EXPECT_EQ(customers.Columns(2).Width(), 1234);
    // The 10 twips are only a trigger: resizing the main column makes the handler compute its
    // width afresh from what the others leave.
    resized(customers, 0, 10);
    double others = 0;
    for (int k = 1; k <= 4; ++k)
        others += customers.Columns(k).Visible() ? customers.Columns(k).Width() : 0;
    EXPECT_EQ(customers.Columns(0).Width(), gridWidth(customers) - others - 300);
    EXPECT_EQ(customers.LeftCol(), 0);
    // Columns that already fill the grid leave the name its heading's width.
    customers.Columns(3).setWidth(gridWidth(customers) * 2);
    // One other column is now twice as wide as the grid, so the remainder is negative and the
    // heading's width has to step in.
    resized(customers, 0, 10);
    EXPECT_EQ(customers.Columns(0).Width(), shell::HeadingWidth(window, customers, 0));
    EXPECT_GT(customers.Columns(0).Width(), 0);

    // The statement grid: columns 2 to 5 together; the scroll bar shows only while the columns are too wide.
    ui::DBGrid &statement = *window.CariDBGrid;
    // Four columns of a third each need 4/3 of the grid's width, which is too wide whatever the
    // other columns take, so the scroll bar must appear.
    resized(statement, 3, gridWidth(statement) / 3);
    for (int k = 2; k <= 5; ++k)
        EXPECT_EQ(statement.Columns(k).Width(), gridWidth(statement) / 3) << "column " << k;
    EXPECT_EQ(statement.ScrollBars(), 1);
    resized(statement, 3, 1000);
    resized(statement, 1, 10);
    // Here the group takes 4 * 1000 twips, and 35 more are held back. The columns then fit, so the
    // scroll bar goes away again.
    EXPECT_EQ(statement.Columns(1).Width(), gridWidth(statement) - statement.Columns(0).Width() - 4 * 1000 - 35);
    EXPECT_EQ(statement.ScrollBars(), 0);

    // The invoice grid fits its column 0 against all the others, less 240.
    ui::DBGrid &invoice = *window.FatGrid;
    resized(invoice, 0, 10);
    double rest = 0;
    for (int k = 1; k < invoice.columnCount(); ++k)
        rest += invoice.Columns(k).Visible() ? invoice.Columns(k).Width() : 0;
    EXPECT_EQ(invoice.Columns(0).Width(), gridWidth(invoice) - rest - 240);
}

TEST_F(GridWindow, HeadingsAreTrimmedAndCentredOverLeftAndRightAlignedColumns)
{
    Form1 &window = start();
    ui::DBGrid &grid = *window.CariGrid;
    const int alignments[] = {0, 1, 2, 3};
    for (int k = 0; k < 4; ++k) {
        grid.Columns(k).setAlignment(alignments[k]);
        grid.Columns(k).setCaption(QStringLiteral("   Başlık  "));
    }
    // Saving is the step that trims the captions and sets the heading alignment, so the checks
    // come after it.
    shell::SaveGridLayout(window, grid, 0);
    // Body alignments 0 and 1, left and right, give a centred heading (2); for 2 and 3 the heading
    // alignment is -1.
    const int expected[] = {2, 2, -1, -1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(grid.Columns(k).Caption(), QStringLiteral("Başlık"));
        EXPECT_EQ(grid.Columns(k).HeadAlignment(), expected[k]) << "alignment " << alignments[k];
    }
}

TEST_F(GridWindow, ASwipePagesTheListAndATapDoesNot)
{
    start();
    addCustomers(45);
    // The lambda is called on the spot and only builds the INSERT text for 30 journal lines,
    // enough for the swipes below to stay inside the list.
    sql(file(QStringLiteral("Tablet.mdb")), [] {
        QStringList rows;
        for (int i = 0; i < 30; ++i)
            rows << QStringLiteral("('%1', 'Ürün %1')").arg(i, 2, 10, QLatin1Char('0'));
        return QStringLiteral("INSERT INTO Datam (DigerId, StokAd) VALUES ") + rows.join(u',');
    }());
    Form1 &window = shown();
    ui::DBGrid &customers = *window.CariGrid;
    // Exactly 20 rows high, which fixes the page at 20 - 2 = 18 records for the customer cases.
    customers.resize(customers.width(), 20 * rowPixels(customers));
    ui::DBGrid &journal = *window.HareketGrid;
    const int lastCustomer = window.CariData->Recordset()->RecordCount() - 1;
    // Position 45 is the last of 46 records: the 45 added here and one that the list holds besides
    // them.
    ASSERT_EQ(lastCustomer, 45);

    struct Case
    {
        const char *name;
        ui::DBGrid *grid;
        db::DataControl *records;
        int firstShown; // the recordset position shown in the grid's top row before the gesture
        int from;
        int to;
        int expected; // the current record afterwards
    };
    // The press makes the touched row current, and the swipe moves on from there. First shown 20
    // and pressed row 8 give 28, and a page back gives 10. From 26 + 15 = 41 a page forward would
    // reach 59, so it stops at 45. The journal depends on the length of the swipe: from row 6 to
    // row 2 is 4 rows plus 3, so 6 becomes 13.
    const Case cases[] = {
        {"a swipe up pages 20 rows less two", &customers, window.CariData, 0, 5, 1, 5 + 18},
        {"a swipe down pages back", &customers, window.CariData, 20, 8, 12, 28 - 18},
        {"near the end the last record stays current", &customers, window.CariData, 26, 15, 3, lastCustomer},
        {"near the start the first record stays current", &customers, window.CariData, 0, 2, 9, 0},
        {"a tap on a new row stays a tap", &customers, window.CariData, 0, 7, 7, 7},
        {"the journal moves the rows swiped plus three", &journal, window.HareketData, 0, 6, 2, 6 + 7},
        {"and back", &journal, window.HareketData, 10, 6, 7, 16 - 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.records == window.HareketData) {
            // The lines of no customer in particular: the customer taps above re-pointed the list.
            window.HareketData->setRecordSource(QStringLiteral("Select * From Datam Order By DigerId"));
            window.HareketData->Refresh();
        }
        c.grid->setFirstRow(c.firstShown);
        // The expected positions hold only if the grid really scrolled to this row, so a refused
        // or limited scroll ends the test here.
        ASSERT_EQ(c.grid->FirstRow(), c.firstShown);
        swipe(*c.grid, c.from, c.to);
        EXPECT_EQ(position(*c.records), c.expected);
        if (c.from != c.to) { // a tap is the customer list's row change, which leaves its own mark
            EXPECT_EQ(window.BusyState, 0.0f);
        }
        EXPECT_EQ(c.grid->MarqueeStyle(), 3);
        EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    }

    // A grid of two rows or less does not page.
    customers.resize(customers.width(), 2 * rowPixels(customers));
    customers.setFirstRow(0);
    // Starting from record 0 shows that the press alone moved to record 1; the swipe adds nothing,
    // as two rows less two leave no page.
    window.CariData->Recordset()->MoveFirst();
    swipe(customers, 1, 0);
    EXPECT_EQ(position(*window.CariData), 1);

    // Nor does a list without records.
    window.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where DigerId='yok'"));
    window.HareketData->Refresh();
    swipe(journal, 6, 1);
    EXPECT_EQ(window.HareketData->Recordset()->RecordCount(), 0);
    EXPECT_EQ(window.BusyState, 0.0f);
}

TEST_F(GridWindow, TheProductGridPressEmptiesTheProductBoxAndItsReleaseRestoresTheExitCaption)
{
    start();
    QStringList rows;
    for (int i = 0; i < 40; ++i)
        rows << QStringLiteral("('S%1', 'Ürün %1', 1)").arg(i, 2, 10, QLatin1Char('0'));
    sql(file(QStringLiteral("Stok.mdb")),
        QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, Fiyat) VALUES ") + rows.join(u','));
    Form1 &window = shown();
    ui::DBGrid &products = *window.StokGrid;
    // Filled beforehand so that the emptying by the press can be seen.
    window.Text1.at(1)->setText(QStringLiteral("eski"));
    products.setFirstRow(0);
    const int last = window.StokData->Recordset()->RecordCount() - 1;

    pointer(products, QEvent::MouseButtonPress, 5);
    EXPECT_EQ(window.Text1.at(1)->text(), QString());
    EXPECT_EQ(window.cursor().shape(), Qt::SizeVerCursor);
    EXPECT_TRUE(window.Timer1->isActive());
    // Changed while the finger is down, so the caption checked after the release must have been
    // set by the release itself.
    window.Command3->setText(QStringLiteral("Kaydet"));
    pointer(products, QEvent::MouseMove, 1);
    pointer(products, QEvent::MouseButtonRelease, 1);
    EXPECT_EQ(window.Command3->text(), QStringLiteral("Çıkış"));
    // Paged by the line height of the label that carries the grid font.
    const int line = ui::toTwips(window.Label6->fontMetrics().height());
    // The page is the number of whole text lines that fit the grid's height, less two. If 12 lines
    // fit, steps is 10 and the press on row 5 ends at record 15, or at the last record if that
    // comes sooner.
    const int steps = int(ui::toTwips(products.height()) / line) - 2;
    ASSERT_GT(steps, 0);
    EXPECT_EQ(position(*window.StokData), std::min(5 + steps, last));
}

TEST_F(GridWindow, HoldingAFingerOnAListNeverEndsTheProgram)
{
    Form1 &window = shown();
    for (ui::DBGrid *grid : {window.CariGrid, window.HareketGrid, window.StokGrid}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        pointer(*grid, QEvent::MouseButtonPress, 0);
        // The press sets a deadline two seconds ahead on the program's own clock, in seconds since
        // midnight; the tolerance absorbs rounding.
        EXPECT_NEAR(window.LongPressUntil, io::Clock::secondsSinceMidnight() + 2, 0.01);
        EXPECT_TRUE(window.Timer1->isActive());
        // Plays three seconds in 200 ms steps by moving the clock and calling the timer handler
        // directly, so the deadline is passed without real waiting.
        for (int held = 0; held < 3000; held += 200) {
            io::Clock::advanceMs(200);
            window.longPress().Timer1_Timer();
        }
        // The deadline is cleared once it has run out, yet the window stays open: over a list, the
        // hold expires without closing it.
        EXPECT_EQ(window.LongPressUntil, 0.0f);
        EXPECT_TRUE(window.isVisible());
        pointer(*grid, QEvent::MouseButtonRelease, 0);
    }
    // The statement and invoice grids arm nothing.
    window.Timer1->stop();
    // The deadline is already 0 and the timer stopped, so any other value after this press would
    // come from the invoice grid.
    pointer(*window.FatGrid, QEvent::MouseButtonPress, 0);
    EXPECT_EQ(window.LongPressUntil, 0.0f);
    pointer(*window.FatGrid, QEvent::MouseButtonRelease, 0);
}

TEST_F(GridWindow, FocusSetsTheMarqueeByWhetherTheListHasRecords)
{
    Form1 &window = start();
    sql(file(QStringLiteral("Tablet.mdb")), "INSERT INTO Datam (DigerId, StokAd) VALUES ('1', 'Su')");
    for (const bool records : {false, true}) {
        SCOPED_TRACE(records);
        // The journal's records decide the marquee for both the invoice grid and the journal grid,
        // so switching this one query covers the empty and the filled case.
        window.HareketData->setRecordSource(records ? QStringLiteral("Select * From Datam")
                                                    : QStringLiteral("Select * From Datam Where DigerId='yok'"));
        window.HareketData->Refresh();
        const int expected = records ? 3 : 5;
        // The focus signals are emitted by hand, so the result does not depend on whether the
        // window is active on the desktop.
        emit window.FatGrid->gotFocus();
        EXPECT_EQ(window.FatGrid->MarqueeStyle(), expected);
        emit window.FatGrid->lostFocus();
        EXPECT_EQ(window.FatGrid->MarqueeStyle(), 5);
        // Given the marquee of a list in use first, so that its return to 5 shows that focus on
        // the journal resets the product grid.
        window.StokGrid->setMarqueeStyle(3);
        emit window.HareketGrid->gotFocus();
        EXPECT_EQ(window.HareketGrid->MarqueeStyle(), expected);
        EXPECT_EQ(window.StokGrid->MarqueeStyle(), 5);
    }
}
