#pragma once

#include <QObject>

namespace shell {

struct ComponentsArea;
struct EntryLineArea;
struct SharedState;
class WindowServices;

// Holding the exit button closes the program: the press arms a deadline four seconds ahead (in seconds since
// midnight, from the program's clock) and shows the hourglass; Timer1, ticking every 200 ms, closes the window on
// the first tick past the deadline while the button is still held. A release before it disarms. Grids arm the same
// deadline for their own long press; the tick only clears theirs.
//
// Any press on the exit button leaves the window layout unfixed, so that the user can place the window again.
class LongPressExit : public QObject
{
public:
    static constexpr float kHoldSeconds = 4;

    LongPressExit(EntryLineArea &entry, ComponentsArea &components, SharedState &state, WindowServices &window);
    ~LongPressExit() override;

    void Command3_MouseDown();
    void Command3_MouseUp();
    // Lifting the finger from an entry box ends any long press there; the deadline is left to the timer.
    void Text1_MouseUp();
    void Timer1_Timer();

    bool exitHeld() const { return m_exitHeld; }

protected:
    // The exit button's pointer presses and releases (any button, while it is enabled).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showHourglass(bool on);

    EntryLineArea &m_entry;
    ComponentsArea &m_components;
    SharedState &m_state;
    WindowServices &m_window;
    bool m_exitHeld = false;
    bool m_hourglass = false;
};

} // namespace shell
