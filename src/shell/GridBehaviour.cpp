/*
 * Turns press, drag and release on five grids into paging through their records, and adjusts
 * column widths when one is resized. One table entry per grid holds what differs, and the shared
 * handlers look it up with variantOf. A press stores its row in the shared state, moves overwrite
 * the end row, and the release compares the two: equal rows are a tap, different ones lead to
 * page, which moves the recordset behind the grid while BusyState is set. A resize fits or
 * equalises columns before the layout is saved.
 */
#include "shell/GridBehaviour.h"

#include "common/BusyStates.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Waits.h"
#include "shell/GridLayouts.h"
#include "shell/Label.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/ComponentsArea.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/InvoiceFrameArea.h"
#include "shell/areas/JournalListArea.h"
#include "shell/areas/ListViewsArea.h"
#include "shell/areas/ProductListArea.h"
#include "shell/areas/StatementFrameArea.h"

#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace shell {

namespace {

const QString kExitCaption = QStringLiteral("Çıkış");
constexpr float kLongPressSeconds = 2;

int rowUnder(const ui::DBGrid &grid, QPointF pos)
{
    // Floor keeps a position above the grid apart from row 0: with a row height of 20, -5 gives -1
    // and 45 gives 2.
    return int(std::floor(pos.y() / grid.RowHeight()));
}

bool hasRecords(const db::DataControl *control)
{
    // The tests run left to right, so a missing control or recordset ends the check before it is
    // used.
    return control && control->hasRecordset() && control->Recordset()->RecordCount() > 0;
}

int marqueeFor(const db::DataControl *control)
{
    return hasRecords(control) ? 3 : 5;
}

} // namespace

GridBehaviour::GridBehaviour(const Areas &areas) : m_areas(areas)
{
    using Steps = Variant::Steps;
    namespace busy = common::busy;
    // A sum limit of -1 means up to the last column, and a group of -1 to -1 means that no columns
    // share a width. In the statement and product grids columns 2 to 5 do.
    m_variants = {
        {areas.customers.CariGrid, busy::kBulkWork, Steps::PageLessTwo, true, 0, 0, 4, 300, -1, -1},
        {areas.statementFrame.CariDBGrid, busy::kListRefilling, Steps::PageLessTwo, false, 1, 1, 5, 35, 2, 5},
        {areas.journal.HareketGrid, busy::kJournalListMoving, Steps::SwipedPlusThree, true, 1, 1, 8, 300, -1, -1},
        // The product name column sums up to "Kalan"; "Yeri" after it is left out.
        {areas.products.StokGrid, busy::kProductListMoving, Steps::MeasuredPageLessTwo, true, 1, 1, 6, 300, 2, 5},
        {areas.invoice.FatGrid, busy::kListRefilling, Steps::PageLessTwo, false, 0, 0, -1, 240, -1, -1},
    };
    for (const Variant &variant : m_variants) {
        // The handlers capture this pointer by value and look the entry up again, so they hold no
        // reference into m_variants.
        ui::DBGrid *grid = variant.grid;
        connect(grid, &ui::DBGrid::mouseDown, this,
                [this, grid](int, int, QPointF pos) { Grid_MouseDown(*grid, pos); });
        connect(grid, &ui::DBGrid::mouseMove, this,
                [this, grid](int, int, QPointF pos) { Grid_MouseMove(*grid, pos); });
        connect(grid, &ui::DBGrid::mouseUp, this, [this, grid] { Grid_MouseUp(*grid); });
        connect(grid, &ui::DBGrid::colResize, this, [this, grid](int column) { Grid_ColResize(*grid, column); });
    }
    connect(areas.journal.HareketGrid, &ui::DBGrid::gotFocus, this, [this] { HareketGrid_GotFocus(); });
    connect(areas.invoice.FatGrid, &ui::DBGrid::gotFocus, this, [this] { FatGrid_GotFocus(); });
    connect(areas.invoice.FatGrid, &ui::DBGrid::lostFocus, this, [this] { FatGrid_LostFocus(); });
}

GridBehaviour::~GridBehaviour()
{
    // A press may still be waiting for its release, and its cursor would otherwise stay on the
    // main window.
    m_areas.window.mainWindow().unsetCursor();
}

