/*
 * Lets a control be moved and resized by dragging handles laid around it. An event filter on the
 * frame and on the handles turns Qt mouse events into calls: a right press selects the frame and
 * lays out the handles, a press on a handle records the starting point, and each move shifts the
 * control by the distance since the last step carried out. The arithmetic is in twips, and pixels
 * are converted where widgets are read or set. The selected control and the grab point are the
 * state shared between these calls.
 */
#include "shell/ControlMover.h"

#include "platform/ui/Twips.h"
#include "platform/vb/Conversion.h"
#include "shell/areas/InvoiceFrameArea.h"

#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace shell {

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

QRect inTwips(const QRect &pixels)
{
    return {ui::toTwips(pixels.x()), ui::toTwips(pixels.y()), ui::toTwips(pixels.width()),
            ui::toTwips(pixels.height())};
}

QRect inPixels(const QRect &twips)
{
    return {ui::twips(twips.x()), ui::twips(twips.y()), ui::twips(twips.width()), ui::twips(twips.height())};
}

// Rounds to whole pixels before scaling, so pointer positions, and the drag distances taken from
// them, are multiples of one pixel's twips.
QPoint twipsOnScreen(const QPointF &globalPixels)
{
    return globalPixels.toPoint() * ui::kTwipsPerPixel;
}

} // namespace

ControlMover::ControlMover(InvoiceFrameArea &invoice) : m_invoice(invoice)
{
    // Handle 0 is parented to the frame's window and the filter goes on the frame itself, so
    // StkFrame must exist before this object is built.
    m_handles.push_back(makeHandle(0));
    m_invoice.StkFrame->installEventFilter(this);
}

// Each handle changes only the sides it touches; a left or top side that moves takes the same
// amount off the size, so the opposite side stays put. Handle 0 moved by (20, 10) turns x 100, y
// 100, 300 wide, 200 high into 120, 110, 280, 190: the right edge remains at 400 and the bottom at
// 300.
std::optional<QRect> ControlMover::dragged(int index, const QRect &control, QPoint delta)
{
    const int dx = delta.x();
    const int dy = delta.y();
    int left = control.x();
    int top = control.y();
    int width = control.width();
    int height = control.height();
    switch (index) {
    case 0:
        left += dx;
        top += dy;
        width -= dx;
        height -= dy;
        break;
    case 1:
        top += dy;
        height -= dy;
        break;
    case 2:
        top += dy;
        width += dx;
        height -= dy;
        break;
    case 3:
        width += dx;
        break;
    case 4:
        width += dx;
        height += dy;
        break;
    case 5:
        height += dy;
        break;
    case 6:
        left += dx;
        width -= dx;
        height += dy;
        break;
    case 7:
        left += dx;
        width -= dx;
        break;
    case 8:
        left += dx;
        top += dy;
        break;
    default:
        return std::nullopt;
    }
    // Zero is still accepted; only a negative size drops the step.
    if (width < 0 || height < 0)
        return std::nullopt;
    return QRect(left, top, width, height);
}

// Indices run clockwise from the top left corner, with 8 in the centre. For a control at 1000, 500
// sized 600 by 400 and a handle of 90, handle 0 stands at 910, 410, handle 4 at 1600, 900 and
// handle 8 at 1255, 655.
QPoint ControlMover::placeOf(int index, const QRect &control, int handleSize)
{
    const int w = handleSize;
    const int h = handleSize;
    const int left = control.x() - w;
    const int middleX = control.x() + control.width() / 2 - w / 2;
    const int right = control.x() + control.width();
    const int top = control.y() - h;
    const int middleY = control.y() + control.height() / 2 - h / 2;
    const int bottom = control.y() + control.height();
    switch (index) {
    case 0:
        return {left, top};
    case 1:
        return {middleX, top};
    case 2:
        return {right, top};
    case 3:
        return {right, middleY};
    case 4:
        return {right, bottom};
    case 5:
        return {middleX, bottom};
    case 6:
        return {left, bottom};
    case 7:
        return {left, middleY};
    default:
        return {middleX, middleY};
    }
}

Qt::CursorShape ControlMover::pointerOf(int index)
{
    switch (index) {
    case 0:
    case 4:
        return Qt::SizeFDiagCursor;
    case 1:
    case 5:
        return Qt::SizeVerCursor;
    case 2:
    case 6:
        return Qt::SizeBDiagCursor;
    case 3:
    case 7:
        return Qt::SizeHorCursor;
    default:
        return Qt::SizeAllCursor;
    }
}

QWidget *ControlMover::handle(int index) const
{
    return index >= 0 && index < int(m_handles.size()) ? m_handles.at(index) : nullptr;
}

