/*
 * Drives the on-screen keyboard, Form2, against a started Form1 with real customer and product
 * files. Text for the entry line passes through the hidden relay box Text5: its change is routed
 * by InputTarget, by the frame being shown and by KeyboardClosedMark to a box, and for a search
 * box the list is queried again. Those marks live in shell::program(), shared by both windows, so
 * the tests set them before the action that reads them. Closing the keyboard either restores the
 * entry line and its lists or leaves them alone, depending on which box had asked.
 */
#include "ActivatedFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/ActiveResize.h"
#include "shell/ComboBox.h"
#include "shell/CustomerQuery.h"
#include "shell/Form2.h"
#include "shell/KeyboardRouting.h"
#include "shell/Label.h"
#include "shell/ProgramState.h"
#include "shell/StartedWindows.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>

using shell::Form2;
using window::Form1;

namespace {

class Keyboard : public ActivatedFixture
{
public:
    QString cari() const { return dataFolder() + QStringLiteral("/Cari.mdb"); }
    QString stok() const { return dataFolder() + QStringLiteral("/Stok.mdb"); }

    // A started window over three customers and two products.
    Form1 &started()
    {
        // The rows go in between two starts: the first puts the data files in place, and the
        // window handed to the test comes from the second, so its lists are loaded with the rows
        // present.
        start();
        sql(cari(), "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('C1', 'Ahmet', 'A'), "
                    "('C2', 'Ali Veli', 'A'), ('C3', 'Alp Gıda', 'B')");
        sql(stok(), "INSERT INTO StokKartlar (StokKod, StokAdi) VALUES ('P1', 'Ayran'), ('P2', 'Bal')");
        Form1 &window = start();
        window.show();
        return window;
    }

    // The keyboard shown for the box InputTarget names, as the taps show it.
    static Form2 &open(Form1 &window, float target)
    {
        // The target must stand before the window is shown, since showing, typing and closing act
        // on it.
        shell::program().InputTarget = target;
        shell::program().KeyboardOpen = true;
        window.showKeyboard();
        auto *keyboard = qobject_cast<Form2 *>(window.KeyboardWindow.data());
        EXPECT_NE(keyboard, nullptr);
        return *keyboard;
    }

    // Presses the key that shows the caption.
    static void press(Form2 &keyboard, const QString &caption)
    {
        // Captions are compared exactly and change with the case and number keys, so a test must
        // name the key as it reads at that moment: "ab" before the case key is pressed, "AB" after
        // it.
        for (shell::Label *key : keyboard.Label1) {
            if (key->Caption() == caption) {
                emit key->Click();
                return;
            }
        }
        ADD_FAILURE() << "no key shows " << caption.toStdString();
    }

    static QStringList names(db::DataControl &list)
    {
        // Column 1, counted from 0, is the name in both tables: Unvan for customers, StokAdi for
        // products. The order is the list's own.
        QStringList shown;
        const auto rows = list.Recordset();
        for (int i = 0; i < rows->RecordCount(); ++i)
            shown << rows->valueAt(i, 1).toString();
        return shown;
    }
};

} // namespace

TEST_F(Keyboard, TypingIntoTheCustomerBoxSearchesAsItGoes)
{
    Form1 &window = started();
    Form2 &keyboard = open(window, 0);
    EXPECT_TRUE(window.keyboardLoaded());
    EXPECT_TRUE(keyboard.Command1->isEnabled());
    EXPECT_FALSE(window.Vadefrm->isVisible());

    // The box is read after each key, which shows that the capital is decided once, at the first
    // letter: a gives "A", then l and i stay small.
    QStringList typed;
    for (const char *key : {"a", "l", "i"}) {
        press(keyboard, QString::fromLatin1(key));
        typed << window.Text1.at(0)->text();
    }
    EXPECT_EQ(typed, QStringList({"A", "Al", "Ali"}));
    // The i of "Ali" stands for any letter, so "Alp" matches too.
    EXPECT_EQ(names(*window.CariData), QStringList({"Ali Veli", "Alp Gıda"}));
    EXPECT_EQ(window.BusyState, 0);
    // The due dates follow the row the list showed before the last key: Ali Veli, first of "Al".
    EXPECT_EQ(window.VadeData->parameters().value(0).toString(), QStringLiteral("C2"));
    // A mark left at 999 would make the next text be dropped, so typing must leave it at 0.
    EXPECT_EQ(shell::program().KeyboardClosedMark, 0);
}

