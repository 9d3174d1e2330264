/*
 * Checks that a window's place and size can be stored and restored by layout name, and that its
 * controls and their fonts scale with its size. Tests of scaled controls build a Window, call
 * captureDesign() once its geometry is set, then change the size directly or through Restore and
 * compare whole rectangles. Stored layouts are settings in the section ActiveResize, keyed by
 * layout name, and some tests write them directly to control what Restore finds. The last test has
 * no stored layout and takes its numbers from the real screen.
 */
#include "platform/ui/ActiveResize.h"

#include "platform/io/SettingsStore.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window laid out by hand at 400 x 200, as the program's windows are: a button with a font of its own, a frame
// holding a button, and a frame whose label a layout places.
struct Window
{
    QWidget window;
    QPushButton *button = new QPushButton("Tamam", &window);
    QFrame *frame = new QFrame(&window);
    QPushButton *inFrame = new QPushButton("Sil", frame);
    QFrame *laidOut = new QFrame(&window);
    QLabel *managed = new QLabel("Bakiye", laidOut);
    // Built before the constructor body gives the controls their geometry, so a test calls
    // captureDesign() itself afterwards. Being declared last, it is destroyed before the window it
    // was given.
    ui::ActiveResize resizer{&window};

    Window()
    {
        window.resize(400, 200);
        window.move(20, 30);
        button->setGeometry(40, 20, 100, 50);
        QFont font = button->font();
        font.setPointSizeF(20);
        button->setFont(font);
        frame->setGeometry(200, 100, 160, 80);
        inFrame->setGeometry(16, 8, 64, 40);
        laidOut->setGeometry(0, 150, 100, 50);
        auto *layout = new QVBoxLayout(laidOut);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(managed);
    }

    void resize(int width, int height)
    {
        window.resize(width, height);
        // Lets pending events run, so that geometry read after this call is the settled one.
        QApplication::processEvents();
    }
};

class ActiveResizeTest : public ::testing::Test
{
protected:
    TempHome home;
};

TEST_F(ActiveResizeTest, ALayoutStoredByOneWindowComesBackInAnother)
{
    {
        QWidget first;
        ui::ActiveResize resizer(&first);
        first.resize(500, 320);
        first.move(60, 70);
        resizer.Store(&first, true, "VelmarisKlv"); // an earlier layout, replaced below
        first.resize(450, 280);
        first.move(30, 40);
        resizer.Store(&first, true, "VelmarisKlv");
        // Only the size has changed since the last store, so this layout is expected at 30, 40 as
        // well.
        first.resize(300, 150);
        resizer.Store(&first, true, "VelmarisMik");
    }
    const struct
    {
        const char *name;
        QRect expected;
    } cases[] = {
        {"VelmarisKlv", {30, 40, 450, 280}}, {"velmarisklv", {30, 40, 450, 280}}, {"VelmarisMik", {30, 40, 300, 150}}};
    // The lower-case name must find the same layout. Each second window starts at 5, 5 with 200 x
    // 100, which matches no stored layout, so a Restore that did nothing would fail.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget second;
        second.resize(200, 100);
        second.move(5, 5);
        ui::ActiveResize resizer(&second);
        resizer.Restore(&second, true, c.name);
        EXPECT_EQ(QRect(second.pos(), second.size()), c.expected);
    }
    EXPECT_EQ(io::GetSetting("ActiveResize", "VelmarisKlv", "Width"), "450") << "a store of its own, by layout name";
}

TEST_F(ActiveResizeTest, WithoutAUsableLayoutTheWindowKeepsItsDesign)
{
    const struct
    {
        const char *what;
        const char *width;
    } cases[] = {{"nothing stored", nullptr}, {"no number", "geniş"}, {"no size", "0"}};
    // The case without stored values has to run first, because the later ones write to the same
    // layout name.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.width) {
            io::SaveSetting("ActiveResize", "VelmarisTbl", "Left", "10");
            io::SaveSetting("ActiveResize", "VelmarisTbl", "Top", "10");
            io::SaveSetting("ActiveResize", "VelmarisTbl", "Width", c.width);
            io::SaveSetting("ActiveResize", "VelmarisTbl", "Height", "300");
        }
        Window w;
        w.resizer.captureDesign();
        w.resizer.Restore(&w.window, true, "VelmarisTbl");
        // Left and Top were stored as a valid 10, 10, yet the window stays at 20, 30: an unusable
        // width rejects the whole layout, not just the size.
        EXPECT_EQ(QRect(w.window.pos(), w.window.size()), QRect(20, 30, 400, 200));
        EXPECT_EQ(w.button->geometry(), QRect(40, 20, 100, 50));
    }
}

