/*
 * Builds a touch keypad whose keys edit one value box, and hands the confirmed number to a box of
 * the main window. The key handlers set Text1's text, and the text change that follows switches
 * Tamam on or off. Cmdc_Click and Tamam_Click pass a value through deliver, which reads the shared
 * InputTarget at that moment. The first activation restores the stored layout and enables the
 * close button, which then serves as the sign that this is done. The handlers that move or size
 * the window use setOuterTwips, and Form_Resize applies the size limits to the result.
 */
#include "shell/Form3.h"

#include "common/DataRefresh.h"
#include "common/InputTargets.h"
#include "common/KeyCodes.h"
#include "platform/devices/SoundPlayer.h"
#include "platform/ui/ActiveResize.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "shell/KeypadRouting.h"
#include "shell/LayoutHelpers.h"
#include "shell/ProgramState.h"
#include "shell/Screen.h"
#include "shell/TextBox.h"
#include "shell/WindowHints.h"
#include "shell/WindowPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace shell {

namespace {

// Restore and Store both use this name, so a layout stored at one closing is found at the next
// opening. Changing it leaves the layouts stored so far unread.
const QString kLayoutName = QStringLiteral("VelmarisMik");
const QString kExit = QStringLiteral("Exit");
const QString kComma = QStringLiteral(",");

// The client area the controls were laid out in.
constexpr int kClientWidth = 3810;
constexpr int kClientHeight = 5655;
constexpr int kKeySize = 885;
// Columns and rows both advance by 930 twips: a key of 885 and a gap of 45.
constexpr int kColumns[] = {75, 1005, 1935, 2865};
constexpr int kRows[] = {960, 1890, 2820, 3750};
// The size rules' limits.
constexpr int kMinHeight = 4860;
constexpr int kMinWidth = 3930;
constexpr int kScreenMargin = 120;
// Form_Resize rounds sizes down to a multiple of this: the design width 3945 becomes 3930, exactly
// kMinWidth.
constexpr int kGrain = 30;
// The keypad laid over the main window by a double tap on the value box.
constexpr int kLongSide = 6465;
constexpr int kShortSide = 5580;

using common::keys::kBackspace;
constexpr int kKeyF8 = 119;

QRect inTwips(const QRect &pixels)
{
    return {ui::toTwips(pixels.x()), ui::toTwips(pixels.y()), ui::toTwips(pixels.width()),
            ui::toTwips(pixels.height())};
}

QFont boldFace(const QWidget &widget, const QString &family, double points)
{
    QFont font = widget.font();
    font.setFamily(family);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

Form3::Form3(Screen &main) : QWidget(&main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral(" Hesap Makinası"));
    // Qt deletes the window through the event loop after a close, so a handler that calls close()
    // can still run to its end.
    setAttribute(Qt::WA_DeleteOnClose);
    // On top from its first appearance: setting the hint on a shown window makes the platform show it anew.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    layout::paint(*this, QPalette::Window, QColor(0, 0, 255));
    resize(ui::twips(kClientWidth), ui::twips(kClientHeight));
    setupControls();

    ActiveResize1 = new ui::ActiveResize(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));
    // Called while the controls stand where setupControls put them, before the window takes its
    // outer design size.
    ActiveResize1->captureDesign();
    // Before the window is shown it has no frame: its design size is the whole window's.
    setOuterTwips(QRect(outerTwips().topLeft(), QSize(kDesignWidth, kDesignHeight)));

    // closeEvent looks for this mark. Without it a close would store no layout, leave KeypadOpen
    // set and not emit unloaded().
    common::markFormLoaded(this);
}

Form3::~Form3()
{
    // Covers a window destroyed without a close event, for example together with its parent.
    common::markFormUnloaded(this);
}

QPushButton *Form3::key(const QString &caption, const char *name, int left, int top, int width, double points)
{
    auto *button = layout::placed(new QPushButton(caption, this), name, ui::twips(left), ui::twips(top),
                                  ui::twips(width), ui::twips(kKeySize));
    button->setFont(boldFace(*button, QStringLiteral("Agency FB"), points));
    button->installEventFilter(this);
    return button;
}

