#pragma once

#include <QLineEdit>
#include <QPointF>

namespace shell {

// An entry box of the sales screen. Writing its text runs its change handler at once (QLineEdit's textChanged is
// synchronous); the pointer events carry the button (1 left, 2 right, 4 middle), the shift state (1 Shift, 2 Ctrl,
// 4 Alt) and the position in twips, as the screen's handlers expect.
class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

signals:
    void MouseDown(int button, int shift, QPointF pos);
    void MouseUp(int button, int shift, QPointF pos);
    void Click();
    // The forms runtime's key code and character code, by reference: a handler that sets one to 0 swallows the
    // key; a handler that changes the character code types that character instead.
    void KeyDown(int &keyCode, int shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int keyCode, int shift);
    void GotFocus();
    void LostFocus();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// The forms runtime's codes of a pointer button and of the keys held with it.
int buttonCode(Qt::MouseButton button);
int shiftCode(Qt::KeyboardModifiers modifiers);
// A position in pixels, in twips.
QPointF twipsOf(const QPointF &pixels);

} // namespace shell