TEST_F(Keyboard, FirstLettersAndTheCaseKey)
{
    Form1 &window = started();
    struct Case
    {
        const char *keys;
        const char *box;
    };
    // Lower-case mode: a leading i or ı becomes İ or I; words start with capitals.
    for (const Case &c : {Case{"i", "İ"}, Case{"ı", "I"}, Case{"a b", "A B"}}) {
        Form2 &keyboard = open(window, 1);
        // Empties the box first, so that the first key counts as the start of a word whatever the
        // box held.
        press(keyboard, QStringLiteral("Sil"));
        // A blank follows each key, so "a b" is typed as a, blank, b, blank.
        for (const QString &key : QString::fromUtf8(c.keys).split(QLatin1Char(' ')))
            press(keyboard, key), press(keyboard, QStringLiteral(" Boşluk"));
        // Takes back the last blank: "A B " becomes "A B".
        press(keyboard, QStringLiteral("Geri Al"));
        EXPECT_EQ(window.Text1.at(1)->text(), QString::fromUtf8(c.box)) << c.keys;
        window.unloadKeyboard();
    }

    Form2 &keyboard = open(window, 1);
    EXPECT_EQ(keyboard.Label1.at(Form2::Case)->Caption(), QStringLiteral("ab"));
    press(keyboard, QStringLiteral("ab"));
    // The choice is written to the settings at once, which is how the next keyboard window comes
    // to know it.
    EXPECT_EQ(setting(StartupFixture::kExe, "SizeKlv", "Caps"), QStringLiteral("True"));
    EXPECT_EQ(keyboard.Label1.at(Form2::Case)->Caption(), QStringLiteral("AB"));
    EXPECT_EQ(keyboard.Label1.at(10)->Caption(), QStringLiteral("I"));
    EXPECT_EQ(keyboard.Label1.at(11)->Caption(), QStringLiteral("İ"));
    window.unloadKeyboard();

    // The next keyboard starts in upper case and appends the captions as shown.
    Form2 &again = open(window, 1);
    EXPECT_TRUE(again.CapsState);
    press(again, QStringLiteral("Sil"));
    for (const char *key : {"B", "A", "L"})
        press(again, QString::fromLatin1(key));
    EXPECT_EQ(window.Text1.at(1)->text(), QStringLiteral("BAL"));
    // "BAL" finds "Bal", so the search disregards case.
    EXPECT_EQ(names(*window.StokData), QStringList({"Bal"}));
}

TEST_F(Keyboard, ClearForwardsABlankThenNothing)
{
    Form1 &window = started();
    Form2 &keyboard = open(window, 1);
    QStringList forwarded;
    // QLineEdit emits textChanged on a real change alone. Clearing an already empty relay box
    // would go unnoticed, so the clear key sends a blank and then nothing, which gives two signals
    // whatever was there before.
    QObject::connect(window.Text5, &QLineEdit::textChanged, [&forwarded](const QString &text) { forwarded << text; });
    press(keyboard, QStringLiteral("Sil"));
    press(keyboard, QStringLiteral("b"));
    press(keyboard, QStringLiteral("Sil"));
    // Two signals from the first clear, one from b, two from the second clear: five in all.
    EXPECT_EQ(forwarded, QStringList({" ", "", "B", " ", ""}));
    EXPECT_EQ(window.Text1.at(1)->text(), QString());
    press(keyboard, QStringLiteral("Geri Al"));
    EXPECT_EQ(forwarded.size(), 5) << "nothing to take back";
}

