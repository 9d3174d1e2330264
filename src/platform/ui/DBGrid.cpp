#include "DBGrid.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/controls/DataControlModel.h"
#include "platform/ui/CellImageCache.h"
#include "platform/ui/DBGridModel.h"
#include "platform/ui/ScrollBarImageStyle.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Strings.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace ui {

namespace {

// Paints the current row or cell the way the grid's marquee style asks, whatever the view's own selection is.
class MarqueeDelegate : public QStyledItemDelegate
{
public:
    explicit MarqueeDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (!m_cells.paint(painter, option, cell, m_grid))
            m_grid->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, m_grid);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QModelIndex current = m_grid->currentIndex();
        const bool currentRow = current.isValid() && current.row() == index.row();
        const bool currentCell = currentRow && current.column() == index.column();
        bool selected = false;
        bool focus = false;
        switch (m_grid->MarqueeStyle()) {
        case 0:
        case 1:
            focus = currentCell;
            break;
        case 2:
            selected = currentCell;
            break;
        case 3:
            selected = currentRow;
            break;
        case 4:
        case 6:
            selected = currentRow;
            focus = currentCell;
            break;
        default:
            break;
        }
        option->state.setFlag(QStyle::State_Selected, selected);
        option->state.setFlag(QStyle::State_HasFocus, focus);
    }

private:
    DBGrid *m_grid;
    mutable CellImageCache m_cells;
};

int buttonsOf(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

int asciiOf(const QString &text)
{
    if (text.isEmpty() || text.at(0) == QChar(0x7f))
        return 0;
    return vb::Asc(text.left(1));
}

} // namespace

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new DBGridModel(this))
{
    // While a deleted record leaves the rows the view moves its current row by itself; the record is moved by the
    // recordset, which the grid then follows. Connected before the view's own handlers, so the mark is set first.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_removingRows = true; });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_removingRows = false; });
    setModel(m_model);
    setItemDelegate(new MarqueeDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAutoScroll(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    viewport()->setMouseTracking(true);
    // The bars are painted again whole at each change of the list's length.
    if (QStyle *images = ScrollBarImageStyle::shared()) {
        verticalScrollBar()->setStyle(images);
        horizontalScrollBar()->setStyle(images);
    }

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    QHeaderView *header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setMinimumSectionSize(0);
    header->viewport()->installEventFilter(this);
    fitRowHeightToFont();

    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { emit headClick(column); });
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Only a drag of the user's finger counts; the grid's own resets and applied widths do not.
        if (m_applying || m_pendingResize == -2 || column < 0 || column >= m_model->columnCount())
            return;
        m_model->keepWidth(column, toTwips(size));
        m_pendingResize = column;
    });
    m_pendingResize = -2; // no press on the heading yet
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { applyColumns(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DBGrid::onCurrentChanged);
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(db::DataControl *control)
{
    db::DataControlModel *old = m_source;
    m_source = control ? new db::DataControlModel(control, this) : nullptr;
    if (m_source) {
        connect(m_source, &db::DataControlModel::currentRowChanged, this, &DBGrid::followCurrentRow);
        // A data control that goes before its grid leaves the grid empty rather than pointing at nothing. The
        // model is the connection's context, so binding another control drops it.
        connect(control, &QObject::destroyed, m_source, [this] {
            db::DataControlModel *gone = std::exchange(m_source, nullptr);
            m_model->setSource(nullptr);
            gone->deleteLater();
        });
    }
    m_model->setSource(m_source);
    delete old;
    if (m_source)
        followCurrentRow(m_source->currentRow());
}

db::DataControl *DBGrid::DataSource() const
{
    return m_source ? m_source->dataControl() : nullptr;
}

void DBGrid::setColumnFields(const QStringList &fields)
{
    m_model->setColumnFields(fields);
    if (m_source)
        followCurrentRow(m_source->currentRow());
}

int DBGrid::columnCount() const
{
    return m_model->columnCount();
}

void DBGrid::checkColumn(int index) const
{
    if (index < 0 || index >= columnCount())
        throw std::out_of_range("DBGrid: no column " + std::to_string(index));
}

DBGridColumn DBGrid::Columns(int index)
{
    checkColumn(index);
    return DBGridColumn(this, index);
}

void DBGrid::applyColumns()
{
    const QScopedValueRollback<bool> guard(m_applying, true);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (m_model->settings(column).width < 0)
            m_model->keepWidth(column, toTwips(defaultWidth(column)));
        const bool visible = m_model->settings(column).visible;
        if (visible)
            setColumnHidden(column, false);
        applyWidth(column);
        if (!visible)
            setColumnHidden(column, true);
    }
}

