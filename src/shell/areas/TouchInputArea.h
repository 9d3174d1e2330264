#pragma once

#include <QPointer>
#include <QWidget>

namespace shell {

class Form3;
class TextBox;

// The on-screen keyboard and numeric keypad: the hidden boxes they write into and their windows while loaded.
struct TouchInputArea
{
    TextBox *Text5 = nullptr; // hidden box the keyboard writes into
    TextBox *Text3 = nullptr; // hidden box the keypad writes into
    // The on-screen keyboard window while it is loaded.
    QPointer<QWidget> KeyboardWindow;
    // The numeric keypad window while it is loaded.
    QPointer<Form3> KeypadWindow;
};

} // namespace shell