TEST_F(ActiveResizeTest, ControlsFollowTheWindowsSize)
{
    Window w;
    w.resizer.captureDesign();
    w.window.show();
    QApplication::processEvents();
    const QRect managedBefore = w.managed->geometry();

    // At 800 x 100 the factors are 2 across and 0.5 down, so the button's 40, 20, 100, 50 becomes
    // 80, 10, 200, 25. The font takes the smaller factor: 20 * 0.5 = 10. At 40 x 20 it would be 2
    // points, so the minimum applies.
    const struct
    {
        QSize size;
        QRect button;
        QRect inFrame;
        double pointSize;
    } cases[] = {
        {{800, 100}, {80, 10, 200, 25}, {32, 4, 128, 20}, 10},
        {{200, 400}, {20, 40, 50, 100}, {8, 16, 32, 80}, 10},
        {{40, 20}, {4, 2, 10, 5}, {2, 1, 6, 4}, ui::ActiveResize::kMinimumPointSize},
        {{400, 200}, {40, 20, 100, 50}, {16, 8, 64, 40}, 20}, // back at the design size, nothing has drifted
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        w.resize(c.size.width(), c.size.height());
        // The expected rectangles hold only at exactly this size, so nothing is compared if the
        // platform gave the window another one.
        ASSERT_EQ(w.window.size(), c.size);
        EXPECT_EQ(w.button->geometry(), c.button);
        EXPECT_EQ(w.inFrame->geometry(), c.inFrame);
        EXPECT_DOUBLE_EQ(w.button->font().pointSizeF(), c.pointSize);
    }
    EXPECT_EQ(w.managed->geometry(), managedBefore) << "a layout's control is the layout's";
}

TEST_F(ActiveResizeTest, ControlsPlacedByCodeScaleFromWhereTheyWerePut)
{
    Window w;
    w.resizer.captureDesign();
    w.window.show();
    w.resize(800, 400);

    // Placed by code at the current size: a control moved, one created after the design was taken.
    w.button->setGeometry(100, 100, 50, 50);
    auto *late = new QPushButton("Yeni", &w.window);
    late->setGeometry(10, 20, 30, 40);
    QFont font = late->font();
    font.setPointSizeF(16);
    late->setFont(font);

    // Both controls were placed while the factor was 2, so going back to the design size halves
    // them: 100, 100, 50, 50 becomes 50, 50, 25, 25, and 16 points become 8.
    w.resize(400, 200);
    EXPECT_EQ(w.button->geometry(), QRect(50, 50, 25, 25));
    EXPECT_EQ(late->geometry(), QRect(5, 10, 15, 20));
    EXPECT_DOUBLE_EQ(late->font().pointSizeF(), 8);
    delete late;
    w.resize(800, 400); // a deleted control is forgotten
    EXPECT_EQ(w.button->geometry(), QRect(100, 100, 50, 50));
}

TEST_F(ActiveResizeTest, RestoreScalesTheControlsOfAWindowNotShownYet)
{
    io::SaveSetting("ActiveResize", "VelmarisTbl", "Left", "0");
    io::SaveSetting("ActiveResize", "VelmarisTbl", "Top", "0");
    io::SaveSetting("ActiveResize", "VelmarisTbl", "Width", "600");
    io::SaveSetting("ActiveResize", "VelmarisTbl", "Height", "100");
    Window w;
    w.resizer.captureDesign();
    w.resizer.Restore(&w.window, true, "VelmarisTbl");
    // The factors are 600 / 400 = 1.5 and 100 / 200 = 0.5. Qt holds back the resize event of a
    // hidden widget until it is shown, so the scaling cannot wait for that event.
    EXPECT_EQ(w.button->geometry(), QRect(60, 10, 150, 25));
}

TEST_F(ActiveResizeTest, ADesignScreenScalesAndCentresAWindowWithoutALayout)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(683, 384);
    ui::ActiveResize resizer(&window);
    resizer.setDesignScreen(QSize(1366, 768));
    resizer.setAutoCenter(true);
    resizer.Restore(&window, true, "VelmarisKlv");
    // The window is half the design screen in both directions, so it must come out at about half
    // the available area: 400 x 300 on a screen with 800 x 600 available.
    const QSize expected(qRound(683.0 * screen.width() / 1366), qRound(384.0 * screen.height() / 768));
    EXPECT_EQ(window.size(), expected);
    // QRect::center() rounds to whole pixels, hence the tolerance of one.
    EXPECT_LE(std::abs(QRect(window.pos(), window.size()).center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(QRect(window.pos(), window.size()).center().y() - screen.center().y()), 1);
}

} // namespace