void DBGrid::applyWidth(int column)
{
    const QScopedValueRollback<bool> guard(m_applying, true);
    horizontalHeader()->resizeSection(column, std::max(0, twips(m_model->settings(column).width)));
}

int DBGrid::defaultWidth(int column) const
{
    const QString heading = m_model->headerData(column, Qt::Horizontal).toString().trimmed();
    return std::max(headingTextWidth(QStringLiteral("  ") + heading + QStringLiteral(" ")),
                    fontMetrics().averageCharWidth() * 10);
}

int DBGrid::headingTextWidth(const QString &text) const
{
    return QFontMetrics(horizontalHeader()->font()).horizontalAdvance(text);
}

void DBGrid::followCurrentRow(int row)
{
    const QScopedValueRollback<bool> guard(m_following, true);
    if (row < 0 || row >= m_model->rowCount()) {
        // Before the first or after the last record nothing is current.
        if (currentIndex().isValid()) {
            selectionModel()->clearSelection();
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        return;
    }
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0)
        column = std::max(0, horizontalHeader()->logicalIndexAt(0));
    const QModelIndex target = m_model->index(row, column);
    if (!target.isValid())
        return;
    const QModelIndex before = currentIndex();
    if (target != currentIndex() || !selectionModel()->isRowSelected(row, {})) {
        // The view would scroll to the new current cell at once.
        const bool autoScroll = hasAutoScroll();
        setAutoScroll(false);
        const auto restore = qScopeGuard([this, autoScroll] { setAutoScroll(autoScroll); });
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The list is scrolled to the row once the moves are over: a list moved to its last row and back to its first
    // (a refresh of it) then scrolls nowhere, where each move's own scroll left the whole viewport to repaint.
    if (!m_scrollPending) {
        m_scrollPending = true;
        QMetaObject::invokeMethod(this, &DBGrid::scrollToCurrent, Qt::QueuedConnection);
    }
    // The record under the current row changed while a row was removed: that is a row change, even when the row
    // number stayed.
    if (std::exchange(m_rowChangeWhileRemoving, false) && before == target)
        emit rowColChange(before.row(), before.column());
}

void DBGrid::scrollToCurrent()
{
    if (!std::exchange(m_scrollPending, false))
        return;
    const QModelIndex target = currentIndex();
    if (!target.isValid())
        return;
    // A row a page or more away brings a new page, with nothing of the old one to scroll into view: the viewport
    // is repainted whole once, instead of the scroll marking its pieces of it.
    const int top = rowViewportPosition(target.row());
    const int page = viewport()->height();
    const bool newPage = (top <= -page || top >= 2 * page) && viewport()->updatesEnabled();
    if (newPage)
        viewport()->setUpdatesEnabled(false);
    // Switched on again (and so marked dirty whole) however the scroll ends.
    const auto repaintWhole = qScopeGuard([this, newPage] {
        if (newPage)
            viewport()->setUpdatesEnabled(true);
    });
    scrollTo(target);
}

void DBGrid::settle() const
{
    // What reads or sets where the list stands sees the scroll the last move asked for.
    if (m_scrollPending)
        const_cast<DBGrid *>(this)->scrollToCurrent();
}

void DBGrid::setSelectionModel(QItemSelectionModel *selectionModel)
{
    QTableView::setSelectionModel(selectionModel);
    // Neither heading shows the selection or the current cell (the row heading is hidden, the column heading
    // highlights no section), yet each would work out the region of the rows selected and unselected, and repaint
    // the sections of the old and the new current cell, on every move of the current row.
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        disconnect(selectionModel, &QItemSelectionModel::selectionChanged, header, nullptr);
        disconnect(selectionModel, &QItemSelectionModel::currentChanged, header, nullptr);
    }
}

void DBGrid::verticalScrollbarValueChanged(int value)
{
    // The view asks where the pointer is at each scroll, to mark the row that comes under it: a walk up to the
    // window for every move of the list. A pointer that is not over the rows has no row under it.
    if (viewport()->underMouse())
        QTableView::verticalScrollbarValueChanged(value);
}