void Form3::setupControls()
{
    Text1 = layout::placed(new TextBox(this), "Text1", ui::twips(75), ui::twips(60), ui::twips(3645), ui::twips(780));
    Text1->setFont(boldFace(*Text1, QStringLiteral("Agency FB"), 27.75));
    Text1->setAlignment(Qt::AlignCenter);
    layout::paint(*Text1, QPalette::Base, QColor(0, 0, 0));
    layout::paint(*Text1, QPalette::Text, QColor(255, 255, 0));
    Text1->setToolTip(QStringLiteral(" DblClick veya F8  Miktar / Fiyat Seçimi "));
    Text1->installEventFilter(this);
    // Text1_Change uses Tamam, which is created at the end of this method, so the box's text must
    // not be changed before then.
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Text1, &TextBox::GotFocus, this, [this] { Text1_GotFocus(); });
    connect(Text1, &TextBox::KeyPress, this, [this](int &keyAscii) { Text1_KeyPress(keyAscii); });
    connect(Text1, &TextBox::KeyDown, this, [this](int &keyCode, int shift) { Text1_KeyDown(keyCode, shift); });

    cmd.resize(11);
    for (int digit = 1; digit <= 9; ++digit) {
        const QByteArray name = QStringLiteral("cmd_%1").arg(digit).toLatin1();
        // Digit 5 gives column (5 - 1) % 3 = 1 and row (5 - 1) / 3 = 1, so 1, 2 and 3 form the top
        // row. The index in cmd equals the digit; 0 and 10 remain for the two keys below.
        cmd.at(digit) = key(QString::number(digit), name.constData(), kColumns[(digit - 1) % 3], kRows[(digit - 1) / 3],
                            kKeySize, 36);
    }
    cmd.at(0) = key(QStringLiteral("10"), "cmd_0", kColumns[0], kRows[3], kKeySize, 36);
    cmd.at(10) = key(QStringLiteral("12"), "cmd_10", kColumns[1], kRows[3], kKeySize, 36);
    for (int i = 0; i < int(cmd.size()); ++i)
        connect(cmd.at(i), &QPushButton::clicked, this, [this, i] { cmd_Click(i); });

    const QString zeros[] = {QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("000")};
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = QStringLiteral("Comonlu_%1").arg(i).toLatin1();
        Comonlu.push_back(key(zeros[i], name.constData(), kColumns[3], kRows[i], kKeySize, i == 0 ? 36 : 27.75));
        connect(Comonlu.back(), &QPushButton::clicked, this, [this, i] { Comonlu_Click(i); });
    }
    cmdpoint = key(QStringLiteral("."), "cmdpoint", kColumns[2], kRows[3], kKeySize, 36);
    connect(cmdpoint, &QPushButton::clicked, this, [this] { cmdpoint_Click(); });
    Cmdc = key(QStringLiteral("C"), "Cmdc", kColumns[3], kRows[3], kKeySize, 36);
    connect(Cmdc, &QPushButton::clicked, this, [this] { Cmdc_Click(); });

    constexpr int kWideKey = 1815;
    // The two wide keys span the four columns: 75 + 1815 = 1890, a gap of 45, then 1935 + 1815 =
    // 3750, the right edge of the last column.
    Command1 = key(QStringLiteral("Kapat"), "Command1", 75, 4710, kWideKey, 24);
    Command1->setFont(boldFace(*Command1, QStringLiteral("Arial Narrow"), 24));
    // Form_Activate takes an enabled Command1 to mean that its work is done, so enabling the
    // button earlier would skip the layout restore.
    Command1->setEnabled(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Tamam = key(QStringLiteral("Tamam"), "Tamam", 1935, 4710, kWideKey, 24);
    Tamam->setFont(boldFace(*Tamam, QStringLiteral("Arial Narrow"), 24));
    Tamam->setEnabled(false);
    connect(Tamam, &QPushButton::clicked, this, [this] { Tamam_Click(); });
}

// ---- Keys ---------------------------------------------------------------------------------------------------------

void Form3::append(const QString &caption)
{
    // The caption goes to the end, wherever the cursor stands. "000" on an empty box, or a second
    // zero after "0", gives a text starting with "00", which shrinks to "0"; "5" followed by "000"
    // stays "5000".
    QString text = Text1->text() + caption;
    if (text.startsWith(QLatin1String("00")))
        text = QStringLiteral("0");
    // A leading zero before a whole number goes: "05" is "5", "012" is "12".
    if (text.startsWith(QLatin1Char('0')) && !text.contains(kComma))
        text = vb::Format(vb::CDbl(text), QStringLiteral("#,##0"));
    Text1->setText(text);
}

void Form3::cmd_Click(int index)
{
    // The caption itself is the input, so the key "10" on a box holding "5" gives "510".
    append(cmd.at(index)->text());
}

void Form3::Comonlu_Click(int index)
{
    append(Comonlu.at(index)->text());
}

// One comma per value: the key looks at the value itself, so a comma typed by hand or a value emptied by a tap
// into the box is taken as it is.
void Form3::cmdpoint_Click()
{
    const QString text = Text1->text();
    if (text.contains(kComma))
        return;
    // An empty box becomes "0,", and a following "5" makes "0,5": append keeps the leading zero
    // because the text now holds a comma.
    Text1->setText(text.isEmpty() ? QStringLiteral("0,") : text + kComma);
}

