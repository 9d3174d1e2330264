#include "shell/WindowPlacement.h"

#include "ActivatedFixture.h"

#include "common/DataRefresh.h"
#include "platform/io/Clock.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/ActiveResize.h"
#include "shell/Label.h"
#include "shell/LongPressExit.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using shell::WindowPlacement;
using window::Form1;

namespace {

QSize screenSize(const Form1 &window)
{
    return window.screen()->geometry().size();
}

} // namespace

// Ctrl and an arrow move the window by 30 twips (2 pixels), Alt and an arrow size it; nothing while the layout is
// fixed or with any other keys held.
TEST_F(ActivatedFixture, ArrowKeysMoveAndSizeTheWindowWhileTheLayoutIsFree)
{
    struct Case
    {
        const char *name;
        int key;
        int shift;
        bool fixed;
        QPoint move;
        QSize grow;
    };
    const Case cases[] = {
        {"ctrl right", WindowPlacement::kKeyRight, 2, false, {2, 0}, {0, 0}},
        {"ctrl left", WindowPlacement::kKeyLeft, 2, false, {-2, 0}, {0, 0}},
        {"ctrl up", WindowPlacement::kKeyUp, 2, false, {0, -2}, {0, 0}},
        {"ctrl down", WindowPlacement::kKeyDown, 2, false, {0, 2}, {0, 0}},
        {"alt right", WindowPlacement::kKeyRight, 4, false, {0, 0}, {2, 0}},
        {"alt left", WindowPlacement::kKeyLeft, 4, false, {0, 0}, {-2, 0}},
        {"alt up", WindowPlacement::kKeyUp, 4, false, {0, 0}, {0, -2}},
        {"alt down", WindowPlacement::kKeyDown, 4, false, {0, 0}, {0, 2}},
        {"ctrl alt right", WindowPlacement::kKeyRight, 6, false, {0, 0}, {0, 0}},
        {"right alone", WindowPlacement::kKeyRight, 0, false, {0, 0}, {0, 0}},
        {"ctrl home", 36, 2, false, {0, 0}, {0, 0}},
        {"fixed ctrl right", WindowPlacement::kKeyRight, 2, true, {0, 0}, {0, 0}},
        {"fixed alt up", WindowPlacement::kKeyUp, 4, true, {0, 0}, {0, 0}},
    };
    Form1 &window = start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.move(100, 100);
        window.resize(600, 400);
        shell::program().LayoutFixed = c.fixed;
        emit window.KeyDown(c.key, c.shift);
        EXPECT_EQ(window.pos(), QPoint(100, 100) + c.move);
        EXPECT_EQ(window.size(), QSize(600, 400) + c.grow);
    }
}