TEST_F(Keyboard, ClosingWithTheProductBoxEmptyRestoresTheCustomersAndNamesTheProduct)
{
    Form1 &window = started();
    Form2 &keyboard = open(window, 1);
    // Typing b leaves "Bal" as the one product listed, and closing writes that name into the box
    // emptied below.
    press(keyboard, QStringLiteral("b"));
    window.Text1.at(1)->clear();
    // Narrows the customers to one card, so that a closing which failed to restore the list would
    // show one name and not four.
    window.CariData->setRecordSource(QStringLiteral("Select * From CariKartlar Where CariKod='C3'"));
    window.CariData->Refresh();

    keyboard.Command1->click();
    EXPECT_FALSE(shell::program().KeyboardOpen);
    EXPECT_FALSE(window.keyboardLoaded());
    EXPECT_EQ(window.CariData->RecordSource(), shell::CustomerQuery::allGroups());
    EXPECT_EQ(names(*window.CariData).size(), 4) << "the three cards and the walk-in customer";
    EXPECT_EQ(window.Text1.at(1)->text(), QStringLiteral("Bal"));
    EXPECT_TRUE(window.Text5->text().isEmpty());
    // This closing was for the entry line's own box, so no mark is left behind; closing for
    // another box sets 999.
    EXPECT_EQ(shell::program().KeyboardClosedMark, 0);
    // The width is saved on closing, under the keyboard's own name.
    EXPECT_EQ(setting("ActiveResize", "VelmarisKlv", "Width").toInt(), keyboard.width());
}

TEST_F(Keyboard, ClosingForAnotherBoxLeavesTheEntryLineAndTheLists)
{
    Form1 &window = started();
    struct Case
    {
        const char *what;
        float target;
        // Targets 0 and 1 mean the entry line's boxes while no frame is shown; with one of these
        // frames open the same numbers belong to a box in that frame. Target 99 needs no frame.
        QWidget *shownFrame;
    };
    for (const Case &c : {Case{"stock receipt", 99, nullptr}, Case{"stock view search", 1, window.StokFrm},
                          Case{"new customer", 0, window.CariFrm}}) {
        // One box filled and one empty: a closing that wrongly cleared the first or named a
        // product in the second would show in the checks below.
        window.Text1.at(0)->setText(QStringLiteral("Ali Veli"));
        window.Text1.at(1)->clear();
        const QString customers = window.CariData->RecordSource();
        const QString products = window.StokData->RecordSource();
        if (c.shownFrame)
            c.shownFrame->show();
        shell::program().InputTarget = c.target;
        window.showKeyboard();
        window.unloadKeyboard();
        EXPECT_EQ(shell::program().KeyboardClosedMark, 999) << c.what;
        EXPECT_EQ(window.Text1.at(0)->text(), QStringLiteral("Ali Veli")) << c.what;
        EXPECT_EQ(window.Text1.at(1)->text(), QString()) << c.what;
        EXPECT_EQ(window.CariData->RecordSource(), customers) << c.what;
        EXPECT_EQ(window.StokData->RecordSource(), products) << c.what;
        // A frame left open would change what the next case's target means.
        if (c.shownFrame)
            c.shownFrame->hide();
    }
}

