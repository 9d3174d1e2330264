/*
 * Builds mouse, key and context-menu events and sends them synchronously, so the handlers have run
 * when a call returns. Pointer gestures are made of press and release, which pick the receiving
 * widget through target() and build their events in mouse(). Positions are in the receiver's
 * coordinates, so a point from centre() fits the same widget passed to tap().
 */
#include "UserInput.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

QWidget &UserInput::target(QWidget &widget)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(&widget))
        return *area->viewport();
    return widget;
}

QPoint UserInput::centre(QWidget &widget)
{
    return target(widget).rect().center();
}

void UserInput::mouse(QWidget &widget, int type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers modifiers)
{
    // The one point is given in three systems, the widget's, its window's and the screen's,
    // because handlers may read any of them.
    const QPointF local(at);
    const QPointF scene(widget.mapTo(widget.window(), at));
    const QPointF global(widget.mapToGlobal(at));
    QMouseEvent event(QEvent::Type(type), local, scene, global, button, held, modifiers);
    QApplication::sendEvent(&widget, &event);
}

void UserInput::press(QWidget &widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QWidget &receiver = target(widget);
    // A sent event skips the focus change that Qt makes for a real click, so it is made here,
    // before the press, and only for widgets that accept focus by clicking.
    if (receiver.focusPolicy() & Qt::ClickFocus)
        focus(receiver);
    mouse(receiver, QEvent::MouseButtonPress, at, button, button, modifiers);
}

void UserInput::release(QWidget &widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Qt counts the button as held during its press but no longer during its release, so the held
    // set is empty here.
    mouse(target(widget), QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
}

void UserInput::tap(QWidget &widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    press(widget, at, button, modifiers);
    release(widget, at, button, modifiers);
}

// Follows Qt's order for a double click: press, release, double-click, release. The double-click
// event stands in place of a second press.
void UserInput::doubleTap(QWidget &widget, QPoint at)
{
    tap(widget, at);
    QWidget &receiver = target(widget);
    mouse(receiver, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, {});
    mouse(receiver, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, {});
}

void UserInput::contextMenu(QWidget &widget, QPoint at, Qt::KeyboardModifiers modifiers)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at), modifiers);
    QApplication::sendEvent(&widget, &event);
}

// Sends both events to the widget itself, without going through its viewport and without moving
// the focus.
void UserInput::key(QWidget &widget, const KeyStroke &stroke)
{
    QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text);
    QApplication::sendEvent(&widget, &release);
}

void UserInput::focus(QWidget &widget)
{
    QWidget *window = widget.window();
    // The activation has to be processed before the focus is set, because a widget in an inactive
    // window gets the focus only once that window becomes active.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QApplication::processEvents();
    }
    widget.setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}
