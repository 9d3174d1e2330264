/*
 * Puts a Turkish on-screen keyboard above the main window and types with it into that window's
 * boxes. A key click changes Text1, a buffer placed outside the visible area, and each change of
 * the buffer is forwarded as a whole text to the stock box or the entry box of the main window.
 * CapsState decides both what the keys show and whether the buffer is rewritten with capital
 * initials. Form_Load has to run before the first activation, which restores the saved layout and
 * the case mode; closing stores the layout and then hands the entry line back. Outer position and
 * size are handled in twips including the window frame, and converted to pixels only when applied.
 */
#include "shell/Form2.h"

#include "common/DataRefresh.h"
#include "common/InputTargets.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/ui/ActiveResize.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Waits.h"
#include "platform/vb/TurkishCase.h"
#include "shell/CapsLock.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/ProgramState.h"
#include "shell/Screen.h"
#include "shell/TextBox.h"
#include "shell/WindowHints.h"
#include "shell/WindowPlacement.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace shell {

namespace {

// Restore and Store both use this name; if they differed, the stored layout would not be the one
// asked for at the next opening.
const QString kLayoutName = QStringLiteral("VelmarisKlv");
const QString kSection = QStringLiteral("SizeKlv");
const QString kCapsKey = QStringLiteral("Caps");
constexpr int kKeyWidth = 765;
constexpr int kKeyHeight = 690;
// Distance from one key's left edge to the next. The twelfth key of a row starts at 90 + 11 * 840
// = 9330, the column that the close button also uses.
constexpr int kKeyPitch = 840;
constexpr int kFirstLeft = 90;

// A key's number and its caption. The number is the key's slot in Label1 and part of its object
// name, and it does not follow the order on the screen.
struct KeyPlace
{
    int index;
    const char16_t *caption;
};

// The letter block's first three rows, left to right, with the keys' indexes.
const KeyPlace kRow1[] = {{30, u"Q"}, {29, u"W"}, {5, u"E"},  {20, u"R"}, {23, u"T"}, {27, u"Y"},
                          {24, u"U"}, {10, u"I"}, {17, u"O"}, {19, u"P"}, {8, u"Ğ"},  {25, u"Ü"}};
// The letters of the three rows take up the numbers 0 to 31 without a gap, which showCaseMode
// relies on. The star has number 48 and so stays out of the case change.
const KeyPlace kRow2[] = {{0, u"A"},  {21, u"S"}, {4, u"D"},  {6, u"F"},  {7, u"G"},  {9, u"H"},
                          {12, u"J"}, {13, u"K"}, {14, u"L"}, {22, u"Ş"}, {11, u"İ"}, {48, u"*"}};
const KeyPlace kRow3[] = {{28, u"Z"}, {31, u"X"}, {2, u"C"},  {26, u"V"}, {1, u"B"},
                          {16, u"N"}, {15, u"M"}, {18, u"Ö"}, {3, u"Ç"}};
// The numeric pad, row by row, inside its frame.
const KeyPlace kPad[4][3] = {{{39, u"7"}, {38, u"8"}, {37, u"9"}},
                             {{42, u"4"}, {41, u"5"}, {40, u"6"}},
                             {{45, u"1"}, {44, u"2"}, {43, u"3"}},
                             {{36, u"0"}, {35, u"."}, {32, u","}}};

// Twips to pixels for a control's rectangle.
QRect pixels(int left, int top, int width, int height)
{
    return {ui::twips(left), ui::twips(top), ui::twips(width), ui::twips(height)};
}

// The first letter of every word in upper case and the others in lower case, the Turkish pairs mapped
// explicitly; a word starts after a blank.
QString properCase(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    for (QChar &c : result) {
        c = wordStart ? vb::UCaseChar(c) : vb::LCaseChar(c);
        wordStart = c == QLatin1Char(' ');
    }
    return result;
}

} // namespace

