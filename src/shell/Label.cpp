/*
 * Turns caption writes and mouse events into signals: a changed caption raises Change, a press
 * raises MouseDown, and a left-button release inside the label raises Click.
 */
#include "shell/Label.h"

#include "shell/TextBox.h"

#include <QMouseEvent>

namespace shell {

Label::Label(QWidget *parent) : QLabel(parent)
{
}

void Label::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    // The text is set before the signal, so a handler reading Caption() sees the new value.
    setText(caption);
    emit Change();
}

void Label::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), twipsOf(event->position()),
                   event->globalPosition().toPoint());
    // A press on a label is the label's, not the window background's.
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the widget that took the press, even after the pointer has slid off
    // it; the rectangle test drops that case.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    event->accept();
}

} // namespace shell
