#pragma once

#include <QObject>
#include <QPointF>

#include <vector>

namespace ui {
class DBGrid;
}

namespace shell {

struct ComponentsArea;
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct InvoiceFrameArea;
struct JournalListArea;
struct ListViewsArea;
struct ProductListArea;
struct SharedState;
struct StatementFrameArea;
class WindowServices;

// What the main window's five grids share: paging by a vertical swipe, the row marquee while and after paging,
// the long press the lists of customers, journal lines and products arm (it never ends the program), and fitting
// the main text column when the user resizes a column, after which the layout file is saved.
//
// A swipe pages the grid's list by a page less two rows, or for the journal by the rows swiped plus three, moving
// the recordset one record at a time under the grid's busy value so that the record-change handlers stay quiet,
// and stopping at either end of the list. A press and release on one row is a tap and pages nothing.
class GridBehaviour : public QObject
{
public:
    // The five grids' areas, and what a press or a resize on them touches beside the grid.
    struct Areas
    {
        CustomerListArea &customers;
        StatementFrameArea &statementFrame;
        JournalListArea &journal;
        ProductListArea &products;
        InvoiceFrameArea &invoice;
        EntryLineArea &entry;
        ListViewsArea &views;
        ComponentsArea &components;
        DataControlsArea &data;
        SharedState &state;
        WindowServices &window;
    };

    explicit GridBehaviour(const Areas &areas);
    ~GridBehaviour() override;

    // The handlers, by grid; pointer positions in twips from the grid's top-left corner.
    void Grid_MouseDown(ui::DBGrid &grid, QPointF pos);
    void Grid_MouseMove(ui::DBGrid &grid, QPointF pos);
    void Grid_MouseUp(ui::DBGrid &grid);
    void Grid_ColResize(ui::DBGrid &grid, int column);
    void HareketGrid_GotFocus();
    void FatGrid_GotFocus();
    void FatGrid_LostFocus();

    // How a grid pages and fits; public for the tests' tables.
    struct Variant
    {
        ui::DBGrid *grid;
        float busyValue;
        enum class Steps { PageLessTwo, MeasuredPageLessTwo, SwipedPlusThree } steps;
        bool armsLongPress;
        int fitWhenResized; // the column whose resize fits the main text column
        int fitted;         // the main text column
        int sumLast;        // the visible columns 0..sumLast other than `fitted` are summed; -1 to the last column
        double margin;      // twips
        int groupFirst;     // columns resized together (-1 for none)
        int groupLast;
    };
    const Variant &variantOf(const ui::DBGrid &grid) const;
    // The records a swipe moves on this grid now, 0 for none.
    int stepsOf(const Variant &variant) const;

private:
    void page(const Variant &variant, bool forward);
    void fitColumn(const Variant &variant);
    void resizeGroup(const Variant &variant, int column);
    void switchScrollBar(ui::DBGrid &grid);

    const Areas m_areas;
    std::vector<Variant> m_variants;
};

} // namespace shell