const GridBehaviour::Variant &GridBehaviour::variantOf(const ui::DBGrid &grid) const
{
    for (const Variant &variant : m_variants) {
        if (variant.grid == &grid)
            return variant;
    }
    throw std::invalid_argument("GridBehaviour: not one of the window's grids");
}

void GridBehaviour::Grid_MouseDown(ui::DBGrid &grid, QPointF pos)
{
    const Areas &f = m_areas;
    const Variant &variant = variantOf(grid);
    if (&grid == f.products.StokGrid)
        f.entry.Text1.at(1)->setText(QString());
    f.state.SwipeStartRow = float(rowUnder(grid, pos));
    // A press starts a gesture of its own: a release without a move in between is a tap, whatever an earlier
    // gesture left behind.
    f.state.SwipeEndRow = f.state.SwipeStartRow;
    grid.setMarqueeStyle(3);
    f.window.mainWindow().setCursor(Qt::SizeVerCursor);
    if (variant.armsLongPress) {
        // Only the exit button's hold ends the program; the timer merely clears a grid's deadline.
        f.state.LongPressUntil = float(io::Clock::secondsSinceMidnight()) + kLongPressSeconds;
        f.components.Timer1->start();
    }
}

void GridBehaviour::Grid_MouseMove(ui::DBGrid &grid, QPointF pos)
{
    // The last move before the release decides, so a drag that returns to its starting row counts
    // as a tap.
    m_areas.state.SwipeEndRow = float(rowUnder(grid, pos));
}

void GridBehaviour::Grid_MouseUp(ui::DBGrid &grid)
{
    const Areas &f = m_areas;
    const Variant &variant = variantOf(grid);
    f.window.mainWindow().unsetCursor();
    // This stands before the tap test, so a plain tap in the product grid also puts the caption
    // back.
    if (&grid == f.products.StokGrid && f.entry.Command3->text() != kExitCaption) {
        f.entry.Command3->setText(kExitCaption);
        f.products.StokGrid->setFocus();
    }
    // page uses the data source and its recordset without checking them, so this test has to come
    // first.
    if (f.state.SwipeEndRow == f.state.SwipeStartRow || !hasRecords(grid.DataSource()))
        return;
    // Dragging upwards pages forward: from row 8 to row 3 leads to later records, from 3 to 8 to
    // earlier ones.
    page(variant, f.state.SwipeEndRow < f.state.SwipeStartRow);
    if (&grid == f.customers.CariGrid)
        ui::doEvents();
}

int GridBehaviour::stepsOf(const Variant &variant) const
{
    const ui::DBGrid &grid = *variant.grid;
    const double height = ui::toTwips(double(grid.height()));
    double rowHeight = grid.RowHeight();
    switch (variant.steps) {
    case Variant::Steps::SwipedPlusThree:
        // The distance counts in either direction: rows 8 and 3 give 5 + 3 = 8 steps.
        return int(std::abs(m_areas.state.SwipeEndRow - m_areas.state.SwipeStartRow)) + 3;
    case Variant::Steps::MeasuredPageLessTwo:
        // The product grid pages by the line of the hidden label that carries the grid font.
        rowHeight = ui::toTwips(double(m_areas.customers.Label6->fontMetrics().height()));
        break;
    case Variant::Steps::PageLessTwo:
        break;
    }
    if (rowHeight <= 0)
        return 0;
    // A grid 6000 twips high with rows of 300 shows 20, so 18 steps are taken and two rows of the
    // old page stay in view. With two rows or fewer the result is 0.
    const int pageRows = int(std::floor(height / rowHeight));
    return pageRows > 2 ? pageRows - 2 : 0;
}

void GridBehaviour::page(const Variant &variant, bool forward)
{
    const Areas &f = m_areas;
    ui::DBGrid &grid = *variant.grid;
    const int steps = stepsOf(variant);
    // The shared pointer keeps this recordset alive through the moves, even if the data control is
    // given another one meanwhile.
    const std::shared_ptr<db::Recordset> records = grid.DataSource()->Recordset();
    // Holds the grid's own value during the moves and goes to idle afterwards, whatever it was
    // before.
    f.state.BusyState = variant.busyValue;
    grid.setMarqueeStyle(5);
    if (forward) {
        for (int i = 0; i < steps && !records->Eof(); ++i)
            records->MoveNext();
        // Eof lies past the last record: from record 7 of 10 the fourth MoveNext reaches it, and
        // MoveLast makes record 10 current again. The backward branch does the same with Bof and
        // the first record.
        if (records->Eof())
            records->MoveLast();
    } else {
        for (int i = 0; i < steps && !records->Bof(); ++i)
            records->MovePrevious();
        if (records->Bof())
            records->MoveFirst();
    }
    f.state.BusyState = common::busy::kIdle;
    grid.setMarqueeStyle(3);
}