Form2::Form2(Screen &main)
    : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus), m_main(main)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral(" Velmaris  Klavye"));
    // It floats above the main window and never takes the focus from the box being typed into.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The object is destroyed after it closes, so a pointer to it must not be used past that
    // point.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    layout::paint(*this, QPalette::Window, QColor(128, 0, 0));
    resize(ui::twips(10230), ui::twips(3240));
    // Lets moves arrive with no button pressed; the keys and the close button need the same
    // setting for their highlight.
    setMouseTracking(true);
    setupKeys();

    ActiveResize1 = new ui::ActiveResize(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));
    ActiveResize1->setDesignScreen(QSize(1366, 768));
    ActiveResize1->setAutoCenter(true);
    // Taken last, once the window has its design size and setupKeys has placed the controls.
    ActiveResize1->captureDesign();
}

// Also covers a window destroyed without a close event, for example together with its parent.
// After a normal close Form_Unload has already made the same call.
Form2::~Form2()
{
    common::markFormUnloaded(this);
}

// Creates one key, wires its click to Label1_Click with its number and its mouse moves to
// eventFilter, and files it in Label1. The number must be below KeyCount, or at() throws.
Label *Form2::addKey(int index, const QString &caption, QWidget *parent, int left, int top, int width)
{
    auto *key = new Label(parent);
    key->setObjectName(QStringLiteral("Label1_%1").arg(index));
    key->setGeometry(pixels(left, top, width, kKeyHeight));
    key->setText(caption);
    key->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Times New Roman"));
    font.setBold(true);
    font.setPointSizeF(index == Case ? 24 : 27.75);
    key->setFont(font);
    key->setMouseTracking(true);
    key->installEventFilter(this);
    setBackColour(*key, kRest);
    connect(key, &Label::Click, this, [this, index] { Label1_Click(index); });
    Label1.at(std::size_t(index)) = key;
    return key;
}

void Form2::setupKeys()
{
    // The slots must exist before the first addKey call, which writes by number. A slot that no
    // call fills stays null.
    Label1.assign(KeyCount, nullptr);
    const std::pair<const KeyPlace *, std::size_t> rows[] = {
        {kRow1, std::size(kRow1)}, {kRow2, std::size(kRow2)}, {kRow3, std::size(kRow3)}};
    int top = 90;
    for (const auto &[keys, count] : rows) {
        for (std::size_t k = 0; k < count; ++k)
            addKey(keys[k].index, QString::fromUtf16(keys[k].caption), this, kFirstLeft + kKeyPitch * int(k), top);
        // The rows start at 90, 870 and 1650, and the bottom row of wide keys is placed at 2430 to
        // match. A key is 690 high, so 90 twips remain between rows.
        top += 780;
    }
    addKey(Backspace, QStringLiteral("Geri Al"), this, 7650, 1650, 2445);
    addKey(NumPad, QStringLiteral("Num On"), this, 90, 2430, 2445);
    addKey(Space, QStringLiteral(" Boşluk"), this, 2610, 2430, 4965);
    addKey(Case, QStringLiteral("AB"), this, 7650, 2430);
    addKey(Clear, QStringLiteral("Sil"), this, 8460, 2430);

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(pixels(9330, 2430, 765, 720));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Command1->setIconSize(Command1->size() / 2);
    Command1->setFocusPolicy(Qt::NoFocus);
    Command1->setMouseTracking(true);
    Command1->installEventFilter(this);
    setBackColour(*Command1, kRest);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // Over the right part of the letter block, the close button included, while it shows.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(pixels(7650, 90, 2475, 3045));
    layout::paint(*Frame1, QPalette::Window, QColor(128, 0, 0));
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const KeyPlace &key = kPad[row][column];
            // Children of the frame, so their places count from its corner. The last row ends at 3
            // * 780 + 690 = 3030, inside the height of 3045.
            addKey(key.index, QString::fromUtf16(key.caption), Frame1, kKeyPitch * column, 780 * row);
        }
    }
    Frame1->hide();

    Text1 = new TextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Ends at -2940 + 2895 = -45, just left of the window, so the buffer is not seen while it
    // works.
    Text1->setGeometry(pixels(-2940, 90, 2895, 495));
    QFont bufferFont(QStringLiteral("Times New Roman"));
    bufferFont.setPointSize(24);
    Text1->setFont(bufferFont);
    Text1->setFocusPolicy(Qt::NoFocus);
    // textChanged is raised by setText too, not only by typing, and this is what makes every key
    // action reach the main window.
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
}