void Form3::Cmdc_Click()
{
    Text1->setText(QString());
    deliver(QStringLiteral("0"));
}

void Form3::Tamam_Click()
{
    const QString value = Text1->text();
    // A text that is not numeric is dropped, and the window closes all the same. The value was
    // read first because the box is cleared below.
    if (vb::IsNumeric(value))
        deliver(value);
    Text1->setText(QString());
    close();
}

void Form3::Command1_Click()
{
    close();
}

void Form3::deliver(const QString &value)
{
    // With the limit at 100, a target of 100 or less goes to Text3 and 103 goes to Text6(3). The
    // value is dropped when targetBox finds no box.
    const float target = program().InputTarget;
    if (target <= common::input::kStockReceiptBoxes) {
        m_main.Text3->setText(value);
        return;
    }
    if (TextBox *box = targetBox(m_main.Text6, double(target) - common::input::kStockReceiptBoxes))
        box->setText(value);
}

// ---- The value box ------------------------------------------------------------------------------------------------

void Form3::Text1_Change()
{
    const QString text = Text1->text();
    // A blank box or a plain "0" cannot be confirmed, while "0,5" can.
    Tamam->setEnabled(!text.trimmed().isEmpty() && text != QLatin1String("0"));
    if (text == kExit)
        close();
}

void Form3::Text1_GotFocus()
{
    // Entering the box starts a new value. The keys write with setText, which does not move the
    // focus, so digits keyed by touch are not cleared between presses.
    Text1->setText(QString());
}

void Form3::Text1_KeyPress(int &keyAscii)
{
    // The code is a reference, so the change reaches the sender: a typed point turns into the
    // decimal comma and passes the test below.
    if (keyAscii == '.')
        keyAscii = ',';
    if (keyAscii == kBackspace)
        return;
    const bool digitOrComma = (keyAscii >= '0' && keyAscii <= '9') || keyAscii == ',';
    // Selected text is about to be replaced and does not count: 15 characters with 3 selected
    // leave 12, so a digit is accepted; with nothing selected it is refused with a beep.
    const int kept = int(Text1->text().size() - Text1->selectedText().size());
    if (!digitOrComma || kept >= kMaxTyped) {
        keyAscii = 0;
        devices::SoundPlayer::beep();
    }
}

void Form3::Text1_KeyDown(int &keyCode, int)
{
    if (keyCode == kKeyF8 && !Command1->isHidden())
        Command1_Click();
}

void Form3::Text1_DblClick()
{
    const QRect main = inTwips(m_main.frameGeometry());
    const QSize screen = screenTwips();
    // A screen higher than it is wide gets a keypad of 6465 by 5580; a wide or square one gets
    // 5580 by 6465.
    const bool upright = screen.height() > screen.width();
    const QSize size = upright ? QSize(kLongSide, kShortSide) : QSize(kShortSide, kLongSide);
    // The old width is centred over the main window; the top meets the customer list's.
    const int left = main.x() + (main.width() - outerTwips().width()) / 2;
    const int top = main.y() + ui::toTwips(m_main.CariGrid->y());
    setOuterTwips(QRect(QPoint(left, top), size));
}

// ---- The window ---------------------------------------------------------------------------------------------------

void Form3::Form_Activate()
{
    // Both changeEvent and the queued call from showEvent lead here. This test keeps a later
    // activation from restoring the layout over a window that has since been moved.
    if (Command1->isEnabled())
        return;
    SetTopMost(*this, true);
    RemoveSystemMenuItems(*this);
    ActiveResize1->Restore(this, true, kLayoutName);
    Command1->setEnabled(true);
    Command1->setFocus();
}

void Form3::Form_DblClick()
{
    const QRect main = inTwips(m_main.frameGeometry());
    setOuterTwips(QRect(main.x() + main.width(), main.y(), kDesignWidth, kDesignHeight));
    keepOnScreen();
}

void Form3::keepOnScreen()
{
    const QSize screen = screenTwips();
    const QRect outer = outerTwips();
    // A window 3930 wide placed at 19200 on a screen of 19200 goes to 15270. The outer max decides
    // when the window is larger than the screen, so its top left corner stays visible.
    const int left = std::max(0, std::min(outer.x(), screen.width() - outer.width()));
    const int top = std::max(0, std::min(outer.y(), screen.height() - outer.height()));
    if (left != outer.x() || top != outer.y())
        setOuterTwips(QRect(QPoint(left, top), outer.size()));
}

