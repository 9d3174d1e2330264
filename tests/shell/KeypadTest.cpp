/*
 * Drives the keypad form through the main window and checks what reaches the box that asked for a
 * number. A test names the receiver in InputTarget, opens the form and taps keys or sends key
 * events; a number written into the main window's Text3 is handed on to that box, and Text3 is
 * emptied again. InputTarget, KeypadOpen and LayoutFixed sit in the shared program state, so they
 * must be set before the step that reads them. A second fixture places the form in twips on a
 * pretended screen to check docking, key steps, size rules and the layout kept at close.
 */
#include "ActivatedFixture.h"

#include "catalogue/StockReceipt.h"
#include "common/DataRefresh.h"
#include "platform/db/controls/DataControl.h"
#include "platform/devices/SoundPlayer.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/ActiveResize.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "shell/Form3.h"
#include "shell/KeypadRouting.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

using shell::Form3;
using window::Form1;

namespace {

// Settings section that holds the keypad's layout. It has to be the name the form stores under, or
// the delete and the lookup below would miss the entry.
const QString kLayout = QStringLiteral("VelmarisMik");

// Borrows the main window from the base fixture's start() and puts a recording sound player in
// place of the real one, so that refused keys can be counted as beeps.
class Keypad : public ActivatedFixture
{
public:
    Keypad() { devices::SoundPlayer::install(&m_sound); }
    // The form is closed while the recorder is still installed. The pointer is withdrawn here
    // because m_sound is destroyed straight after this body, before the base class destructor
    // runs.
    ~Keypad() override
    {
        closeForm();
        devices::SoundPlayer::install(nullptr);
    }

    // The main window shown, and the keypad opened for the box `target` names as a tap opens it.
    Form3 &open(float target, bool modal = false, std::function<void()> whenClosed = {})
    {
        // Only the first call starts the main window. Later calls in the same test reuse it, so
        // box contents carry over from one table row to the next.
        if (!m_window) {
            m_window = &start();
            m_window->show();
        }
        shell::program().InputTarget = target;
        shell::program().KeypadOpen = true;
        m_window->showKeypad(modal, std::move(whenClosed));
        Form3 &pad = *m_window->KeypadWindow;
        // Called directly, so that the activation code runs even where the platform does not make
        // the window active.
        pad.Form_Activate();
        return pad;
    }

    // Null until open() has run, so a test that calls start() itself must work with the reference
    // start() returned.
    Form1 &window() { return *m_window; }

    // Taps the keys with these captions, "." being the decimal key.
    static void tap(Form3 &pad, const QStringList &captions)
    {
        for (const QString &caption : captions) {
            const auto keys = pad.findChildren<QPushButton *>();
            // The whole caption has to match, which keeps "0", "00" and "000" apart as three
            // different keys.
            const auto key = std::find_if(keys.begin(), keys.end(),
                                          [&caption](QPushButton *b) { return b->text() == caption; });
            // A missing key ends tap() only; the calling test is marked as failed but runs on.
            ASSERT_NE(key, keys.end()) << caption.toStdString();
            (*key)->click();
        }
    }

    // Types the characters into the value box as the keyboard sends them.
    static void type(Form3 &pad, const QString &text)
    {
        for (const QChar c : text) {
            // Qt's codes for letters and digits are those of the upper-case character: 'a' goes
            // out as 0x41, Qt::Key_A, while the event's text stays "a".
            const int qtKey = c == QLatin1Char('.') ? int(Qt::Key_Period) : int(c.toUpper().unicode());
            QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(c));
            QApplication::sendEvent(pad.Text1, &press);
        }
    }

    // The event carries no text, which suits keys that act by their code alone, such as F8,
    // Backspace and the arrows.
    static void key(QWidget *to, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        QApplication::sendEvent(to, &press);
    }

    bool padLoaded() { return window().keypadLoaded(); }

    devices::RecordingSound m_sound;

private:
    Form1 *m_window = nullptr;
};

} // namespace

