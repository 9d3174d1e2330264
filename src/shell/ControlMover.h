#pragma once

#include "shell/OptionSettings.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <optional>
#include <vector>

class QWidget;

namespace shell {

struct InvoiceFrameArea;

// Moves and resizes a control of the main window at run time with nine grab handles: one at each corner and at the
// middle of each edge, just outside the control, and one at its centre. Dragging a corner or an edge handle moves
// that corner or edge, dragging the centre one moves the whole control. The invoice product frame StkFrame is the
// control that uses it: a right press on the frame shows the handles around it; a left press hides them and stores
// where the frame stands ("Size"\"StkFrameL" and "StkFrameT", twips), where the next start puts it again.
//
// Geometry is in twips. Drag distances are taken from the pointer's position on the screen, so a handle that
// follows the control under the pointer does not disturb them. A step that would make the control's width or
// height negative is dropped whole (for every handle); the next step then measures from where the last step that
// was carried out left the pointer.
class ControlMover : public QObject
{
public:
    static constexpr int kHandles = 9;
    // The handles' size in twips.
    static constexpr int kHandleSize = 90;

    // Works on the invoice screen's product frame; the first handle waits, hidden, in the frame's window.
    explicit ControlMover(InvoiceFrameArea &invoice);

    // The control after a drag of handle `index` by `delta` (twips); nullopt when the step is dropped (a negative
    // width or height, or no such handle).
    static std::optional<QRect> dragged(int index, const QRect &control, QPoint delta);
    // Where handle `index` stands around `control` (both in twips, in the control's container).
    static QPoint placeOf(int index, const QRect &control, int handleSize = kHandleSize);
    // The pointer a handle shows: the direction it drags in.
    static Qt::CursorShape pointerOf(int index);

    // Handle i, objectName "handle_i"; handles 1 to 8 exist from the first selection on.
    QWidget *handle(int index) const;
    QWidget *SelectedControl() const { return m_selected; }

    // Puts the handles (creating 1 to 8 the first time), hidden, into `container`.
    void LoadHandles(QWidget &container);
    void HideHandles();
    void PlaceHandles(QWidget &control);
    void SelectControl(QWidget &control);

    // Mouse events, with the runtime's button codes (1 left, 2 right, 4 middle; a move reports every button held)
    // and the pointer's position on the screen in pixels.
    void handle_MouseDown(int index, int button, QPoint globalPos);
    void handle_MouseMove(int index, int button, QPoint globalPos);
    void StkFrame_MouseDown(int button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeHandle(int index);
    void DragHandle(int index, int button, QPoint globalTwips);

    InvoiceFrameArea &m_invoice;
    const OptionSettings m_settings;
    std::vector<QWidget *> m_handles;
    QPointer<QWidget> m_selected;
    // Where the pointer was at the last drag step carried out (or at the press), and at the last move seen.
    QPoint m_grab;
    std::optional<QPoint> m_lastDrag;
};

} // namespace shell