void Form3::Form_KeyDown(int keyCode, int shift)
{
    using Keys = WindowPlacement;
    // The modifiers must match one combination exactly; one more key held down and the arrow is
    // ignored.
    if (program().LayoutFixed || (shift != Keys::kShiftCtrl && shift != Keys::kShiftAlt))
        return;
    int dx = 0, dy = 0;
    switch (keyCode) {
    case Keys::kKeyRight:
        dx = Keys::kStepTwips;
        break;
    case Keys::kKeyLeft:
        dx = -Keys::kStepTwips;
        break;
    case Keys::kKeyUp:
        dy = -Keys::kStepTwips;
        break;
    case Keys::kKeyDown:
        dy = Keys::kStepTwips;
        break;
    default:
        return;
    }
    QRect outer = outerTwips();
    // Ctrl moves the window; Alt sizes it, with Right and Down enlarging and Left and Up
    // shrinking.
    if (shift == Keys::kShiftCtrl)
        outer.translate(dx, dy);
    else
        outer.setSize(outer.size() + QSize(dx, dy));
    setOuterTwips(outer);
}

void Form3::Form_Resize()
{
    const QSize screen = screenTwips();
    const QRect outer = outerTwips();
    int width = outer.width();
    int height = outer.height();
    // A height outside the limits falls back to 4860, and a width outside them takes the screen's
    // width less 120: on a screen of 19200, 20000 becomes 19080.
    if (height > screen.height() || height < kMinHeight)
        height = kMinHeight;
    if (width > screen.width() || width < kMinWidth)
        width = screen.width() - kScreenMargin;
    width -= width % kGrain;
    height -= height % kGrain;
    QPoint at = outer.topLeft();
    // A corner beyond the left or top edge centres the window both ways, using the size just
    // worked out.
    if (at.x() < 0 || at.y() < 0)
        at = QPoint((screen.width() - width) / 2, (screen.height() - height) / 2);
    const QRect ruled(at, QSize(width, height));
    // Placing the window can raise a resize event that comes back here; a window that meets the
    // rules is left alone.
    if (ruled != outer)
        setOuterTwips(ruled);
}

QSize Form3::screenTwips() const
{
    if (m_screen)
        return *m_screen;
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize pixels = screen ? screen->geometry().size() : QSize(1280, 800);
    return {ui::toTwips(pixels.width()), ui::toTwips(pixels.height())};
}

QRect Form3::outerTwips() const
{
    return inTwips(frameGeometry());
}

void Form3::setOuterTwips(const QRect &outer)
{
    // move() places the frame's corner but resize() sets the client area, so the frame comes off
    // the size: with a frame of 8 by 31 pixels, an outer 300 by 400 gives 292 by 369.
    const QSize frame = frameGeometry().size() - size();
    move(ui::twips(outer.x()), ui::twips(outer.y()));
    resize(ui::twips(outer.width()) - frame.width(), ui::twips(outer.height()) - frame.height());
}

// ---- Events -------------------------------------------------------------------------------------------------------

void Form3::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event also arrives when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

// Shown counts as activated, also where no window manager hands out the focus (as for the main window).
void Form3::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a return from the minimised state.
    // The zero timer lets the show finish first and, being bound to this window, does not fire
    // once it is deleted.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void Form3::closeEvent(QCloseEvent *event)
{
    event->accept();
    // A further close event finds the mark gone, so the layout is not stored and the signal not
    // sent twice.
    if (!common::IsFormLoaded(this))
        return;
    ActiveResize1->Store(this, true, kLayoutName);
    // Dropping the on-top hint of a shown window would show it again.
    hide();
    SetTopMost(*this, false);
    program().KeypadOpen = false;
    // The shared state is settled before the signal, so a receiver of unloaded() already finds
    // KeypadOpen false.
    common::markFormUnloaded(this);
    emit unloaded();
}

void Form3::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form3::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    // Qt passes a double click that a child ignored on to its parent, so the position is checked
    // and just the bare surface docks the keypad.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        Form_DblClick();
}

void Form3::keyPressEvent(QKeyEvent *event)
{
    const int code = ui::DBGrid::keyCodeOf(event->key(), event->modifiers());
    if (code != 0)
        Form_KeyDown(code, shiftCode(event->modifiers()));
    QWidget::keyPressEvent(event);
}

// The keys and the value box would use the arrows to move the focus or the cursor: with Ctrl or Alt held they move
// and size the window instead, whichever control has the focus.
bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::MouseButtonDblClick)
        Text1_DblClick();
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int shift = shiftCode(key->modifiers());
        const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up
                           || key->key() == Qt::Key_Down;
        if (arrow && (shift == WindowPlacement::kShiftCtrl || shift == WindowPlacement::kShiftAlt)) {
            Form_KeyDown(ui::DBGrid::keyCodeOf(key->key(), key->modifiers()), shift);
            // Swallowed even when LayoutFixed makes Form_KeyDown do nothing, so these combinations
            // do not move the focus or the cursor either.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace shell