TEST_F(Keypad, KeysBuildTheValueWithOneCommaAndNoLeadingZero)
{
    struct Row
    {
        QStringList keys;
        QString value;
        // Follows the text, not the number: a lone "0" cannot be confirmed, but "0," and "0,00"
        // can.
        bool okEnabled;
    };
    // A lone zero gives way to the digits that follow, so "0" then "12" is 12, and "000" in an
    // empty box leaves a single 0. Behind another digit the zeros count in full: "1" then "000" is
    // 1000. A decimal key in an empty box supplies its own zero.
    const Row rows[] = {
        {{"0"}, "0", false},
        {{"00"}, "0", false},
        {{"000"}, "0", false},
        {{"0", "5"}, "5", true},
        {{"0", "12"}, "12", true},
        {{"1", "12"}, "112", true},
        {{"1", "000"}, "1000", true},
        {{"10", "00"}, "1000", true},
        {{"."}, "0,", true},
        {{".", "5"}, "0,5", true},
        {{".", "5", "."}, "0,5", true},
        {{".", "0", "0"}, "0,00", true},
        {{"7", ".", "000"}, "7,000", true},
    };
    Form3 &pad = open(1);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.keys.join(QLatin1Char(' ')).toStdString());
        // The same form serves all rows, so each one has to begin with an empty box.
        pad.Text1->clear();
        tap(pad, row.keys);
        EXPECT_EQ(pad.Text1->text(), row.value);
        EXPECT_EQ(pad.Tamam->isEnabled(), row.okEnabled);
    }
}

// The decimal key must judge by the text present now, not by having been pressed before. Once the
// box is emptied it works again and gives "0,5"; behind a comma that came from the keyboard it
// adds nothing, so "3," becomes "3,2".
TEST_F(Keypad, DecimalKeyLooksAtTheValueAlsoAfterATapIntoTheBox)
{
    Form3 &pad = open(1);
    tap(pad, {"1", "."});
    EXPECT_EQ(pad.Text1->text(), QStringLiteral("1,"));
    emit pad.Text1->GotFocus(); // the tap into the box empties it
    EXPECT_EQ(pad.Text1->text(), QString());
    tap(pad, {".", "5"});
    EXPECT_EQ(pad.Text1->text(), QStringLiteral("0,5"));
    pad.Text1->clear();
    type(pad, QStringLiteral("3,"));
    tap(pad, {".", "2"});
    EXPECT_EQ(pad.Text1->text(), QStringLiteral("3,2"));
}

TEST_F(Keypad, ClearWritesZeroAtOnceAndKeepsTheKeypadOpen)
{
    Form3 &pad = open(0);
    // Starting from 17 proves that the zero was written by the C key.
    window().Text2.at(0)->setText(QStringLiteral("17"));
    tap(pad, {"4", ".", "5", "C"});
    EXPECT_EQ(window().Text2.at(0)->text(), QStringLiteral("0"));
    // An empty Text3 shows that the zero has already been handed on, with no confirmation needed.
    EXPECT_EQ(window().Text3->text(), QString());
    EXPECT_TRUE(padLoaded());
    EXPECT_EQ(pad.Text1->text(), QString());
    tap(pad, {".", "5"});
    EXPECT_EQ(pad.Text1->text(), QStringLiteral("0,5"));
}

TEST_F(Keypad, ConfirmWritesTheBoxTheTargetNamesAndCloses)
{
    struct Row
    {
        const char *name;
        // Values from 100 up address the stock-receipt boxes, 100 plus the index: 103 is Text6_3.
        // The small ones index Text2 directly.
        float target;
        QStringList keys;
        const char *box; // objectName of the box that receives the value
        QString value;
    };
    const Row rows[] = {
        {"collection through Text3", 2, {"4"}, "Text2_2", "4,00"}, // shown in the price format
        {"price with a decimal", 0, {"1", "2", ".", "5"}, "Text2_0", "12,5"},
        {"stock-receipt quantity", 103, {"4"}, "Text6_3", "4"},
        {"stock-receipt purchase price", 101, {"0", ".", "7", "5"}, "Text6_1", "0,75"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        int followUps = 0;
        // The callback refers to this row's counter, so it has to run before the row ends; the
        // check for exactly 1 below confirms that it ran during the click, and only once.
        Form3 &pad = open(row.target, true, [&followUps] { ++followUps; });
        EXPECT_EQ(pad.windowModality(), Qt::WindowModal);
        tap(pad, row.keys);
        pad.Tamam->click();
        auto *box = window().findChild<shell::TextBox *>(QString::fromLatin1(row.box));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), row.value);
        EXPECT_EQ(window().Text3->text(), QString());
        EXPECT_FALSE(padLoaded());
        EXPECT_FALSE(shell::program().KeypadOpen);
        EXPECT_EQ(followUps, 1);
    }
}