TEST_F(Keyboard, TextIsRoutedToTheBoxThatAskedOrDropped)
{
    Form1 &window = started();
    shell::ProgramState &state = shell::program();
    struct Case
    {
        const char *what;
        float target;
        QGroupBox *frame;
        // The same target 1 leads to the new product's name or the new customer's title, depending
        // on the frame shown.
        shell::TextBox *box; // null: dropped
    };
    const Case cases[] = {
        {"stock receipt product", 99, nullptr, window.Text6.at(0)},
        {"new product name", 1, window.StokGiris, window.StokNew.at(1)},
        {"new product 7", 7, window.StokGiris, nullptr},
        {"new customer title", 1, window.CariFrm, window.CariNew.at(1)},
        {"entry line 2", 2, nullptr, nullptr},
        {"stock receipt price", 101, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const QString customers = window.CariData->RecordSource();
        if (c.frame)
            c.frame->show();
        state.InputTarget = c.target;
        // Writes to the relay box directly, without a keyboard window, so the routing is tested by
        // itself.
        window.Text5->setText(QStringLiteral("Kal"));
        if (c.box) {
            EXPECT_EQ(c.box->text(), QStringLiteral("Kal")) << c.what;
        }
        EXPECT_NE(window.Text1.at(0)->text(), QStringLiteral("Kal")) << c.what;
        EXPECT_NE(window.Text1.at(1)->text(), QStringLiteral("Kal")) << c.what;
        EXPECT_EQ(window.CariData->RecordSource(), customers) << c.what;
        // Without this the next case would set the same "Kal" again, no change would be signalled
        // and nothing would be routed.
        window.Text5->clear();
        if (c.box)
            c.box->clear();
        if (c.frame)
            c.frame->hide();
    }

    // Right after a closing, only the closing signal acts; the next text goes through again.
    state.InputTarget = 1;
    state.KeyboardClosedMark = 999;
    window.Text5->setText(QStringLiteral("Ba"));
    EXPECT_EQ(window.Text1.at(1)->text(), QString());
    // The dropped text has used up the mark, so it holds back a single change.
    EXPECT_EQ(state.KeyboardClosedMark, 0);
    // A longer text, as setting "Ba" a second time would signal nothing.
    window.Text5->setText(QStringLiteral("Bal"));
    EXPECT_EQ(window.Text1.at(1)->text(), QStringLiteral("Bal"));
}

TEST_F(Keyboard, SearchTextIsMatchedAsTyped)
{
    start();
    // "Abc" and "Ost" are there to be missed: "[a" read as a set of letters could list "Abc", and
    // a quote taken for any letter could list "Ost" for "O'N".
    sql(cari(), "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('C1', 'O''Neil', 'A'), "
                "('C2', '[abc] Ltd', 'A'), ('C3', 'Abc', 'A'), ('C4', 'Ost', 'A')");
    // "11 Su" plays the same part for "#", which in a VB pattern stands for a digit and here must
    // match itself.
    sql(stok(), "INSERT INTO StokKartlar (StokKod, StokAdi) VALUES ('P1', '[a] Çay'), ('P2', 'Ayran'), "
                "('P3', '#1 Su'), ('P4', '11 Su')");
    Form1 &window = start();
    open(window, 0);
    struct Case
    {
        float target;
        const char *typed;
        QStringList listed;
    };
    // clang-format off
    const Case cases[] = {
        {0, "O'N", {"O'Neil"}},
        {0, "[a", {"[abc] Ltd"}},
        {0, "?b", {"Abc"}},      // the user's own ? is any letter
        {0, "*Ltd", {"[abc] Ltd"}},
        {1, "[a", {"[a] Çay"}},
        {1, "#", {"#1 Su"}},
        {1, "*Su", {"#1 Su", "11 Su"}},
    };
    // clang-format on
    for (const Case &c : cases) {
        // The keyboard opened above stays open while the target moves between customers and
        // products; the routing reads the target at each change.
        shell::program().InputTarget = c.target;
        window.Text5->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(names(c.target == 0 ? *window.CariData : *window.StokData), c.listed) << c.typed;
        // The box keeps the text as typed, so the quoting needed for the query must not leak back
        // into it.
        EXPECT_EQ(window.Text1.at(int(c.target))->text(), QString::fromUtf8(c.typed));
        window.Text5->clear();
    }
}

TEST_F(Keyboard, TheGroupNarrowsTheSearchOnlyWithoutTheKeyboard)
{
    Form1 &window = started();
    window.GurupCombo->addItem(QStringLiteral("A"));
    window.GurupCombo->setCurrentIndex(window.GurupCombo->count() - 1);
    // The combo and the window's own group are both set, so that the two agree as they would after
    // a choice.
    window.CustomerGroup = QStringLiteral("A");
    shell::program().InputTarget = 0;

    window.Text5->setText(QStringLiteral("Al"));
    // "Alp Gıda" matches the text too but is in group B, so group A hides it.
    EXPECT_EQ(names(*window.CariData), QStringList({"Ali Veli"}));

    // Emptied so that the same "Al" below counts as a change and searches again.
    window.Text5->clear();
    open(window, 0);
    window.Text5->setText(QStringLiteral("Al"));
    EXPECT_EQ(names(*window.CariData), QStringList({"Ali Veli", "Alp Gıda"}));
}

TEST_F(Keyboard, StockViewSearchBoxOpensTheKeyboardAndReceivesTheText)
{
    Form1 &window = started();
    window.StokFrm->show();
    shell::program().InputTarget = 0;
    // A tap puts the focus into the box first.
    QCoreApplication::processEvents();
    // The pending events are handled first, so that the frame is shown and the box can take the
    // focus.
    window.Stoktxt->setFocus();
    QCoreApplication::processEvents();
    emit window.Stoktxt->Click();
    auto *keyboard = qobject_cast<Form2 *>(window.KeyboardWindow.data());
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->isVisible());
    // These flags keep the focus in the box that was tapped; a keyboard that took it would set off
    // that box's lost-focus handling.
    EXPECT_TRUE(keyboard->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(keyboard->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(keyboard->windowFlags() & Qt::WindowStaysOnTopHint);
    const QString entry = window.Text1.at(0)->text();
    press(*keyboard, QStringLiteral("b"));
    // The key lands in the frame's search box, although target 0 would otherwise mean the customer
    // box; the relay box ends empty and the entry line keeps its text.
    EXPECT_EQ(window.Stoktxt->text(), QStringLiteral("B"));
    EXPECT_EQ(window.Text5->text(), QString());
    EXPECT_EQ(window.Text1.at(0)->text(), entry);
    EXPECT_TRUE(shell::program().KeyboardOpen);
    // The same tap closes the keyboard again when it is open.
    emit window.Stoktxt->Click();
    EXPECT_FALSE(shell::program().KeyboardOpen);
    EXPECT_FALSE(window.keyboardLoaded());
}

TEST_F(Keyboard, KeysLightUnderThePointerAndTheNumericPadToggles)
{
    Form1 &window = started();
    Form2 &keyboard = open(window, 1);
    // At most one control is lit at a time: moving from key 5 to key 7 must also put out key 5,
    // and the button and the keys put each other out in the same way.
    auto lit = [&keyboard](QWidget *control) { return Form2::backColour(*control) == Form2::kLit; };
    keyboard.Label1_MouseMove(5);
    EXPECT_TRUE(lit(keyboard.Label1.at(5)));
    keyboard.Label1_MouseMove(7);
    EXPECT_FALSE(lit(keyboard.Label1.at(5)));
    EXPECT_TRUE(lit(keyboard.Label1.at(7)));
    keyboard.Command1_MouseMove();
    EXPECT_FALSE(lit(keyboard.Label1.at(7)));
    EXPECT_TRUE(lit(keyboard.Command1));
    keyboard.Label1_MouseMove(9);
    EXPECT_FALSE(lit(keyboard.Command1));
    keyboard.Command1_MouseMove();
    keyboard.Command1_MouseUp();
    EXPECT_FALSE(lit(keyboard.Command1));

    press(keyboard, QStringLiteral("Num On"));
    // isHidden tells whether the frame itself was hidden, and so does not depend on its parent
    // windows being on screen.
    EXPECT_FALSE(keyboard.Frame1->isHidden());
    press(keyboard, QStringLiteral("7"));
    press(keyboard, QStringLiteral(","));
    EXPECT_EQ(window.Text1.at(1)->text(), QStringLiteral("7,"));
    // The same key now carries the other caption, which is how press finds it.
    press(keyboard, QStringLiteral("Num Off"));
    EXPECT_TRUE(keyboard.Frame1->isHidden());
    EXPECT_EQ(keyboard.Label1.at(Form2::NumPad)->Caption(), QStringLiteral("Num On"));
}

TEST_F(Keyboard, SizeAndPlacementRulesInOuterTwips)
{
    Form1 &window = started();
    Form2 &keyboard = open(window, 1);
    const QRect screen = keyboard.screenTwips();
    // Integer division rounds down to a multiple of 30 twips: a screen 15375 wide gives 15255 / 30
    // = 508, times 30 = 15240.
    const int fullWidth = (screen.width() - 120) / 30 * 30;

    // A height below 3750 is raised to 3750.
    keyboard.setOuterTwips(QRect(300, 300, 12000, 3000));
    keyboard.Form_Resize();
    EXPECT_EQ(keyboard.outerTwips().height(), 3750);
    // A width of 9000 is too narrow and becomes the full width, not some smallest allowed one.
    keyboard.setOuterTwips(QRect(300, 300, 9000, 4000));
    keyboard.Form_Resize();
    EXPECT_EQ(keyboard.outerTwips().width(), fullWidth);
    keyboard.setOuterTwips(QRect(-600, 300, fullWidth, 3750));
    keyboard.Form_Resize();
    // A left edge off the screen centres the window both ways, so the top moves as well although
    // 300 was on the screen.
    EXPECT_EQ(keyboard.outerTwips().topLeft(), QPoint((screen.width() - fullWidth) / 2, (screen.height() - 3750) / 2));

    // Ctrl moves, Alt sizes, 30 twips a key; nothing while the layout is fixed.
    const QRect before = keyboard.outerTwips();
    keyboard.Form_KeyDown(39, 2);
    EXPECT_EQ(keyboard.outerTwips().left(), before.left() + 30);
    keyboard.Form_KeyDown(40, 4);
    EXPECT_EQ(keyboard.outerTwips().height(), before.height() + 30);
    shell::program().LayoutFixed = true;
    keyboard.Form_KeyDown(38, 2);
    keyboard.Form_DblClick();
    // One check covers both calls above: neither the key nor the double click may move the window
    // while the layout is fixed.
    EXPECT_EQ(keyboard.outerTwips().top(), before.top());
    // The flag is shared program state and would also hold back the placement step that follows.
    shell::program().LayoutFixed = false;

    // Below the screen: pulled up with a 400-twip margin.
    keyboard.setOuterTwips(QRect(300, screen.height() - 1200, keyboard.outerTwips().width(), 3750));
    // With its top 1200 above the screen's lower edge a window 3750 high hangs 2550 below it. On a
    // screen 12000 high the top goes from 10800 to 12000 - 3750 - 400 = 7850.
    keyboard.Form_MouseMove();
    EXPECT_NEAR(keyboard.outerTwips().top(), screen.height() - 3750 - 400, 15) << "to the nearest pixel";
}

TEST_F(Keyboard, LosingTheEntryBoxClosesTheKeypadAndOnlyTheSystemKeyboardWeStarted)
{
    Form1 &window = started();
    QWidget keypad;
    // The window is not given this widget; the keypad and its box are known by their object names,
    // so renaming either breaks the closing.
    keypad.setObjectName(QStringLiteral("Form3"));
    auto *value = new QLineEdit(&keypad);
    value->setObjectName(QStringLiteral("Text1"));
    shell::program().KeypadOpen = true;
    shell::program().InputTarget = 2;

    QProcess ours;
    QProcess theirs;
    for (QProcess *process : {&ours, &theirs}) {
        process->start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(process->waitForStarted());
    }
    // Both processes run the same command, so being registered is the one thing that tells them
    // apart.
    shell::registerStartedWindow(QStringLiteral("Ekran Klavyesi"), &ours);
    window.keyboardRouting().Text1_LostFocus();
    // The keypad is closed by writing "Exit" into its value box, not by a direct call.
    EXPECT_EQ(value->text(), QStringLiteral("Exit"));
    EXPECT_FALSE(shell::program().KeypadOpen);
    EXPECT_EQ(shell::program().InputTarget, 0);
    // The command would run for 30 seconds, so ending within 5 means it was stopped.
    EXPECT_TRUE(ours.waitForFinished(5000));
    EXPECT_EQ(theirs.state(), QProcess::Running);
    // Ended here because a QProcess must not be destroyed while its process still runs.
    theirs.kill();
    theirs.waitForFinished();
}