// Push buttons take their colour from another palette role than labels do. The reader and
// setBackColour must choose alike, because the highlight code compares the colour read here with
// kLit to learn the current state.
QColor Form2::backColour(const QWidget &control)
{
    return control.palette().color(qobject_cast<const QPushButton *>(&control) ? QPalette::Button : QPalette::Window);
}

void Form2::setBackColour(QWidget &control, const QColor &colour)
{
    layout::paint(control, qobject_cast<QPushButton *>(&control) ? QPalette::Button : QPalette::Window, colour);
}

// Position and size with title bar and borders, so that the limits hold for what is seen on the
// screen.
QRect Form2::outerTwips() const
{
    const QRect frame = frameGeometry();
    return {ui::toTwips(frame.x()), ui::toTwips(frame.y()), ui::toTwips(frame.width()), ui::toTwips(frame.height())};
}

QRect Form2::screenTwips() const
{
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize size = shown ? shown->geometry().size() : QSize(1366, 768);
    return {0, 0, ui::toTwips(size.width()), ui::toTwips(size.height())};
}

// Applies an outer rectangle, touching size or position only where it differs from the present
// one. With borders 16 pixels wide in total, an outer width of 700 pixels gives an inner width of
// 684; the inner size never falls below 1.
void Form2::setOuterTwips(const QRect &outer)
{
    const QRect now = outerTwips();
    if (outer.size() != now.size()) {
        // The frame's share of the outer size stays as the window system draws it.
        const QSize frame = frameGeometry().size() - size();
        resize(std::max(1, ui::twips(outer.width()) - frame.width()),
               std::max(1, ui::twips(outer.height()) - frame.height()));
    }
    if (outer.topLeft() != now.topLeft())
        move(ui::twips(outer.x()), ui::twips(outer.y()));
}

// The disabled close button doubles as the mark that the first activation is still to come.
// Form_Activate returns at once if it finds the button enabled.
void Form2::Form_Load()
{
    m_main.Vadefrm->hide();
    Command1->setEnabled(false);
    common::markFormLoaded(this);
}

// Does its work on the first activation only: restores the layout, reads the case mode and pulls
// the window back onto the screen. Later activations leave a window that the user has moved where
// it is.
void Form2::Form_Activate()
{
    if (Command1->isEnabled())
        return;
    SetTopMost(*this, true);
    ActiveResize1->Restore(this, true, kLayoutName);
    Command1->setEnabled(true);
    RemoveSystemMenuItems(*this);
    try {
        // Only the word True, in any letter case and with blanks around it ignored, turns capitals
        // on; other values mean lower case.
        CapsState = io::GetSetting(io::exeName(), kSection, kCapsKey, QStringLiteral("False"))
                        .trimmed()
                        .compare(QStringLiteral("True"), Qt::CaseInsensitive)
                    == 0;
    } catch (const std::exception &) {
        CapsState = false; // an unreadable store starts in lower case, as a missing value does
    }
    showCaseMode();
    SetCapsLock(CapsState);

    const QRect screen = screenTwips();
    QRect outer = outerTwips();
    if (outer.top() < 0)
        outer.moveTop(0);
    else if (outer.bottom() + 1 > screen.height())
        outer.moveTop(screen.height() - outer.height());
    if (outer.left() < 0)
        outer.moveLeft(0);
    else if (outer.right() + 1 > screen.width())
        outer.moveLeft(screen.width() - outer.width());
    setOuterTwips(outer);
}