// Every way out other than a confirmed number leaves the box that asked as it was, and every close clears
// KeypadOpen and keeps the window's layout.
TEST_F(Keypad, OtherWaysOutPassNothingOn)
{
    struct Row
    {
        const char *name;
        std::function<void(Form3 &)> close;
    };
    // open() shows the main window only once, so the row that closes that window has to stay last.
    const Row rows[] = {
        {"Kapat", [](Form3 &pad) { pad.Command1->click(); }},
        {"F8 in the value box", [](Form3 &pad) { key(pad.Text1, Qt::Key_F8); }},
        {"Exit written into the value box", [](Form3 &pad) { pad.Text1->setText(QStringLiteral("Exit")); }},
        {"two commas confirmed",
         [](Form3 &pad) {
             type(pad, QStringLiteral("1,2,"));
             pad.Tamam->click();
         }},
        {"the main window closing", [this](Form3 &) { window().close(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // With the stored layout gone, a Width found afterwards must come from this row's close
        // and not from an earlier one.
        io::DeleteSetting(ui::ActiveResize::settingsApplication(), kLayout);
        Form3 &pad = open(1);
        // The 7 is set after opening and a 3 is then tapped but never passed on, so a leak would
        // show as a changed box.
        window().Text2.at(1)->setText(QStringLiteral("7"));
        tap(pad, {"3"});
        row.close(pad);
        EXPECT_EQ(window().Text2.at(1)->text(), QStringLiteral("7"));
        EXPECT_FALSE(padLoaded());
        EXPECT_FALSE(shell::program().KeypadOpen);
        EXPECT_FALSE(
            io::GetSetting(ui::ActiveResize::settingsApplication(), kLayout, QStringLiteral("Width")).isEmpty());
    }
}

// Each refused character costs one beep and leaves the text alone; the beep count runs on through
// the test. "a" and "-" make 2, Backspace is silent, and the sixteenth digit brings it to 3.
TEST_F(Keypad, TypingTakesDigitsAndOneDecimalSignUpToFifteenCharacters)
{
    Form3 &pad = open(1);
    type(pad, QStringLiteral("7.5"));
    EXPECT_EQ(pad.Text1->text(), QStringLiteral("7,5"));
    EXPECT_EQ(m_sound.beeps(), 0);
    type(pad, QStringLiteral("a-"));
    EXPECT_EQ(pad.Text1->text(), QStringLiteral("7,5"));
    EXPECT_EQ(m_sound.beeps(), 2);
    key(pad.Text1, Qt::Key_Backspace);
    EXPECT_EQ(pad.Text1->text(), QStringLiteral("7,"));

    pad.Text1->clear();
    type(pad, QStringLiteral("1234567890123456"));
    EXPECT_EQ(pad.Text1->text(), QStringLiteral("123456789012345"));
    EXPECT_EQ(m_sound.beeps(), 3);
    // The keys are no typing: they append beyond the limit.
    tap(pad, {"9"});
    EXPECT_EQ(pad.Text1->text().size(), 16);
}

TEST_F(Keypad, StockOnHandCapsOnlyTheQuantity)
{
    // This start is there for the Stok.mdb it leaves in the data folder. The window under test is
    // started after the insert, so that it comes up with P1 already in place.
    start();
    sql(dataFolder() + QStringLiteral("/Stok.mdb"),
        "INSERT INTO StokKartlar (StokKod, StokAdi, KalanB) VALUES ('P1', 'Ayran', 5)");
    Form1 &w = start();
    struct Row
    {
        const char *name;
        bool stockOnly;
        float target;
        QString keyed;
        QString price, quantity;
    };
    // An "x" means the box must not have been written. The cap needs both the option and target 1:
    // 8 and 5,5 are cut to the 5 on hand, 4 passes, and the price box takes 8 unchecked.
    const Row rows[] = {
        {"8 over 5 on hand", true, 1, "8", "x", "5"},
        {"5 on hand", true, 1, "5", "x", "5"},
        {"4 under", true, 1, "4", "x", "4"},
        {"a decimal over", true, 1, "5,5", "x", "5"},
        {"the option off", false, 1, "8", "x", "8"},
        {"the price box", true, 0, "8", "8", "x"},
        {"an empty value", true, 1, "", "x", "x"},
        {"a target naming no entry box", true, 99, "8", "x", "x"},
        {"a target between two boxes", true, 0.5f, "8", "x", "x"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        w.Stoklu->setChecked(row.stockOnly);
        for (shell::TextBox *box : w.Text2)
            box->setText(QStringLiteral("x"));
        // Every change reformats the collection box; the keypad's value must not land there.
        const QString collection = w.Text2.at(2)->text();
        // Must precede the write to Text3, which routes the value at once by the target then in
        // force.
        shell::program().InputTarget = row.target;
        w.Text3->setText(row.keyed);
        EXPECT_EQ(w.Text2.at(0)->text(), row.price);
        EXPECT_EQ(w.Text2.at(1)->text(), row.quantity);
        EXPECT_EQ(w.Text2.at(2)->text(), collection);
        // Text3 is emptied even when no box takes the value, as with 99 or 0.5, so nothing is left
        // over for the next target.
        EXPECT_EQ(w.Text3->text(), QString());
    }
}

// A NULL stock figure means no limit rather than a stock of zero: with the option on, 8 stays 8.
TEST_F(Keypad, ProductWithoutStockFigureIsNeverCapped)
{
    start();
    sql(dataFolder() + QStringLiteral("/Stok.mdb"),
        "INSERT INTO StokKartlar (StokKod, StokAdi, KalanB) VALUES ('P1', 'Ayran', NULL)");
    Form1 &w = start();
    w.Stoklu->setChecked(true);
    shell::program().InputTarget = 1;
    w.Text3->setText(QStringLiteral("8"));
    EXPECT_EQ(w.Text2.at(1)->text(), QStringLiteral("8"));
}

// For a group of seven the valid indexes run from 0 to 6. A fraction such as 2.5 is rejected, not
// rounded to a neighbour, and anything out of range yields a null pointer, which callers have to
// expect.
TEST(KeypadTargets, OnlyAWholeIndexOfTheGroupNamesABox)
{
    std::vector<shell::TextBox *> group(7);
    for (auto &box : group)
        box = new shell::TextBox;
    EXPECT_EQ(shell::targetBox(group, 6), group.at(6));
    EXPECT_EQ(shell::targetBox(group, 0), group.at(0));
    for (const double index : {7.0, 99.0, -1.0, 2.5})
        EXPECT_EQ(shell::targetBox(group, index), nullptr) << index;
    EXPECT_EQ(shell::targetBox(std::vector<shell::TextBox *>(2), 2), nullptr);
    // The boxes were created without a parent, so nothing else would delete them.
    qDeleteAll(group);
}

TEST_F(Keypad, StockReceiptTapOpensTheKeypadOnce)
{
    // Opening and closing once gets the main window shown and leaves KeypadOpen false, so the flag
    // seen below must come from the tap.
    Form3 &first = open(0);
    first.Command1->click();
    Form1 &w = window();
    w.Text6.at(0)->setText(QStringLiteral("Ayran"));
    w.stockReceipt().Text6_Click(3);
    EXPECT_TRUE(shell::program().KeypadOpen);
    ASSERT_TRUE(padLoaded());
    Form3 *pad = w.KeypadWindow;
    // A second tap while the keypad is open has to keep the same form; a new one would change the
    // pointer.
    w.stockReceipt().Text6_Click(3);
    EXPECT_EQ(w.KeypadWindow, pad);
}

namespace {

// Adds a chosen screen size and starting rectangle, both in twips, so that the expected positions
// do not depend on the real display.
class KeypadPlacement : public Keypad
{
public:
    // A window's outer rectangle (frame included) in twips.
    static QRect outerTwips(const QWidget &window)
    {
        const QRect outer = window.frameGeometry();
        return {ui::toTwips(outer.x()), ui::toTwips(outer.y()), ui::toTwips(outer.width()),
                ui::toTwips(outer.height())};
    }

    static constexpr QSize kSideways{16500, 9000};
    static constexpr QSize kUpright{9000, 16500};

    Form3 &placed(const QSize &screen, const QRect &at)
    {
        Form3 &pad = open(1);
        // The screen has to be set first, because setOuterTwips applies size rules that depend on
        // it.
        pad.setScreenTwips(screen);
        pad.setOuterTwips(at);
        return pad;
    }
};

} // namespace

TEST_F(KeypadPlacement, DoubleTapOnTheValueBoxLaysItOverTheMainWindow)
{
    struct Row
    {
        const char *name;
        QSize screen;
        QSize size;
    };
    // Only a screen taller than it is wide gets the wide, low shape; a square one counts as
    // sideways.
    const Row rows[] = {
        {"upright", kUpright, {6450, 5580}},
        {"sideways", kSideways, {5580, 6450}},
        {"square", {9000, 9000}, {5580, 6450}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Form3 &pad = placed(row.screen, {300, 300, 3930, 6000});
        window().move(40, 20);
        // Taken after the move, since the expected position is reckoned from where the main window
        // now stands.
        const QRect main = outerTwips(window());
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pad.Text1, &twice);
        EXPECT_EQ(pad.outerTwips().size(), row.size);
        // The left edge is centred using a width of 3930, not the new width: with a main window
        // 12000 wide at 600, it is 600 + (12000 - 3930) / 2 = 4635. The top lines up with
        // CariGrid's offset inside the window.
        EXPECT_EQ(pad.outerTwips().topLeft(),
                  QPoint(main.x() + (main.width() - 3930) / 2, main.y() + ui::toTwips(window().CariGrid->y())));
        pad.Command1->click();
    }
}

TEST_F(KeypadPlacement, DoubleTapOnTheBackgroundDocksItInsideTheScreen)
{
    // Wide enough for both windows side by side, so the first docking is not limited by the screen
    // edge.
    Form3 &pad = placed({40000, 20000}, {300, 300, 4500, 6000});
    window().move(20, 10);
    const QRect main = outerTwips(window());
    pad.Form_DblClick();
    EXPECT_EQ(pad.outerTwips(), QRect(main.x() + main.width(), main.y(), 3930, 6030));

    // A screen too narrow for both: the keypad stays fully on it, at its right edge.
    pad.setScreenTwips(kSideways);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The first docking called the handler directly; this one sends a real event to the form,
    // which also covers the path from mouse to handler. The left edge is now 16500 - 3930 = 12570.
    QApplication::sendEvent(&pad, &twice);
    EXPECT_EQ(pad.outerTwips(), QRect(kSideways.width() - 3930, main.y(), 3930, 6030));
}

TEST_F(KeypadPlacement, CtrlMovesAndAltSizesByThirtyTwips)
{
    struct Row
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QRect expected;
    };
    // Multiples of 30, well inside the screen, so that neither rounding nor recentring disturbs a
    // single step.
    const QRect start(1500, 1500, 4500, 6000);
    // Ctrl shifts the rectangle, Alt moves only its right or bottom edge. Both together, or Shift,
    // do nothing.
    const Row rows[] = {
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, start.translated(30, 0)},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, start.translated(-30, 0)},
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, start.translated(0, -30)},
        {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, start.translated(0, 30)},
        {"Alt+Right", Qt::Key_Right, Qt::AltModifier, start.adjusted(0, 0, 30, 0)},
        {"Alt+Left", Qt::Key_Left, Qt::AltModifier, start.adjusted(0, 0, -30, 0)},
        {"Alt+Up", Qt::Key_Up, Qt::AltModifier, start.adjusted(0, 0, 0, -30)},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, start.adjusted(0, 0, 0, 30)},
        {"Ctrl+Alt", Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, start},
        {"Shift", Qt::Key_Right, Qt::ShiftModifier, start},
    };
    Form3 &pad = placed(kSideways, start);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        pad.setOuterTwips(start);
        // Whichever control has the focus: a key, the value box or the window itself.
        for (QWidget *to : {static_cast<QWidget *>(pad.Command1), static_cast<QWidget *>(pad.Text1)}) {
            // Without this reset the second control's step would add to the first, giving 60 twips
            // instead of 30.
            pad.setOuterTwips(start);
            key(to, row.key, row.modifiers);
            EXPECT_EQ(pad.outerTwips(), row.expected);
        }
    }
    // LayoutFixed blocks moving and sizing alike, so both keys must leave the rectangle as it was.
    shell::program().LayoutFixed = true;
    pad.setOuterTwips(start);
    key(pad.Command1, Qt::Key_Right, Qt::ControlModifier);
    key(pad.Command1, Qt::Key_Right, Qt::AltModifier);
    shell::program().LayoutFixed = false;
    EXPECT_EQ(pad.outerTwips(), start);
}

