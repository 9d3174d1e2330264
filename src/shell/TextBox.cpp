#include "shell/TextBox.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"

#include <QMouseEvent>

namespace shell {

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return ui::DBGrid::shiftOf(modifiers);
}

QPointF twipsOf(const QPointF &pixels)
{
    return {ui::toTwips(pixels.x()), ui::toTwips(pixels.y())};
}

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    emit MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), twipsOf(event->position()));
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    emit MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), twipsOf(event->position()));
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

} // namespace shell