// Moving over the window pulls it back on screen with a 30-twip margin; a tap puts it flush with the edge.
TEST_F(ActivatedFixture, WindowIsKeptOnTheScreen)
{
    Form1 &window = start();
    window.resize(400, 300);
    const QSize screen = screenSize(window);
    struct Case
    {
        const char *name;
        QPoint from;
        QPoint afterMove;
        QPoint afterTap;
    };
    const Case cases[] = {
        {"right edge 10 px out", {screen.width() - 390, 50}, {screen.width() - 402, 50}, {screen.width() - 400, 50}},
        {"bottom edge out", {50, screen.height() - 290}, {50, screen.height() - 302}, {50, screen.height() - 300}},
        {"left edge -3 px", {-3, 50}, {2, 50}, {0, 50}},
        {"top edge -3 px", {50, -3}, {50, 2}, {50, 0}},
        {"inside", {50, 60}, {50, 60}, {50, 60}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.move(c.from);
        emit window.MouseMove(0, 0, QPointF(10, 10));
        EXPECT_EQ(window.pos(), c.afterMove);
        window.move(c.from);
        emit window.Click();
        EXPECT_EQ(window.pos(), c.afterTap);
    }

    // The events themselves: a tap on the bare background, and none on a control.
    window.move(-3, 50);
    QMouseEvent onHeader(QEvent::MouseButtonRelease, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
    QApplication::sendEvent(window.Label1.at(0), &onHeader);
    EXPECT_EQ(window.pos(), QPoint(-3, 50));
    QMouseEvent onBackground(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                             Qt::NoModifier);
    QApplication::sendEvent(&window, &onBackground);
    EXPECT_EQ(window.pos(), QPoint(0, 50));
    QKeyEvent ctrlRight(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
    QApplication::sendEvent(&window, &ctrlRight);
    EXPECT_EQ(window.pos(), QPoint(2, 50));
}

// A resize always re-centres the print panel; at BusyState 99 it also centres the window and stores its layout.
TEST_F(ActivatedFixture, ResizeCentresThePanelAndAtNinetyNineTheWindow)
{
    Form1 &window = start();
    // A hidden window gets its resize events only when it is shown.
    window.show();
    const QSize screen = screenSize(window);
    for (const float busy : {0.0f, 99.0f}) {
        SCOPED_TRACE(busy);
        io::DeleteSetting(ui::ActiveResize::settingsApplication(), QStringLiteral("VelmarisTbl"));
        window.move(7, 9);
        window.BusyState = busy;
        window.resize(busy == 0 ? QSize(700, 500) : QSize(720, 520));
        // Measured on the window's outer size, as its placement is.
        const QSize outer = window.frameGeometry().size();
        const QFrame *panel = window.Frame3;
        EXPECT_NEAR(panel->x(), (outer.width() - panel->width()) / 2, 1);
        EXPECT_NEAR(panel->y(), (outer.height() - panel->height()) / 2, 1);
        EXPECT_EQ(window.BusyState, 0.0f);
        const bool centred = busy == 99.0f;
        const QPoint middle((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
        EXPECT_LE((window.pos() - (centred ? middle : QPoint(7, 9))).manhattanLength(), 1);
        EXPECT_EQ(io::GetAllSettings(ui::ActiveResize::settingsApplication(), "VelmarisTbl").isEmpty(), !centred);
    }
}

namespace {

// The timer ticks every 200 ms of the program's clock while the exit button is held.
void holdFor(Form1 &window, int ms)
{
    for (int held = 0; held < ms; held += 200) {
        io::Clock::advanceMs(200);
        window.longPress().Timer1_Timer();
    }
}

// A finger on the exit button: pressed, moved (to a point of the button, or off it), lifted.
void pointerOnExit(Form1 &window, QEvent::Type type, QPoint at = QPoint(5, 5))
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, window.Command3->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(window.Command3, &event);
}

} // namespace

// Held four seconds the exit button closes the program on the first tick past the deadline; released earlier it
// does not, but the layout is no longer fixed either way.
TEST_F(ActivatedFixture, HoldingTheExitButtonFourSecondsCloses)
{
    struct Case
    {
        int heldMs;
        bool closes;
    };
    for (const Case c : {Case{3000, false}, Case{3800, false}, Case{4000, false}, Case{4200, true}}) {
        SCOPED_TRACE(c.heldMs);
        Form1 &window = start();
        window.show();
        shell::program().LayoutFixed = true;
        pointerOnExit(window, QEvent::MouseButtonPress);
        EXPECT_TRUE(window.Timer1->isActive());
        EXPECT_EQ(window.Timer1->interval(), 200);
        EXPECT_FALSE(shell::program().LayoutFixed);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // A finger that slides off the button while holding it still holds it.
        pointerOnExit(window, QEvent::MouseMove, QPoint(-40, -40));
        holdFor(window, c.heldMs);
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(common::IsFormLoaded(&window), !c.closes);
        if (!c.closes) {
            pointerOnExit(window, QEvent::MouseButtonRelease, QPoint(-40, -40));
            EXPECT_FALSE(window.Timer1->isActive());
            EXPECT_EQ(window.LongPressUntil, 0.0f);
            holdFor(window, 2000);
            EXPECT_TRUE(window.isVisible());
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(shell::program().LayoutFixed);
    }
}

// A grid's long press shares the deadline and the timer; it is only cleared, also while the hourglass shows.
TEST_F(ActivatedFixture, AGridLongPressNeverClosesTheProgram)
{
    Form1 &window = start();
    window.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window.LongPressUntil = float(io::Clock::secondsSinceMidnight()) + 2;
    window.Timer1->start();
    holdFor(window, 3000);
    EXPECT_EQ(window.LongPressUntil, 0.0f);
    EXPECT_TRUE(window.isVisible());
    QApplication::restoreOverrideCursor();

    // Lifting the finger from an entry box stops the timer and leaves the deadline to it.
    pointerOnExit(window, QEvent::MouseButtonPress);
    emit window.Text1.at(1)->MouseUp(1, 0, QPointF());
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_NE(window.LongPressUntil, 0.0f);
    pointerOnExit(window, QEvent::MouseButtonRelease);
}

// Until the first activation enables it, the exit button arms nothing.
TEST_F(ActivatedFixture, TheDisabledExitButtonArmsNoLongPress)
{
    Form1 &window = newForm();
    ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
    ASSERT_FALSE(window.Command3->isEnabled());
    shell::program().LayoutFixed = true;
    pointerOnExit(window, QEvent::MouseButtonPress);
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_EQ(window.LongPressUntil, 0.0f);
    EXPECT_TRUE(shell::program().LayoutFixed);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    pointerOnExit(window, QEvent::MouseButtonRelease);
}