void GridBehaviour::Grid_ColResize(ui::DBGrid &grid, int column)
{
    const Variant &variant = variantOf(grid);
    // A width dragged for this column is replaced by the computed one, so its edge goes back to
    // filling the grid.
    if (column == variant.fitWhenResized)
        fitColumn(variant);
    else if (column >= variant.groupFirst && column <= variant.groupLast)
        resizeGroup(variant, column);
    if (&grid == m_areas.statementFrame.CariDBGrid)
        switchScrollBar(grid);
    try {
        SaveGridLayout(m_areas.views, grid, column);
    } catch (const io::FileWriteError &) {
        // The grid keeps the new widths; the layout file keeps the old ones until a resize can be saved.
    }
}

void GridBehaviour::fitColumn(const Variant &variant)
{
    ui::DBGrid &grid = *variant.grid;
    const int last = variant.sumLast < 0 ? grid.columnCount() - 1 : std::min(variant.sumLast, grid.columnCount() - 1);
    double sum = 0;
    for (int k = 0; k <= last; ++k) {
        if (k != variant.fitted && grid.Columns(k).Visible())
            sum += grid.Columns(k).Width();
    }
    // A grid 9000 twips wide with 5000 in the other visible columns and a margin of 300 leaves
    // 3700. Hidden columns take no room and are not summed.
    const double fitted = ui::toTwips(double(grid.width())) - sum - variant.margin;
    // Columns that already fill the grid leave the main column its heading rather than nothing.
    grid.Columns(variant.fitted)
        .setWidth(fitted > 0 ? fitted : HeadingWidth(m_areas.window.mainWindow(), m_areas.state, grid, variant.fitted));
}

void GridBehaviour::resizeGroup(const Variant &variant, int column)
{
    ui::DBGrid &grid = *variant.grid;
    const double width = grid.Columns(column).Width();
    // In the product grid a hidden column is shown while its width is set. Its visibility is read
    // beforehand and put back, so resizing one column does not reveal another.
    const bool keepHidden = &grid == m_areas.products.StokGrid;
    for (int k = variant.groupFirst; k <= variant.groupLast && k < grid.columnCount(); ++k) {
        ui::DBGridColumn member = grid.Columns(k);
        const bool visible = member.Visible();
        if (keepHidden)
            member.setVisible(true);
        member.setWidth(width);
        if (keepHidden)
            member.setVisible(visible);
    }
}

void GridBehaviour::switchScrollBar(ui::DBGrid &grid)
{
    grid.setLeftCol(0);
    double shown = 0;
    for (int k = 0; k < grid.columnCount(); ++k) {
        if (grid.Columns(k).Visible())
            shown += grid.Columns(k).Width();
    }
    // Visible columns of 6100 twips in a grid of 6000 give 1; a sum that just fits gives 0.
    grid.setScrollBars(shown > ui::toTwips(double(grid.width())) ? 1 : 0);
}

void GridBehaviour::HareketGrid_GotFocus()
{
    // The style depends on whether there are records to mark, while the product grid goes to 5 in
    // either case.
    m_areas.journal.HareketGrid->setMarqueeStyle(marqueeFor(m_areas.data.HareketData));
    m_areas.products.StokGrid->setMarqueeStyle(5);
}

void GridBehaviour::FatGrid_GotFocus()
{
    // This grid is judged by the same data control as the journal grid, HareketData.
    m_areas.invoice.FatGrid->setMarqueeStyle(marqueeFor(m_areas.data.HareketData));
}

void GridBehaviour::FatGrid_LostFocus()
{
    m_areas.invoice.FatGrid->setMarqueeStyle(5);
}

} // namespace shell
