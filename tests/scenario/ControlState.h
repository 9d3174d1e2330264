#pragma once

#include <QString>

class QObject;
class QWidget;

// What a user sees of a control: whether it is shown and enabled, and its text, caption, value or date.
class ControlState
{
public:
    static bool shown(const QObject &control);
    static bool enabled(const QObject &control);
    // The text as shown: a box's text, a button's or label's caption, a combo's entry, a date as yyyy-mm-dd, a
    // window's title, a grid's current cell.
    static QString text(const QObject &control);
    // "<text>[ checked][ disabled]", or "hidden" when the control is not shown.
    static QString describe(const QObject &control);
    // A widget a user can reach: shown and enabled, or ScenarioError saying why not.
    static QWidget &reachable(QObject &control, const QString &name);
    // As reachable, for a control of any kind (a menu item too).
    static void requireReachable(const QObject &control, const QString &name);
};
