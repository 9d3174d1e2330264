/*
 * Sends the widget a left press and then a release at its centre, both handled before the call
 * returns.
 */
#include "support/Taps.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace support {

void tapCentre(QWidget &widget)
{
    const QPointF at(widget.rect().center());
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    // The left button is the one that changed, but none is held any more.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

} // namespace support
