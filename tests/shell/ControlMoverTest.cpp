#include "shell/ControlMover.h"

#include "ActivatedFixture.h"

#include "platform/io/SettingsStore.h"
#include "window/Form1.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QRegularExpression>

using shell::ControlMover;
using window::Form1;

namespace {

// Pointer events as the window system delivers them: the position on the screen is what the drag measures.
void send(QWidget *target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint global)
{
    const QPointF local = target->mapFromGlobal(QPointF(global));
    QMouseEvent event(type, local, QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void press(QWidget *target, Qt::MouseButton button, QPoint global)
{
    send(target, QEvent::MouseButtonPress, button, button, global);
}

void moveTo(QWidget *target, Qt::MouseButtons held, QPoint global)
{
    send(target, QEvent::MouseMove, Qt::NoButton, held, global);
}

QPoint centreOnScreen(const QWidget *widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// Geometry in twips, as the mover and the stored settings see it.
QRect twipsOf(const QWidget *widget)
{
    const QRect g = widget->geometry();
    return {g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15};
}

} // namespace

// Handle x drag (twips) -> the control's new place and size; a step that would leave a negative width or height
// is dropped whole, handle 7 included.
TEST(ControlMoverDrag, TableOfHandlesAndDrags)
{
    const QRect frame(3000, 1200, 1200, 900);
    struct Case
    {
        int handle;
        QPoint drag;
        std::optional<QRect> result;
    };
    const Case cases[] = {
        {0, {-300, -150}, QRect(2700, 1050, 1500, 1050)},
        {1, {45, -150}, QRect(3000, 1050, 1200, 1050)},
        {2, {300, 150}, QRect(3000, 1350, 1500, 750)},
        {3, {300, 90}, QRect(3000, 1200, 1500, 900)},
        {4, {300, 150}, QRect(3000, 1200, 1500, 1050)},
        {5, {-60, 150}, QRect(3000, 1200, 1200, 1050)},
        {6, {-300, 150}, QRect(2700, 1200, 1500, 1050)},
        {7, {-300, 15}, QRect(2700, 1200, 1500, 900)},
        {8, {500, -200}, QRect(3500, 1000, 1200, 900)},
        // Down to nothing is allowed; beyond it the step is dropped.
        {3, {-1200, 0}, QRect(3000, 1200, 0, 900)},
        {3, {-1215, 0}, std::nullopt},
        {7, {1215, 0}, std::nullopt},
        {0, {-15, 915}, std::nullopt},
        {1, {0, 915}, std::nullopt},
        {2, {-1500, 0}, std::nullopt},
        {5, {0, -915}, std::nullopt},
        {6, {1500, -30}, std::nullopt},
        {8, {-9000, -9000}, QRect(-6000, -7800, 1200, 900)},
        {9, {15, 15}, std::nullopt},
        {-1, {15, 15}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << c.handle << " by " << c.drag.x() << "," << c.drag.y());
        EXPECT_EQ(ControlMover::dragged(c.handle, frame, c.drag), c.result);
    }
}

// A right press on the frame shows nine squares around it, each with the pointer of its direction; a second one
// places them again without making more.
TEST_F(ActivatedFixture, RightPressShowsNineHandlesAroundTheFrame)
{
    Form1 &window = start();
    window.FatFrame->show();
    window.StkFrame->show();
    ControlMover &mover = window.controlMover();
    EXPECT_EQ(mover.handle(1), nullptr);

    press(window.StkFrame, Qt::RightButton, window.StkFrame->mapToGlobal(QPoint(1, 1)));
    const Qt::CursorShape pointers[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                        Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                        Qt::SizeBDiagCursor, Qt::SizeHorCursor,   Qt::SizeAllCursor};
    const QRect frame = window.StkFrame->geometry();
    const QRect around = frame.adjusted(-6, -6, 6, 6);
    for (int i = 0; i < ControlMover::kHandles; ++i) {
        SCOPED_TRACE(i);
        QWidget *square = mover.handle(i);
        ASSERT_NE(square, nullptr);
        EXPECT_EQ(square->objectName(), QStringLiteral("handle_%1").arg(i));
        EXPECT_EQ(square->parentWidget(), window.FatFrame);
        EXPECT_TRUE(square->isVisibleTo(window.FatFrame));
        EXPECT_EQ(square->cursor().shape(), pointers[i]);
        EXPECT_TRUE(around.contains(square->geometry()));
        // Only the centre square lies on the frame.
        EXPECT_EQ(frame.intersects(square->geometry()), i == 8);
    }
    EXPECT_EQ(mover.handle(4)->pos(), frame.bottomRight() + QPoint(1, 1));

    window.StkFrame->move(frame.topLeft() + QPoint(20, 10));
    press(window.StkFrame, Qt::RightButton, window.StkFrame->mapToGlobal(QPoint(1, 1)));
    EXPECT_EQ(mover.handle(4)->pos(), window.StkFrame->geometry().bottomRight() + QPoint(1, 1));
    EXPECT_EQ(window.FatFrame->findChildren<QWidget *>(QRegularExpression("^handle_")).size(), 9);

    // Hiding the frame takes its handles away.
    window.StkFrame->hide();
    EXPECT_FALSE(mover.handle(0)->isVisibleTo(window.FatFrame));
}

// Drags by the pointer's screen position: handles follow the frame, a step that would turn the size negative is
// dropped, and moves without the left button alone change nothing.
TEST_F(ActivatedFixture, DraggingHandlesMovesAndSizesTheFrame)
{
    Form1 &window = start();
    window.FatFrame->show();
    window.StkFrame->show();
    ControlMover &mover = window.controlMover();
    press(window.StkFrame, Qt::RightButton, window.StkFrame->mapToGlobal(QPoint(1, 1)));
    const QRect start = twipsOf(window.StkFrame);

    // Handle 4 by (+300, +150) twips, in two steps.
    QWidget *corner = mover.handle(4);
    QPoint pointer = centreOnScreen(corner);
    press(corner, Qt::LeftButton, pointer);
    moveTo(corner, Qt::LeftButton, pointer + QPoint(12, 6));
    moveTo(corner, Qt::LeftButton, pointer + QPoint(20, 10));
    EXPECT_EQ(twipsOf(window.StkFrame), start.adjusted(0, 0, 300, 150));
    EXPECT_EQ(centreOnScreen(corner), pointer + QPoint(20, 10));

    // No button, the right button, or both buttons: nothing.
    const QRect dragged = twipsOf(window.StkFrame);
    moveTo(corner, Qt::NoButton, pointer + QPoint(60, 60));
    moveTo(corner, Qt::RightButton, pointer + QPoint(70, 70));
    moveTo(corner, Qt::LeftButton | Qt::RightButton, pointer + QPoint(80, 80));
    EXPECT_EQ(twipsOf(window.StkFrame), dragged);

    // Handle 7 by -300: the left edge goes left, the right edge stays.
    QWidget *left = mover.handle(7);
    pointer = centreOnScreen(left);
    press(left, Qt::LeftButton, pointer);
    moveTo(left, Qt::LeftButton, pointer + QPoint(-20, 0));
    EXPECT_EQ(twipsOf(window.StkFrame), dragged.adjusted(-300, 0, 0, 0));

    // Handle 3 dragged left beyond the left edge: the width stops at the last allowed step, and the pointer coming
    // back widens it from there.
    const QRect before = twipsOf(window.StkFrame);
    QWidget *right = mover.handle(3);
    pointer = centreOnScreen(right);
    press(right, Qt::LeftButton, pointer);
    const int width = window.StkFrame->width();
    moveTo(right, Qt::LeftButton, pointer - QPoint(width - 10, 0));
    EXPECT_EQ(window.StkFrame->width(), 10);
    moveTo(right, Qt::LeftButton, pointer - QPoint(width + 40, 0));
    EXPECT_EQ(window.StkFrame->width(), 10);
    EXPECT_EQ(twipsOf(window.StkFrame).topLeft(), before.topLeft());
    moveTo(right, Qt::LeftButton, pointer - QPoint(width - 30, 0));
    EXPECT_EQ(window.StkFrame->width(), 30);

    // Handle 8 by (+500, -200) twips (rounded to whole pixels: 33 and 13): the frame moves, its size stays.
    const QRect sized = twipsOf(window.StkFrame);
    QWidget *centre = mover.handle(8);
    pointer = centreOnScreen(centre);
    press(centre, Qt::LeftButton, pointer);
    moveTo(centre, Qt::LeftButton, pointer + QPoint(33, -13));
    EXPECT_EQ(twipsOf(window.StkFrame), sized.translated(495, -195));
}

// A left press hides the handles and stores where the frame stands, moved or not; the next start puts it there.
TEST_F(ActivatedFixture, LeftPressStoresTheFramePositionForTheNextStart)
{
    Form1 &window = start();
    window.FatFrame->show();
    window.StkFrame->show();
    press(window.StkFrame, Qt::RightButton, window.StkFrame->mapToGlobal(QPoint(1, 1)));
    window.StkFrame->move(200, 80);
    press(window.StkFrame, Qt::LeftButton, window.StkFrame->mapToGlobal(QPoint(1, 1)));
    for (int i = 0; i < ControlMover::kHandles; ++i)
        EXPECT_FALSE(window.controlMover().handle(i)->isVisibleTo(window.FatFrame)) << i;
    EXPECT_EQ(setting(kExe, "Size", "StkFrameL"), QStringLiteral("3000"));
    EXPECT_EQ(setting(kExe, "Size", "StkFrameT"), QStringLiteral("1200"));

    Form1 &again = start();
    EXPECT_EQ(again.StkFrame->pos(), QPoint(200, 80));
}
