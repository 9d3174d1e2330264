#pragma once

#include "platform/ui/DBGridColumn.h"

#include <QFont>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QTableView>

namespace db {
class DataControl;
class DataControlModel;
}

namespace ui {

class DBGridModel;

// The data-bound grid: shows a data control's rows, follows its current record and moves it when the user picks a
// row. Rows are read on demand, so a grid over a million rows opens as fast as over ten.
//
// Lengths the forms code sees are twips (column widths, row height, pointer positions). Row and rowContaining count
// rows from the first visible row, as the swipe handlers expect; absoluteRow() gives the recordset position of the
// current row.
//
// Events are synchronous signals. A tap on a row first moves the data control (its reposition runs), then raises
// rowColChange, then mouseDown; click follows mouseUp on release. Only the current row is ever marked: no range
// of rows or columns can be selected, by pointer or key. keyDown and keyPress hand their code by reference: a handler
// that sets it to 0 swallows the key.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    ~DBGrid() override;

    void setDataSource(db::DataControl *control);
    db::DataControl *DataSource() const;
    db::DataControlModel *dataModel() const { return m_source; }
    DBGridModel *gridModel() const { return m_model; }

    // Binds the columns to these fields in this order (the window's design); an empty list shows every field.
    void setColumnFields(const QStringList &fields);
    int columnCount() const;
    // Throws std::out_of_range for an index that is no column.
    DBGridColumn Columns(int index);

    // The current row counted from the first visible row, -1 without one; setRow makes that visible row current
    // (and so moves the data control).
    int Row() const;
    void setRow(int visibleRow);
    int absoluteRow() const;
    int Col() const;
    void setCol(int column);
    // The first (left-most) visible column; setLeftCol(0) shows the first column again.
    int LeftCol() const;
    void setLeftCol(int column);
    // The recordset position shown in the top row.
    int FirstRow() const;
    void setFirstRow(int row);
    int TopRow() const { return FirstRow(); }
    // Rows shown, the last one possibly in part.
    int VisibleRows() const;
    // Twips. The grid derives the row height from its font (rows big enough for a finger); setRowHeight
    // overrides it until the font changes.
    double RowHeight() const;
    void setRowHeight(double twips);
    // The visible row under a vertical position measured in twips from the top of the grid (heading included);
    // -1 over the heading or below the last row.
    int rowContaining(double yTwips) const;
    int colContaining(double xTwips) const;
    // The current cell as shown.
    QString Text() const;

    // Re-reads the fields of the data source (automatic columns are rebuilt); Refresh repaints with fresh values.
    void ReBind();
    void Refresh();

    QFont HeadFont() const;
    void setHeadFont(const QFont &font);
    // Cells are edited in place only while this is true; an edit updates the record at once.
    bool AllowUpdate() const;
    void setAllowUpdate(bool allow);
    // 0 dotted cell border, 1 solid cell border, 2 highlighted cell, 3 highlighted row, 4 highlighted row with
    // a border on the cell, 5 none, 6 as 4 (no floating editor here).
    int MarqueeStyle() const { return m_marqueeStyle; }
    void setMarqueeStyle(int style);
    // 0 none, 1 horizontal, 2 vertical, 3 both, 4 as needed.
    int ScrollBars() const { return m_scrollBars; }
    void setScrollBars(int bars);

    // Width in pixels that a column's heading text needs with the heading font.
    int headingTextWidth(const QString &text) const;

    // The forms runtime's codes for a key (Qt key and modifiers), 0 for a key it has none for.
    static int keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);
    static int shiftOf(Qt::KeyboardModifiers modifiers);

    // Typing does not jump to a matching row (see the source).
    void keyboardSearch(const QString &search) override;
    void setSelectionModel(QItemSelectionModel *selectionModel) override;

signals:
    // Pointer events; button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; the position in twips from
    // the grid's top-left corner.
    void mouseDown(int button, int shift, QPointF pos);
    void mouseUp(int button, int shift, QPointF pos);
    void mouseMove(int button, int shift, QPointF pos);
    void click();
    void dblClick();
    void headClick(int column);
    // The user finished resizing a column.
    void colResize(int column);
    // The current row or column changed (by the user or by a move of the data control).
    void rowColChange(int lastRow, int lastCol);
    void keyDown(int &keyCode, int shift);
    void keyUp(int &keyCode, int shift);
    void keyPress(int &keyAscii);
    void gotFocus();
    void lostFocus();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void verticalScrollbarValueChanged(int value) override;

private:
    friend class DBGridColumn;

    void followCurrentRow(int row);
    void scrollToCurrent();
    void settle() const;
    void onCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void applyColumns();
    void applyWidth(int column);
    int defaultWidth(int column) const;
    void fitRowHeightToFont();
    void applyRowHeight(int pixels);
    QPointF twipsFromViewport(const QPointF &position) const;
    void checkColumn(int index) const;

    DBGridModel *m_model;
    db::DataControlModel *m_source = nullptr;
    bool m_following = false;
    bool m_scrollPending = false; // the list is still to be scrolled to the current row
    bool m_removingRows = false;
    bool m_rowChangeWhileRemoving = false;
    bool m_applying = false;
    bool m_pressOnCell = false;
    int m_pendingResize = -1;
    int m_marqueeStyle = 3;
    int m_scrollBars = 4;
};

} // namespace ui