TEST_F(KeypadPlacement, SizeRulesKeepItUsableAndRecentreOnlyOnAChangeOfSize)
{
    struct Row
    {
        const char *name;
        QRect asked;
        QRect ruled;
    };
    const int w = kSideways.width(), h = kSideways.height();
    // Sizes drop to a multiple of 30, so 4515 becomes 4500. A height of 3000 or of 9300 on a 9000
    // screen becomes 4860, and a width of 3900 becomes 16500 - 120 = 16380. The last row changes
    // size with its left edge off the screen, so it is centred at (16500 - 4530) / 2 = 5985.
    const Row rows[] = {
        {"kept", {1500, 600, 4500, 6000}, {1500, 600, 4500, 6000}},
        {"odd twips round down", {1500, 600, 4515, 6015}, {1500, 600, 4500, 6000}},
        {"too low", {1500, 600, 4500, 3000}, {1500, 600, 4500, 4860}},
        {"taller than the screen", {1500, 600, 4500, h + 300}, {1500, 600, 4500, 4860}},
        {"too narrow takes the screen's width", {1500, 600, 3900, 6000}, {1500, 600, w - 120, 6000}},
        {"sized while partly off the left edge", {-300, 600, 4530, 6000}, {(w - 4530) / 2, (h - 6000) / 2, 4530, 6000}},
    };
    Form3 &pad = placed(kSideways, {1500, 600, 4500, 6000});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        pad.setOuterTwips(row.asked);
        EXPECT_EQ(pad.outerTwips(), row.ruled);
    }
    // Moved partly off the screen without a change of size, it stays where it was put.
    pad.setOuterTwips({1500, 600, 4500, 6000});
    pad.setOuterTwips({-300, 600, 4500, 6000});
    EXPECT_EQ(pad.outerTwips(), QRect(-300, 600, 4500, 6000));
    // Narrowing by 30 is a change of size, so the form that was left at -300 is now centred, at
    // 6015 across and 1500 down.
    key(pad.Command1, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(pad.outerTwips(), QRect((w - 4470) / 2, (h - 6000) / 2, 4470, 6000));
}

TEST_F(KeypadPlacement, LayoutKeptAtCloseIsRestoredAtTheNextOpening)
{
    Form3 &pad = placed(kSideways, {1500, 600, 4500, 6000});
    EXPECT_TRUE(pad.Command1->isEnabled());
    // One step to 1530 makes the layout to be restored differ from the one placed at the start.
    key(pad.Command1, Qt::Key_Right, Qt::ControlModifier);
    pad.Command1->click();

    // Opened without placed(), so the rectangle can only come from the stored layout. The value is
    // not kept: the box is empty and Tamam disabled.
    Form3 &again = open(1);
    EXPECT_EQ(again.outerTwips(), QRect(1530, 600, 4500, 6000));
    EXPECT_EQ(again.Text1->text(), QString());
    EXPECT_FALSE(again.Tamam->isEnabled());
}
