/*
 * Turns Qt's mouse, key and focus events into signals that carry the forms runtime's codes. Apart
 * from the key press, each handler lets QLineEdit act first, so a slot sees the caret and focus
 * already updated. A key press goes the other way: KeyDown, then KeyPress, may change or swallow
 * the key before the text is touched.
 */
#include "shell/TextBox.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Strings.h"

#include <QFocusEvent>
#include <QKeyEvent>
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

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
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
    // A click needs the left button let go inside the box; dragging out of it raises MouseUp
    // alone.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    int code = ui::DBGrid::keyCodeOf(event->key(), event->modifiers());
    if (code != 0) {
        emit KeyDown(code, shiftCode(event->modifiers()));
        if (code == 0) {
            event->accept();
            return;
        }
    }
    const QString typed = event->text();
    // Keys without text, such as the arrows, and Delete, whose text is 0x7f, raise no KeyPress.
    if (typed.isEmpty() || typed.at(0) == QChar(0x7f)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int original = vb::Asc(typed.left(1));
    int ascii = original;
    emit KeyPress(ascii);
    // With the code unchanged the event itself is passed on, so Backspace (8) still deletes.
    if (ascii == original) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // A slot that turns 97 into 65 gets "A" typed over the selection; 0 types nothing.
    if (ascii != 0)
        insert(vb::Chr(ascii));
}

void TextBox::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    // Auto-repeat sends a release with every repeated press; the runtime raised key-up once, at the real release.
    if (event->isAutoRepeat())
        return;
    // Keys the runtime had no code of its own for (Turkish letters among them) are released as code 0.
    emit KeyUp(ui::DBGrid::keyCodeOf(event->key(), event->modifiers()), shiftCode(event->modifiers()));
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit LostFocus();
}

} // namespace shell
