#pragma once

#include "KeyStroke.h"

#include <QPoint>
#include <Qt>

class QWidget;

// The pointer and key events a user's finger and keyboard make, delivered to a widget as the window system would
// (through the application, so event filters and the widget's own handlers run). A position is in the widget's
// coordinates; for a scroll area (a grid, a list) events go to its viewport.
class UserInput
{
public:
    static void press(QWidget &widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    static void release(QWidget &widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    static void tap(QWidget &widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = {});
    static void doubleTap(QWidget &widget, QPoint at);
    // The context-menu request (the right button or the menu key).
    static void contextMenu(QWidget &widget, QPoint at, Qt::KeyboardModifiers modifiers = {});
    static void key(QWidget &widget, const KeyStroke &stroke);
    // Gives the focus as a tap would, so that focus-in (and the previous widget's focus-out) run.
    static void focus(QWidget &widget);

    static QWidget &target(QWidget &widget);
    static QPoint centre(QWidget &widget);

private:
    static void mouse(QWidget &widget, int type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers modifiers);
};
