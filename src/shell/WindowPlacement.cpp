/*
 * Answers the main window's click, pointer, key and resize signals by moving or sizing it. Each
 * handler reads the current geometry afresh in twips, works out the new place and converts back to
 * pixels only when it applies it. The window's busy state decides whether a resize also centres
 * the window and stores its layout.
 */
#include "shell/WindowPlacement.h"

#include "common/BusyStates.h"
#include "platform/ui/ActiveResize.h"
#include "platform/ui/Twips.h"
#include "shell/ProgramState.h"
#include "shell/Screen.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

namespace shell {

namespace {

QRect toTwips(const QRect &pixels)
{
    return {ui::toTwips(pixels.x()), ui::toTwips(pixels.y()), ui::toTwips(pixels.width()),
            ui::toTwips(pixels.height())};
}

} // namespace

WindowPlacement::WindowPlacement(Screen &form) : m_form(form)
{
    connect(&m_form, &Screen::Click, this, [this] { Form_Click(); });
    connect(&m_form, &Screen::MouseMove, this, [this] { Form_MouseMove(); });
    // The key code is taken by value, so nothing done here can swallow the key.
    connect(&m_form, &Screen::KeyDown, this, [this](int keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    connect(&m_form, &Screen::Resize, this, [this] { Form_Resize(); });
}

QRect WindowPlacement::windowTwips() const
{
    // The outer frame, title bar included, matches what move() positions, so a place read here can
    // be written back unchanged.
    return toTwips(m_form.frameGeometry());
}

QRect WindowPlacement::screenTwips() const
{
    const QScreen *screen = m_form.screen() ? m_form.screen() : QGuiApplication::primaryScreen();
    return toTwips(QRect(QPoint(0, 0), screen->geometry().size()));
}

void WindowPlacement::moveToTwips(int left, int top)
{
    m_form.move(ui::twips(left), ui::twips(top));
}

void WindowPlacement::Form_Click()
{
    const QRect screen = screenTwips();
    QRect window = windowTwips();
    int left = std::max(window.x(), 0);
    int top = std::max(window.y(), 0);
    // The far edge is checked after the near one and wins: on a screen 15000 wide, a window 12000
    // wide at 4000 goes to 3000, and one 16000 wide goes to -1000.
    if (left + window.width() > screen.width())
        left = screen.width() - window.width();
    if (top + window.height() > screen.height())
        top = screen.height() - window.height();
    if (left != window.x() || top != window.y())
        moveToTwips(left, top);
}

void WindowPlacement::Form_MouseMove()
{
    const QRect screen = screenTwips();
    const QRect window = windowTwips();
    // Works on one axis. With a limit of 15000 and a length of 12000, a start of 4000 gives 2970
    // and a start of -50 gives 30; a start that fits comes back as it is, so no move follows.
    auto pulledBack = [](int start, int length, int limit) {
        if (start + length > limit)
            return limit - length - kStepTwips;
        if (start < 0)
            return kStepTwips;
        return start;
    };
    const int left = pulledBack(window.x(), window.width(), screen.width());
    const int top = pulledBack(window.y(), window.height(), screen.height());
    if (left != window.x() || top != window.y())
        moveToTwips(left, top);
}

void WindowPlacement::Form_KeyDown(int keyCode, int shift)
{
    // The shift state must match exactly: Ctrl and Shift held together do nothing.
    if (program().LayoutFixed || (shift != kShiftCtrl && shift != kShiftAlt))
        return;
    int dx = 0, dy = 0;
    switch (keyCode) {
    case kKeyRight:
        dx = kStepTwips;
        break;
    case kKeyLeft:
        dx = -kStepTwips;
        break;
    case kKeyUp:
        dy = -kStepTwips;
        break;
    case kKeyDown:
        dy = kStepTwips;
        break;
    default:
        return;
    }
    if (shift == kShiftCtrl) {
        const QRect window = windowTwips();
        moveToTwips(window.x() + dx, window.y() + dy);
    } else {
        // Sizing starts from the inner width and height because resize() sets those; starting from
        // the outer frame would add the border and title bar again at every key press.
        m_form.resize(ui::twips(ui::toTwips(m_form.width()) + dx), ui::twips(ui::toTwips(m_form.height()) + dy));
    }
}

void WindowPlacement::Form_Resize()
{
    // Centring and storing run for one resize per refill: the state goes back to idle at the end,
    // and later resizes only place the panel.
    if (m_form.BusyState == common::busy::kListRefilling) {
        const QRect screen = screenTwips();
        const QRect window = windowTwips();
        moveToTwips((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
        m_form.ActiveResize1->Store(&m_form, true, QStringLiteral("VelmarisTbl"));
        m_form.BusyState = common::busy::kIdle;
    }
    const QRect window = windowTwips();
    QFrame *panel = m_form.Frame3;
    // A window 15000 twips wide and a panel of 6000 put the panel's left edge at 4500, which is
    // 300 pixels.
    panel->move(ui::twips((window.width() - ui::toTwips(panel->width())) / 2),
                ui::twips((window.height() - ui::toTwips(panel->height())) / 2));
}

} // namespace shell