// A plain square in the highlight colour, hidden until a control is selected.
QWidget *ControlMover::makeHandle(int index)
{
    auto *square = new QWidget(m_invoice.StkFrame->window());
    square->setObjectName(QStringLiteral("handle_%1").arg(index));
    square->resize(ui::twips(kHandleSize), ui::twips(kHandleSize));
    QPalette palette = square->palette();
    // An auto-filled widget paints its background with the Window role, so the highlight colour
    // has to be put there.
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    square->setPalette(palette);
    square->setAutoFillBackground(true);
    square->setCursor(pointerOf(index));
    // Moves without a button reach the handle too; they change nothing.
    square->setMouseTracking(true);
    square->installEventFilter(this);
    square->hide();
    return square;
}

void ControlMover::LoadHandles(QWidget &container)
{
    // The current count is the next index, so a handle's position in the list always equals the
    // index its drag and cursor rules use.
    while (int(m_handles.size()) < kHandles)
        m_handles.push_back(makeHandle(int(m_handles.size())));
    for (QWidget *square : m_handles) {
        if (square->parentWidget() != &container)
            square->setParent(&container);
        square->hide();
    }
}

void ControlMover::HideHandles()
{
    for (QWidget *square : m_handles) {
        if (!square->isHidden())
            square->hide();
    }
}

void ControlMover::PlaceHandles(QWidget &control)
{
    const QRect geometry = inTwips(control.geometry());
    for (int i = 0; i < int(m_handles.size()); ++i) {
        QWidget *square = m_handles.at(i);
        const QPoint place = placeOf(i, geometry);
        // Both the control's geometry and a handle's position are relative to the parent, which is
        // why LoadHandles must have put them in the same container.
        square->move(ui::twips(place.x()), ui::twips(place.y()));
        square->show();
        square->raise();
    }
}

void ControlMover::SelectControl(QWidget &control)
{
    if (QWidget *container = control.parentWidget())
        LoadHandles(*container);
    m_selected = &control;
    PlaceHandles(control);
}

void ControlMover::handle_MouseDown(int, int, QPoint globalPos)
{
    m_grab = twipsOnScreen(globalPos);
    // Starting from the grab point makes a first move without any displacement count as already
    // seen.
    m_lastDrag = m_grab;
}

void ControlMover::handle_MouseMove(int index, int button, QPoint globalPos)
{
    DragHandle(index, button, twipsOnScreen(globalPos));
}

void ControlMover::DragHandle(int index, int button, QPoint pointer)
{
    // The selection is a QPointer, so it reads as null once the control has been destroyed.
    if (button != kLeftButton || !m_selected)
        return;
    if (m_lastDrag && std::abs(pointer.x() - m_lastDrag->x()) < 1 && std::abs(pointer.y() - m_lastDrag->y()) < 1)
        return;
    m_lastDrag = pointer;
    const std::optional<QRect> moved = dragged(index, inTwips(m_selected->geometry()), pointer - m_grab);
    if (!moved)
        return;
    m_selected->setGeometry(inPixels(*moved));
    // Moved on only after a step is carried out. With a width of 300 on handle 3, a pull of -350
    // is dropped; coming back to -200 from the same grab point then gives 100.
    m_grab = pointer;
    PlaceHandles(*m_selected);
}

void ControlMover::StkFrame_MouseDown(int button)
{
    QFrame *frame = m_invoice.StkFrame;
    if (button == kRightButton) {
        SelectControl(*frame);
    } else if (button == kLeftButton) {
        HideHandles();
        m_settings.saveText(QStringLiteral("Size"), QStringLiteral("StkFrameL"),
                            vb::CStr(QVariant(float(ui::toTwips(frame->x())))));
        m_settings.saveText(QStringLiteral("Size"), QStringLiteral("StkFrameT"),
                            vb::CStr(QVariant(float(ui::toTwips(frame->y())))));
    }
}

bool ControlMover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_invoice.StkFrame) {
        if (event->type() == QEvent::MouseButtonPress)
            StkFrame_MouseDown(int(static_cast<QMouseEvent *>(event)->button()));
        // Handles around a frame that is no longer shown would move it unseen.
        else if (event->type() == QEvent::HideToParent && m_selected == m_invoice.StkFrame)
            HideHandles();
        return false;
    }
    const auto found = std::find(m_handles.begin(), m_handles.end(), watched);
    if (found == m_handles.end())
        return false;
    const int index = int(found - m_handles.begin());
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        handle_MouseDown(index, int(press->button()), press->globalPosition().toPoint());
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        // The mask keeps the left, right and middle bits. Left and right held together give 3,
        // which DragHandle does not take for a left drag.
        handle_MouseMove(index, int(move->buttons()) & 0x7, move->globalPosition().toPoint());
        return true;
    }
    return false;
}

} // namespace shell
