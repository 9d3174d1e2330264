/*
 * Turns pointer commands of a script into input on the running program's controls. A command finds
 * its control by name through the context, and most then check that it can be reached and hand it
 * to UserInput or PopupDriver. Menu items and the row command go another way: an item is triggered
 * directly, and row moves the recordset behind a grid without touching the screen. What cannot be
 * carried out ends in a ScenarioError that names the control.
 */
#include "TapCommands.h"

#include "ControlResolver.h"
#include "ControlState.h"
#include "PopupDriver.h"
#include "ProgramClock.h"
#include "ScenarioError.h"
#include "UserInput.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTableView>

namespace {

// Finds a column by its header first, ignoring case, outer blanks and hidden columns, and only
// then reads the word as a zero-based number. A visible column headed "2" at position 5 is
// therefore found as 5, not as 2.
int columnOf(const QTableView &grid, const QString &column)
{
    const QAbstractItemModel *model = grid.model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!grid.isColumnHidden(c)
            && model->headerData(c, Qt::Horizontal).toString().trimmed().compare(column.trimmed(), Qt::CaseInsensitive)
                   == 0)
            return c;
    }
    bool ok = false;
    const int number = column.toInt(&ok);
    if (ok && number >= 0 && number < model->columnCount())
        return number;
    throw ScenarioError(QStringLiteral("no column %1 in %2").arg(column, grid.objectName()));
}

} // namespace

TapCommands::TapCommands(ScenarioContext &context) : m_context(context)
{
}

void TapCommands::registerInto(CommandMap &map)
{
    // The handlers capture this object, so it must outlive the map they are put into.
    map[QStringLiteral("click")] = [this](const Command &c) { click(c); };
    map[QStringLiteral("dblclick")] = [this](const Command &c) { doubleClick(c); };
    map[QStringLiteral("rclick")] = [this](const Command &c) { rightClick(c); };
    map[QStringLiteral("press")] = [this](const Command &c) { press(c); };
    map[QStringLiteral("row")] = [this](const Command &c) { row(c); };
    map[QStringLiteral("tap")] = [this](const Command &c) { tapCell(c); };
    map[QStringLiteral("popup")] = [this](const Command &c) { popup(c); };
}

// A menu item is triggered whether or not its menu is open; anything else on the screen gets a finger's tap.
void TapCommands::click(const Command &command)
{
    QObject *control = m_context.controls.find(command.arg(0));
    if (auto *item = qobject_cast<QAction *>(control)) {
        ControlState::requireReachable(*item, command.arg(0));
        item->trigger();
        return;
    }
    // A QMenu is also a QWidget, so it has to be turned away before the tap below would accept it.
    if (qobject_cast<QMenu *>(control))
        throw ScenarioError(QStringLiteral("%1 is a menu: open it with popup").arg(command.arg(0)));
    QWidget &widget = ControlState::reachable(*control, command.arg(0));
    UserInput::tap(widget, UserInput::centre(widget));
}

void TapCommands::doubleClick(const Command &command)
{
    QWidget &widget = ControlState::reachable(*m_context.controls.find(command.arg(0)), command.arg(0));
    UserInput::doubleTap(widget, UserInput::centre(widget));
}

void TapCommands::rightClick(const Command &command)
{
    QWidget &widget = ControlState::reachable(*m_context.controls.find(command.arg(0)), command.arg(0));
    const QPoint at = UserInput::centre(widget);
    // The handlers of the tap may destroy the widget, for example by closing its window; the
    // guarded pointer then becomes null and the menu request is dropped.
    const QPointer<QWidget> alive(&widget);
    UserInput::tap(widget, at, Qt::RightButton);
    // A mouse event sent straight to a widget brings no context-menu event with it, so the request
    // is sent separately.
    if (alive)
        UserInput::contextMenu(*alive, at);
}

void TapCommands::press(const Command &command)
{
    QWidget &widget = ControlState::reachable(*m_context.controls.find(command.arg(0)), command.arg(0));
    const QPoint at = UserInput::centre(widget);
    const QPointer<QWidget> alive(&widget);
    UserInput::press(widget, at, Qt::LeftButton, {});
    // The clock moves while the button is down, so the program sees a press held for that time.
    // The widget may be gone afterwards, hence the guarded pointer.
    m_context.clock.advance(command.arg(1).toInt());
    if (alive)
        UserInput::release(*alive, at, Qt::LeftButton, {});
}

void TapCommands::row(const Command &command)
{
    auto *grid = m_context.controls.findAs<ui::DBGrid>(command.arg(0), "a grid");
    db::DataControl *source = grid->DataSource();
    // A grid may have no data source yet, or a source without a recordset; both are reported
    // before the recordset is used.
    if (!source || !source->hasRecordset())
        throw ScenarioError(QStringLiteral("%1 shows no rows").arg(command.arg(0)));
    const std::shared_ptr<db::Recordset> rows = source->Recordset();
    const int wanted = command.arg(1).toInt();
    // Rows count from 0: with 3 rows, 2 is the last one and 3 is refused. Negative numbers do not
    // come this far, as the parser rejects them.
    if (wanted >= rows->RecordCount())
        throw ScenarioError(
            QStringLiteral("%1 has %2 rows, no row %3").arg(command.arg(0)).arg(rows->RecordCount()).arg(wanted));
    rows->SetAbsolutePosition(wanted);
}

// Taps one cell, so the grid's own mouse handling chooses the row, unlike the row command. The row
// is checked against the model, not against a recordset, so any table view will do.
void TapCommands::tapCell(const Command &command)
{
    auto *grid = m_context.controls.findAs<QTableView>(command.arg(0), "a grid");
    ControlState::requireReachable(*grid, command.arg(0));
    const int wanted = command.arg(1).toInt();
    if (wanted >= grid->model()->rowCount())
        throw ScenarioError(
            QStringLiteral("%1 has %2 rows, no row %3").arg(command.arg(0)).arg(grid->model()->rowCount()).arg(wanted));
    const QModelIndex cell = grid->model()->index(wanted, columnOf(*grid, command.arg(2)));
    // Scrolling comes first because the rectangle below is in viewport coordinates and changes
    // with the scroll position.
    grid->scrollTo(cell);
    const QRect rect = grid->visualRect(cell);
    // A hidden row or column has no valid rectangle, which can happen when a hidden column is
    // named by its number.
    if (!rect.isValid())
        throw ScenarioError(QStringLiteral("the cell cannot be shown in %1").arg(command.arg(0)));
    // The centre is already in the viewport's coordinates, and tap sends a scroll area's events to
    // that viewport.
    UserInput::tap(*grid, rect.center());
}

void TapCommands::popup(const Command &command)
{
    QWidget &widget = ControlState::reachable(*m_context.controls.find(command.arg(0)), command.arg(0));
    // The third word is optional; without it the item is picked with no modifier key held.
    const Qt::KeyboardModifiers modifiers = command.has(2) ? KeyStroke::modifiersOf(command.arg(2))
                                                           : Qt::KeyboardModifiers();
    PopupDriver::pick(widget, command.arg(1), modifiers);
}
