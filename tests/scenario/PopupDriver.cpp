/*
 * Opens a control's popup menu with simulated input and triggers one of its items. pick clears
 * away old menus, tries gestures until a menu shows, searches it and its submenus, and closes it
 * before the action runs. A failed search also closes the menus before throwing, so the next step
 * does not start with a popup open.
 */
#include "PopupDriver.h"

#include "ControlResolver.h"
#include "ScenarioError.h"
#include "UserInput.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

// Pending events run first, so that a menu whose opening was posted has a chance to appear. A
// visible menu that is not the active popup is found among the top-level windows.
QMenu *PopupDriver::openMenu()
{
    QApplication::processEvents();
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        return menu;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(top); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

void PopupDriver::closeMenus()
{
    // Closing the active popup can make its parent menu the active one, so this repeats until none
    // is left.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu *>(top) && top->isVisible())
            top->hide();
    }
}

// Searches depth first, and the first match ends the search even if it is hidden or disabled; the
// reason is then put in blocked. Ampersands are removed before comparing, so "&Copy" matches
// "copy".
QAction *PopupDriver::findItem(QMenu &menu, const QString &objectName, const QString &text, QString &blocked)
{
    for (QAction *action : menu.actions()) {
        const bool named = action->objectName() == objectName
                           || action->text().remove(u'&').compare(text, Qt::CaseInsensitive) == 0;
        if (named) {
            if (!action->isVisible())
                blocked = QStringLiteral("hidden");
            else if (!action->isEnabled())
                blocked = QStringLiteral("disabled");
            return action;
        }
        if (QMenu *sub = action->menu()) {
            if (QAction *found = findItem(*sub, objectName, text, blocked)) {
                // The innermost reason wins; a blocked parent is reported only when nothing deeper
                // was.
                if (blocked.isEmpty() && !(action->isVisible() && action->isEnabled()))
                    blocked = QStringLiteral("in a submenu that is hidden or disabled");
                return found;
            }
        }
    }
    return nullptr;
}

void PopupDriver::pick(QWidget &control, const QString &item, Qt::KeyboardModifiers modifiers)
{
    // A menu left open earlier would otherwise be mistaken for the one this control opens.
    closeMenus();
    const QPoint at = UserInput::centre(control);
    QMenu *menu = nullptr;
    const Qt::ContextMenuPolicy policy = control.contextMenuPolicy();
    // If the request opens no menu, the taps below are still tried.
    if (policy == Qt::CustomContextMenu || policy == Qt::ActionsContextMenu) {
        UserInput::contextMenu(control, at, modifiers);
        menu = openMenu();
    }
    // The right button first: a control whose left tap does something of its own (a print button) must not do it
    // on the way to its menu.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        if (menu)
            break;
        UserInput::tap(control, at, button, modifiers);
        menu = openMenu();
    }
    if (!menu)
        throw ScenarioError(QStringLiteral("%1 opens no popup menu").arg(control.objectName()));

    QString blocked;
    QAction *action = findItem(*menu, ControlResolver::objectName(item), item, blocked);
    if (!action) {
        closeMenus();
        throw ScenarioError(QStringLiteral("no item %1 in the menu %2").arg(item, menu->objectName()));
    }
    if (!blocked.isEmpty()) {
        closeMenus();
        throw ScenarioError(QStringLiteral("the item %1 is %2 in that menu").arg(item, blocked));
    }
    // Closed before triggering, so that a dialog or menu opened by the action does not meet the
    // old popup and is not closed with it.
    closeMenus();
    action->trigger();
}
