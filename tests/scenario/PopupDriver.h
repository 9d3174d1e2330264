#pragma once

#include <QString>
#include <Qt>

class QAction;
class QMenu;
class QWidget;

// Opens a control's popup menu the way its handler listens for, then picks an item of it. The gesture is the
// context-menu request when the control asks for one; otherwise a left press (with the modifiers held), and then a
// right press, until a menu opens. The item is named by its object name or its text, in the menu or one of its
// submenus; an item hidden or disabled there cannot be picked. Picking closes the menu, as it does for a user.
class PopupDriver
{
public:
    // Throws ScenarioError when no menu opens or the item cannot be picked.
    static void pick(QWidget &control, const QString &item, Qt::KeyboardModifiers modifiers);

private:
    static QMenu *openMenu();
    static QAction *findItem(QMenu &menu, const QString &objectName, const QString &text, QString &blocked);
    static void closeMenus();
};