bool DBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A move of the current cell opens no editor here (the grid never edits on it, and opens no editor that stays):
    // the view would dress the cell for its delegate only to hear no.
    if (trigger == CurrentChanged && !event && !editTriggers().testFlag(CurrentChanged)
        && !isPersistentEditorOpen(index) && !indexWidget(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void DBGrid::onCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_removingRows) {
        m_rowChangeWhileRemoving = true;
        return;
    }
    // The user picked another row: the data control moves there first, so that its reposition handler has run by
    // the time the row change is heard.
    if (!m_following && m_source && current.isValid() && current.row() != previous.row())
        m_source->setCurrentRow(current.row());
    if (current.row() != previous.row() || current.column() != previous.column())
        emit rowColChange(previous.row(), previous.column());
}

int DBGrid::absoluteRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int DBGrid::Row() const
{
    settle();
    const int row = absoluteRow();
    return row < 0 ? -1 : row - std::max(0, FirstRow());
}

void DBGrid::setRow(int visibleRow)
{
    settle();
    const int row = std::max(0, FirstRow()) + visibleRow;
    if (visibleRow < 0 || row >= m_model->rowCount() || columnCount() == 0)
        return;
    const int column = std::max(0, Col());
    setCurrentIndex(m_model->index(row, column));
}

int DBGrid::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void DBGrid::setCol(int column)
{
    checkColumn(column);
    const int row = absoluteRow();
    if (row >= 0)
        setCurrentIndex(m_model->index(row, column));
}

int DBGrid::LeftCol() const
{
    settle();
    return columnAt(0);
}

void DBGrid::setLeftCol(int column)
{
    settle();
    checkColumn(column);
    updateGeometries();
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(column));
}

int DBGrid::FirstRow() const
{
    settle();
    return m_model->rowCount() == 0 ? -1 : std::max(0, rowAt(0));
}

void DBGrid::setFirstRow(int row)
{
    settle();
    updateGeometries();
    verticalScrollBar()->setValue(std::clamp(row, 0, std::max(0, m_model->rowCount() - 1)));
}

int DBGrid::VisibleRows() const
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return 0;
    const int height = std::max(1, verticalHeader()->defaultSectionSize());
    const int shown = (viewport()->height() + height - 1) / height;
    return std::min(shown, rows - FirstRow());
}

double DBGrid::RowHeight() const
{
    return toTwips(double(verticalHeader()->defaultSectionSize()));
}

void DBGrid::setRowHeight(double twipsHeight)
{
    applyRowHeight(std::max(1, twips(twipsHeight)));
}

void DBGrid::fitRowHeightToFont()
{
    // Rows a finger can hit: the text line with generous room above and below.
    const int line = fontMetrics().height();
    applyRowHeight(std::max(line + 10, int(std::ceil(line * 1.6))));
}

void DBGrid::applyRowHeight(int pixels)
{
    QHeaderView *rows = verticalHeader();
    if (rows->defaultSectionSize() == pixels)
        return;
    {
        // The header reports every row it resizes; over a million-row journal that is a million relayouts of
        // the view for what is one uniform height. The view is brought up to date once instead.
        const QSignalBlocker quiet(rows);
        rows->setDefaultSectionSize(pixels);
    }
    updateGeometries();
    viewport()->update();
}

int DBGrid::rowContaining(double yTwips) const
{
    settle();
    const int y = int(std::floor(yTwips / kTwipsPerPixel)) - viewport()->y();
    if (y < 0 || y >= viewport()->height())
        return -1;
    const int row = rowAt(y);
    return row < 0 ? -1 : row - std::max(0, FirstRow());
}

int DBGrid::colContaining(double xTwips) const
{
    settle();
    const int x = int(std::floor(xTwips / kTwipsPerPixel)) - viewport()->x();
    return x < 0 || x >= viewport()->width() ? -1 : columnAt(x);
}

QString DBGrid::Text() const
{
    return currentIndex().isValid() ? currentIndex().data(Qt::DisplayRole).toString() : QString();
}

void DBGrid::ReBind()
{
    m_model->rebind();
    if (m_source)
        followCurrentRow(m_source->currentRow());
}