// Brings the captions in line with CapsState. The captions are also what the keys type, so this
// changes the input and not just the look.
void Form2::showCaseMode()
{
    Label1.at(Case)->setCaption(CapsState ? QStringLiteral("AB") : QStringLiteral("ab"));
    for (int i = 0; i < 32; ++i) {
        Label *key = Label1.at(std::size_t(i));
        key->setCaption(CapsState ? vb::UCase(key->Caption()) : vb::LCase(key->Caption()));
    }
    // Keys 10 and 11 are the dotless and the dotted i. Their captions are set outright after the
    // loop, so the two pairs stay apart whatever the general conversion gives.
    Label1.at(10)->setCaption(CapsState ? QStringLiteral("I") : QStringLiteral("ı"));
    Label1.at(11)->setCaption(CapsState ? QStringLiteral("İ") : QStringLiteral("i"));
}

// The change is handled inside setText, so the main window's box already has the new text when the
// cursor is put at the end.
void Form2::appendToBuffer(const QString &text)
{
    Text1->setText(Text1->text() + text);
    Text1->end(false);
}

// Handles the special keys by number; the others type their caption. Only the changes to the
// buffer travel on to the main window, through Text1_Change.
void Form2::Label1_Click(int index)
{
    switch (index) {
    case NumPad: {
        const bool show = Frame1->isHidden();
        Frame1->setVisible(show);
        if (show)
            Frame1->raise();
        Label1.at(NumPad)->setCaption(show ? QStringLiteral("Num Off") : QStringLiteral("Num On"));
        return;
    }
    case Clear:
        // Two changes, both forwarded: the box that asked ends empty even when the buffer already was.
        Text1->setText(QStringLiteral(" "));
        Text1->setText(QString());
        return;
    case Case:
        CapsState = !CapsState;
        SetCapsLock(CapsState);
        try {
            io::SaveSetting(io::exeName(), kSection, kCapsKey,
                            CapsState ? QStringLiteral("True") : QStringLiteral("False"));
        } catch (const std::exception &) {
            // The mode holds for this use; it is only not remembered.
        }
        showCaseMode();
        return;
    case Backspace:
        // An empty buffer raises no change, so the key then leaves the main window's box alone.
        if (!Text1->text().isEmpty()) {
            Text1->setText(Text1->text().chopped(1));
            Text1->end(false);
        }
        return;
    case Space:
        appendToBuffer(QStringLiteral(" "));
        return;
    default:
        break;
    }
    const QString caption = Label1.at(std::size_t(index))->Caption();
    // The first letter in lower-case mode. The i pair gets its capital here; other letters go in
    // small and Text1_Change raises them, so "a" is set, found unequal to "A" and set again before
    // anything is forwarded.
    if (!CapsState && Text1->text().isEmpty()) {
        if (caption == u"i")
            Text1->setText(QStringLiteral("İ"));
        else if (caption == u"ı")
            Text1->setText(QStringLiteral("I"));
        else
            Text1->setText(vb::LCase(caption));
        Text1->end(false);
        return;
    }
    appendToBuffer(caption);
}

// Forwards the whole buffer, not just the new letter. In lower-case mode the entire text is first
// put into proper case, so text typed in capitals changes as well: after "KARA", switching the
// mode and typing "t" gives "Karat".
void Form2::Text1_Change()
{
    const QString text = Text1->text();
    if (!CapsState) {
        const QString proper = properCase(text);
        if (proper != text) {
            // The change this raises forwards the proper text.
            Text1->setText(proper);
            return;
        }
    }
    // The box is chosen anew at each change, so showing or hiding StokFrm while the keyboard is
    // open redirects the next key press.
    if (!m_main.StokFrm->isHidden())
        m_main.Stoktxt->setText(text);
    else
        m_main.Text5->setText(text);
    ui::doEvents();
}

