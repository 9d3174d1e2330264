#pragma once

#include "common/KeyCodes.h"

#include <QObject>
#include <QRect>

namespace shell {

class Screen;

// Keeps the main window on the screen, moves and sizes it from the keyboard while the layout is not fixed, and
// re-centres the window and the print panel when it is resized. Lengths are worked in twips, the unit the window
// was laid out in; each step of the keys is 30 twips (two pixels).
class WindowPlacement : public QObject
{
public:
    static constexpr int kStepTwips = 30;
    // The forms runtime's key codes of the arrows and the shift states that move (Ctrl) and size (Alt).
    static constexpr int kKeyLeft = common::keys::kLeft, kKeyUp = common::keys::kUp, kKeyRight = common::keys::kRight,
                         kKeyDown = common::keys::kDown;
    static constexpr int kShiftCtrl = common::keys::kCtrlMask, kShiftAlt = common::keys::kAltMask;

    explicit WindowPlacement(Screen &form);

    // A tap on the background: empties the window's tag text and puts the window flush inside the screen.
    void Form_Click();
    // The pointer over the background: pulls the window back on screen with a 30-twip margin.
    void Form_MouseMove();
    void Form_KeyDown(int keyCode, int shift);
    void Form_Resize();

private:
    // The window's outer rectangle and the whole screen, in twips.
    QRect windowTwips() const;
    QRect screenTwips() const;
    void moveToTwips(int left, int top);

    Screen &m_form;
};

} // namespace shell