void DBGrid::Refresh()
{
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

QFont DBGrid::HeadFont() const
{
    return horizontalHeader()->font();
}

void DBGrid::setHeadFont(const QFont &font)
{
    horizontalHeader()->setFont(font);
}

bool DBGrid::AllowUpdate() const
{
    return m_model->allowUpdate();
}

void DBGrid::setAllowUpdate(bool allow)
{
    m_model->setAllowUpdate(allow);
    setEditTriggers(allow ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed
                          : QAbstractItemView::NoEditTriggers);
}

void DBGrid::setMarqueeStyle(int style)
{
    // Handlers set it again at every move of their list: the same style repaints nothing.
    if (style == m_marqueeStyle)
        return;
    m_marqueeStyle = style;
    viewport()->update();
}

void DBGrid::setScrollBars(int bars)
{
    m_scrollBars = bars;
    const auto policy = [bars](bool wanted) {
        if (!wanted)
            return Qt::ScrollBarAlwaysOff;
        return bars == 3 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    };
    setHorizontalScrollBarPolicy(policy(bars == 1 || bars >= 3));
    setVerticalScrollBarPolicy(policy(bars == 2 || bars >= 3));
}

QPointF DBGrid::twipsFromViewport(const QPointF &position) const
{
    return (position + QPointF(viewport()->pos())) * kTwipsPerPixel;
}

int DBGrid::shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

int DBGrid::keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? 96 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Asterisk:
        return keypad ? 106 : 0;
    case Qt::Key_Plus:
        return keypad ? 107 : 187;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    case Qt::Key_Period:
        return keypad ? 110 : 190;
    case Qt::Key_Slash:
        return keypad ? 111 : 191;
    case Qt::Key_Comma:
        return 188;
    // The letters of the Turkish Q keyboard that sit on punctuation keys elsewhere.
    case 0x15E:
        return 186; // Ş
    case 0xD6:
        return 191; // Ö
    case 0x11E:
        return 219; // Ğ
    case 0xC7:
        return 220; // Ç
    case 0xDC:
        return 221; // Ü
    case 0x130:
        return 222; // İ
    default:
        return 0;
    }
}

void DBGrid::mousePressEvent(QMouseEvent *event)
{
    settle();
    m_pressOnCell = indexAt(event->position().toPoint()).isValid();
    // A press on another row makes that row current first, so the press is heard after the row change it caused:
    // whatever the row-change handlers reset, the press handler sets again.
    QTableView::mousePressEvent(event);
    emit mouseDown(buttonsOf(event->button()), shiftOf(event->modifiers()), twipsFromViewport(event->position()));
}

void DBGrid::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(buttonsOf(event->buttons()), shiftOf(event->modifiers()), twipsFromViewport(event->position()));
    // A finger dragged over the rows swipes; it must not drag the current row (and the record) along.
    if (event->buttons() == Qt::NoButton)
        QTableView::mouseMoveEvent(event);
    else
        event->accept();
}

void DBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    settle();
    emit mouseUp(buttonsOf(event->button()), shiftOf(event->modifiers()), twipsFromViewport(event->position()));
    QTableView::mouseReleaseEvent(event);
    if (std::exchange(m_pressOnCell, false))
        emit click();
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    settle();
    QTableView::mouseDoubleClickEvent(event);
    emit dblClick();
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    settle();
    int code = keyCodeOf(event->key(), event->modifiers());
    if (code != 0) {
        emit keyDown(code, shiftOf(event->modifiers()));
        if (code == 0) {
            event->accept();
            return;
        }
    }
    int ascii = asciiOf(event->text());
    if (ascii != 0) {
        emit keyPress(ascii);
        if (ascii == 0) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::wheelEvent(QWheelEvent *event)
{
    settle();
    QTableView::wheelEvent(event);
}

void DBGrid::keyReleaseEvent(QKeyEvent *event)
{
    int code = keyCodeOf(event->key(), event->modifiers());
    if (code != 0)
        emit keyUp(code, shiftOf(event->modifiers()));
    QTableView::keyReleaseEvent(event);
}

void DBGrid::keyboardSearch(const QString &)
{
    // Typing does not jump to a matching row: that would read every row and move the record behind the
    // handlers' backs. Typed keys reach keyPress, where the window decides.
}

void DBGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    emit gotFocus();
}

void DBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    emit lostFocus();
}

void DBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeightToFont();
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pendingResize = -1;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const int column = std::exchange(m_pendingResize, -2);
            if (column >= 0)
                emit colResize(column);
        }
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace ui