// Moves the highlight to the key under the mouse. The old key is put to rest before the new one is
// lit because both can be the same: coming back from the close button to the last key would
// otherwise leave it dark.
void Form2::Label1_MouseMove(int index)
{
    Label *key = Label1.at(std::size_t(index));
    if (backColour(*key) != kLit) {
        setBackColour(*Command1, kRest);
        setBackColour(*Label1.at(std::size_t(HighlightedKey)), kRest);
        setBackColour(*key, kLit);
    }
    // Kept up to date even when the key was already lit. Both mouse-move handlers use it to find
    // the key to put to rest, so it must hold a number whose slot is filled.
    HighlightedKey = float(index);
}

// Lights the close button and rests the last key. HighlightedKey keeps its value, as the button
// has no number of its own.
void Form2::Command1_MouseMove()
{
    if (backColour(*Command1) == kLit)
        return;
    setBackColour(*Label1.at(std::size_t(HighlightedKey)), kRest);
    setBackColour(*Command1, kLit);
}

void Form2::Command1_MouseUp()
{
    setBackColour(*Command1, kRest);
}

void Form2::Command1_Click()
{
    // Cleared before close(), which runs closeEvent and with it the storing and unloading steps.
    program().KeyboardOpen = false;
    close();
}

// Stores the layout only while CariFrm is hidden; with that frame showing, the layout saved
// earlier stays in force. It runs before Form_Unload, while the window still has its last
// position.
void Form2::Form_QueryUnload()
{
    if (m_main.CariFrm->isHidden())
        ActiveResize1->Store(this, true, kLayoutName);
}

// Hands the entry line back to the main window. m_unloaded makes the work happen once even if
// another close event arrives.
void Form2::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Staying on top ends with the window itself, which is destroyed once closed.
    ProgramState &state = program();
    state.KeyboardClosedMark = 999;
    // Only an entry-line box is filled; closing while a card frame, the stock view or a stock-receipt box is
    // served leaves the entry line and the lists as they are.
    const bool entryLine = (state.InputTarget == common::input::kCustomerBox
                            || state.InputTarget == common::input::kProductBox)
                           && m_main.CariFrm->isHidden() && m_main.StokGiris->isHidden() && m_main.StokFrm->isHidden();
    if (entryLine) {
        // The target serves as the index of the main window's box and also picks the list, 0 for
        // CariData and otherwise StokData.
        const int target = int(state.InputTarget);
        if (m_main.Text1.at(std::size_t(target))->text().isEmpty())
            m_main.Text5->setText(QStringLiteral("Form2Off"));
        db::DataControl *list = target == 0 ? m_main.CariData : m_main.StokData;
        try {
            // The list is read only after Text5 has been set, so the name comes from the row it
            // stands on at that moment. With no rows the box keeps its text.
            const std::shared_ptr<db::Recordset> rows = list->Recordset();
            if (rows->RecordCount() > 0)
                m_main.Text1.at(std::size_t(target))->setText(rows->value(1).toString());
        } catch (const std::exception &) {
            // A list that is not open has no current name to show.
        }
    }
    common::markFormUnloaded(this);
}

// Checks and rounds each new size. setOuterTwips can raise a further resize event, and m_resizing
// makes that nested call return instead of starting over.
void Form2::Form_Resize()
{
    if (m_resizing)
        return;
    m_resizing = true;
    const QRect screen = screenTwips();
    QRect outer = outerTwips();
    int height = outer.height();
    int width = outer.width();
    // A height out of range falls back to the minimum, not to the nearest limit. A width out of
    // range, too small as well as too large, becomes nearly the full screen: 20490 twips give
    // 20370.
    if (height < kMinHeight || height > screen.height())
        height = kMinHeight;
    if (width > screen.width() || width < kMinWidth)
        width = screen.width() - 120;
    // Integer division rounds down to a whole multiple of kStep; were the step 120, a width of
    // 3290 would become 3240.
    width = width / kStep * kStep;
    height = height / kStep * kStep;
    outer.setSize(QSize(width, height));
    if (outer.left() < 0 || outer.top() < 0)
        outer.moveTopLeft(QPoint((screen.width() - width) / 2, (screen.height() - height) / 2));
    setOuterTwips(outer);
    m_resizing = false;
}

// Widens the window to the screen less one step, without moving its left edge. The resize event
// that follows takes the new size through Form_Resize.
void Form2::Form_DblClick()
{
    if (program().LayoutFixed)
        return;
    QRect outer = outerTwips();
    outer.setWidth(screenTwips().width() - kStep);
    setOuterTwips(outer);
}

// Ctrl with an arrow moves the window by one step and Alt with an arrow changes its size, unless
// the layout is fixed. The comparison is exact, so Ctrl and Alt held together do nothing. A size
// pushed out of range is corrected in Form_Resize.
void Form2::Form_KeyDown(int keyCode, int shift)
{
    using P = WindowPlacement;
    if (program().LayoutFixed || (shift != P::kShiftCtrl && shift != P::kShiftAlt))
        return;
    int dx = 0, dy = 0;
    switch (keyCode) {
    case P::kKeyRight:
        dx = kStep;
        break;
    case P::kKeyLeft:
        dx = -kStep;
        break;
    case P::kKeyUp:
        dy = -kStep;
        break;
    case P::kKeyDown:
        dy = kStep;
        break;
    default:
        return;
    }
    QRect outer = outerTwips();
    if (shift == P::kShiftCtrl)
        outer.translate(dx, dy);
    else
        outer.setSize(QSize(outer.width() + dx, outer.height() + dy));
    setOuterTwips(outer);
}

// Brings a window that hangs over an edge back when the mouse moves over its bare surface. Unlike
// Form_Activate it leaves 400 twips free at the bottom: a height of 3240 on a screen of 11520
// gives a top of 7880.
void Form2::Form_MouseMove()
{
    const QRect screen = screenTwips();
    QRect outer = outerTwips();
    if (outer.top() < 0)
        outer.moveTop(0);
    else if (outer.bottom() + 1 > screen.height())
        outer.moveTop(screen.height() - outer.height() - 400);
    if (outer.left() < 0)
        outer.moveLeft(0);
    else if (outer.right() + 1 > screen.width())
        outer.moveLeft(screen.width() - outer.width());
    setOuterTwips(outer);
}

void Form2::closeEvent(QCloseEvent *event)
{
    Form_QueryUnload();
    Form_Unload();
    event->accept();
}

void Form2::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes on losing activation as well as on gaining it, so the present state has to
    // be asked for.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void Form2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form2::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    // Mouse events that a child ignores are passed up to this window, so the position is tested to
    // react only to its bare surface. mouseMoveEvent does the same.
    if (!childAt(event->position().toPoint()))
        Form_DblClick();
}

void Form2::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (!childAt(event->position().toPoint()))
        Form_MouseMove();
}

void Form2::keyPressEvent(QKeyEvent *event)
{
    const int code = ui::DBGrid::keyCodeOf(event->key(), event->modifiers());
    // Code 0 stands for a key without a counterpart and is skipped; the base class gets the event
    // in either case.
    if (code != 0)
        Form_KeyDown(code, shiftCode(event->modifiers()));
    QWidget::keyPressEvent(event);
}

// Watches the keys and the close button for the highlight. It consumes nothing itself: the result
// is the base class's, so the widgets still get their moves and clicks.
bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Command1) {
        if (event->type() == QEvent::MouseMove)
            Command1_MouseMove();
        else if (event->type() == QEvent::MouseButtonRelease)
            Command1_MouseUp();
    } else if (event->type() == QEvent::MouseMove) {
        // A key's position in Label1 is its number, so the distance from the start is what
        // Label1_MouseMove expects.
        const auto key = std::find(Label1.begin(), Label1.end(), watched);
        if (key != Label1.end())
            Label1_MouseMove(int(key - Label1.begin()));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace shell
