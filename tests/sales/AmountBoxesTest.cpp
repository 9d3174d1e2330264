/*
 * Exercises the price, quantity, collection and discount boxes of an entry line, together with the
 * line amount, the OK button and the keypad that depend on them. Tests call entryLine() to get a
 * window with a product chosen, set formats and limits on it, then change a box by setText(), key
 * events or a paste and read the outcome from the widgets. setText() reaches the change handling
 * without passing the key filter, so it can supply text that typing would refuse. Tables of cases
 * feed the minimum price, OK and key filter tests, while the keypad tests also watch the
 * program-wide KeypadOpen flag.
 */
#include "sales/AmountBoxes.h"

#include "EntryFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Conversion.h"
#include "sales/EntryLine.h"
#include "shell/Form3.h"
#include "shell/Label.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"
#include "support/CaseName.h"
#include "window/Form1.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using window::Form1;

namespace {

// Indices into Text2; the same numbers appear in InputTarget when a box has the focus.
enum { Price = 0, Quantity = 1, Collection = 2, Discount = 3 };
// Comma and dot are the pattern's own symbols. The text comes out the Turkish way, so 1234,5 reads
// "1.234,50".
const QString kTwoDecimals = QStringLiteral("#,##0.00");

class AmountBoxes : public EntryFixture
{
public:
    shell::TextBox &box(int index) { return *window->Text2.at(index); }
    // The line amount as Label2 shows it, to the cent.
    double lineAmount() const { return vb::CDbl(window->Label2->Caption()); }
    // Reads the Window role, which is the label's background and not its text colour.
    QColor captionColour(int label) const { return window->Label1.at(label)->palette().color(QPalette::Window); }
};

// percent is the reduction allowed from the product's list price; written is the text put into the
// price box and shown is what the box holds afterwards.
struct MinimumCase
{
    const char *name;
    float percent;
    const char *product;
    const char *written;
    const char *shown;
};

class MinimumPrice : public AmountBoxes, public ::testing::WithParamInterface<MinimumCase>
{
};

} // namespace

// Elma lists at 100, so 10 percent leaves a minimum of 100 - 10 = 90. "80" is replaced by the
// formatted "90,00", while "90" and "95" stay as written without being reformatted.
TEST_P(MinimumPrice, APriceBelowTheMinimumIsRaisedToIt)
{
    const MinimumCase &c = GetParam();
    Form1 &f = entryLine();
    // Format and percentage come before the text, because the check runs as the text changes.
    f.PriceFormat = kTwoDecimals;
    f.MinSalePercent = c.percent;
    chooseProduct(QString::fromUtf8(c.product));
    box(Price).setText(QString::fromUtf8(c.written));
    EXPECT_EQ(box(Price).text(), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, MinimumPrice,
                         ::testing::Values(MinimumCase{"BetweenMinimumAndListPriceStays", 10, "Elma", "95", "95"},
                                           MinimumCase{"BelowTheMinimumBecomesIt", 10, "Elma", "80", "90,00"},
                                           MinimumCase{"AboveTheListPriceStays", 10, "Elma", "120", "120"},
                                           MinimumCase{"AtTheMinimumStays", 10, "Elma", "90", "90"},
                                           MinimumCase{"NoPercentageNoRule", 0, "Elma", "80", "80"},
                                           MinimumCase{"NoListPriceNoRule", 10, "Su", "1", "1"},
                                           MinimumCase{"LettersCountAsZero", 10, "Elma", "abc", "90,00"}),
                         support::CaseNamed());

TEST_F(AmountBoxes, EveryKeystrokeIsCheckedAgainstTheMinimum)
{
    Form1 &f = entryLine();
    f.PriceFormat = kTwoDecimals;
    f.MinSalePercent = 10;
    box(Price).setFocus();
    // Selected so that the digit replaces the old price. 9 is below 90 and is raised at once, with
    // the cursor after the last of the five characters.
    box(Price).selectAll();
    type(box(Price), QStringLiteral("9"));
    EXPECT_EQ(box(Price).text(), QStringLiteral("90,00"));
    EXPECT_EQ(box(Price).cursorPosition(), 5);
}

struct OkCase
{
    const char *name;
    const char *quantity;
    const char *collection;
    bool enabled;
};

class OkEnabling : public AmountBoxes, public ::testing::WithParamInterface<OkCase>
{
};

// The sum decides, not either box alone: -2 and 2 are both filled in but add up to 0, so OK is
// disabled.
TEST_P(OkEnabling, OkFollowsQuantityPlusCollection)
{
    const OkCase &c = GetParam();
    Form1 &f = entryLine();
    // Starts in the opposite state, so the test passes only if changing the boxes really sets the
    // button.
    f.Command2->setEnabled(!c.enabled);
    box(Collection).setText(QString::fromUtf8(c.collection));
    box(Quantity).setText(QString::fromUtf8(c.quantity));
    EXPECT_EQ(f.Command2->isEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, OkEnabling,
                         ::testing::Values(OkCase{"NothingToPost", "0", "0", false},
                                           OkCase{"AQuantity", "2", "0", true},
                                           OkCase{"ACollectionAlone", "0", "50", true},
                                           OkCase{"AReturnAgainstACollection", "-2", "2", false},
                                           OkCase{"PastedLettersCountAsZero", "iki", "0", false},
                                           OkCase{"AFractionalQuantity", "2,5", "0", true}),
                         support::CaseNamed());

TEST_F(AmountBoxes, TheLineAmountAndTheCollectionFollowTheBoxes)
{
    Form1 &f = entryLine();
    f.PriceFormat = kTwoDecimals;
    box(Price).setText(QStringLiteral("12,75"));
    box(Quantity).setText(QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(lineAmount(), 38.25);
    EXPECT_EQ(box(Collection).text(), QStringLiteral("0,00"));
    // 12,75 x 2,5 is 31,875, which the label rounds to 31,88.
    box(Quantity).setText(QStringLiteral("2,5"));
    EXPECT_DOUBLE_EQ(lineAmount(), 31.88); // shown to the cent

    // The discount changes neither the amount nor OK, whatever OK's state.
    f.Command2->setEnabled(false);
    box(Discount).setText(QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(lineAmount(), 31.88); // shown to the cent
    EXPECT_FALSE(f.Command2->isEnabled());

    // Another caption than "Tamam" keeps OK as it is.
    f.Command2->setText(QStringLiteral("Satır Sil"));
    // A quantity of 4 would enable OK under the caption "Tamam". The amount is still recalculated:
    // 12,75 x 4 = 51.
    box(Quantity).setText(QStringLiteral("4"));
    EXPECT_FALSE(f.Command2->isEnabled());
    EXPECT_DOUBLE_EQ(lineAmount(), 51);

    // A press of OK disables it.
    f.Command2->setText(QStringLiteral("Tamam"));
    box(Quantity).setText(QStringLiteral("1"));
    // Must hold before the click: click() does nothing on a disabled button, and the last check
    // would then pass without testing anything.
    ASSERT_TRUE(f.Command2->isEnabled());
    f.Command2->click();
    EXPECT_FALSE(f.Command2->isEnabled());
}

TEST_F(AmountBoxes, ABoxIsNeverLeftEmpty)
{
    Form1 &f = entryLine();
    // Without decimals a zero reads "0" in the collection box too, so one expectation fits the
    // four boxes.
    f.PriceFormat = QStringLiteral("#,##0");
    for (int i : {Price, Quantity, Collection, Discount}) {
        // Filled first, so that emptying the box is a real change of text.
        box(i).setText(QStringLiteral("5"));
        box(i).setText(QString());
        EXPECT_EQ(box(i).text(), QStringLiteral("0")) << i;
    }
    // While the product list is re-queried the change stays quiet; leaving the box fills it.
    f.BusyState = 66;
    box(Quantity).setText(QString());
    f.BusyState = 0;
    EXPECT_EQ(box(Quantity).text(), QString());
    // Calls the handler directly, after BusyState is back at 0, so no real focus change is needed.
    f.amountBoxes().Text2_LostFocus(Quantity);
    EXPECT_EQ(box(Quantity).text(), QStringLiteral("0"));
}

TEST_F(AmountBoxes, TheCollectionBoxIsAlwaysInThePriceFormat)
{
    Form1 &f = entryLine();
    f.PriceFormat = kTwoDecimals;
    box(Collection).setText(QStringLiteral("1234,5"));
    EXPECT_EQ(box(Collection).text(), QStringLiteral("1.234,50"));
    box(Collection).setFocus();
    box(Collection).selectAll();
    type(box(Collection), QStringLiteral("1"));
    EXPECT_EQ(box(Collection).text(), QStringLiteral("1,00"));
    // A digit after the decimals is rounded away.
    type(box(Collection), QStringLiteral("7"));
    // "1,00" followed by 7 is 1,007, which the two-decimal format rounds to 1,01.
    EXPECT_EQ(box(Collection).text(), QStringLiteral("1,01"));
}

// after is the text left once the key was handled, and beeps tells whether the key was refused
// with a sound.
struct KeyCase
{
    const char *name;
    int box;
    const char *before;
    const char *typed; // "\b" is Backspace
    const char *after;
    bool beeps;
};

class KeyFilter : public AmountBoxes, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyFilter, KeysThatWouldBreakTheNumberAreRefused)
{
    const KeyCase &c = GetParam();
    entryLine();
    box(c.box).setText(QString::fromUtf8(c.before));
    const QString typed = QString::fromUtf8(c.typed);
    if (typed == u"\b") {
        box(c.box).setFocus();
        // Puts the cursor at the end without selecting, so Backspace takes the last digit: "12"
        // becomes "1".
        box(c.box).end(false);
        key(box(c.box), Qt::Key_Backspace, typed);
    } else {
        type(box(c.box), typed);
    }
    EXPECT_EQ(box(c.box).text(), QString::fromUtf8(c.after));
    EXPECT_EQ(beeps() > 0, c.beeps);
}

// A refused key leaves the text unchanged and beeps. The full stop is converted instead, so "12"
// becomes "12,", and the discount box accepts the same "x" that the quantity box refuses.
INSTANTIATE_TEST_SUITE_P(Cases, KeyFilter,
                         ::testing::Values(KeyCase{"FullStopIsTheDecimalComma", Price, "12", ".", "12,", false},
                                           KeyCase{"ADigit", Quantity, "1", "2", "12", false},
                                           KeyCase{"MinusIsRefused", Quantity, "1", "-", "1", true},
                                           KeyCase{"PlusIsRefused", Price, "1", "+", "1", true},
                                           KeyCase{"LettersAreRefused", Quantity, "1", "x", "1", true},
                                           KeyCase{"ASecondCommaIsRefused", Price, "1,5", ",", "1,5", true},
                                           KeyCase{"BackspaceAlwaysWorks", Price, "12", "\b", "1", false},
                                           KeyCase{"TheDiscountTakesAnyCharacter", Discount, "5", "x", "5x", false}),
                         support::CaseNamed());

TEST_F(AmountBoxes, APasteObeysTheKeyFilter)
{
    entryLine();
    // Sends Ctrl+V as a key event, so the paste takes the route of a real key press. The selection
    // makes the pasted text replace the old one.
    const auto paste = [this](int index, const QString &text) {
        box(index).setFocus();
        box(index).selectAll();
        QApplication::clipboard()->setText(text);
        QKeyEvent keys(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&box(index), &keys);
        return box(index).text();
    };
    // Traced through: a and b are refused, 2 stays, the full stop becomes a comma, 5 stays and the
    // minus is refused, which makes three beeps. The text ends at the line break, so the 7 is
    // dropped without a sound.
    EXPECT_EQ(paste(Quantity, QStringLiteral("ab2.5-\r\n7")), QStringLiteral("2,5"));
    EXPECT_EQ(beeps(), 3);
    // The discount box takes a paste as it is.
    EXPECT_EQ(paste(Discount, QStringLiteral("x5")), QStringLiteral("x5"));
}

TEST_F(AmountBoxes, EnterOnlyMovesTheFocusOn)
{
    Form1 &f = entryLine();
    // A long number that would show if Enter looked the price up as a product: the product and the
    // receipt's box have to stay as they were.
    box(Price).setText(QStringLiteral("869002"));
    const QString receiptBarcode = f.Text6.at(5)->text();
    box(Price).setFocus();
    key(box(Price), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), &box(Quantity));
    EXPECT_EQ(box(Price).text(), QStringLiteral("869002"));
    EXPECT_EQ(f.Text6.at(5)->text(), receiptBarcode);
    EXPECT_EQ(f.StokData->Recordset()->value(QStringLiteral("StokAdi")).toString(), QStringLiteral("Elma"));
}

TEST_F(AmountBoxes, TheFocusedBoxsCaptionIsGreenAndTheOthersYellow)
{
    Form1 &f = entryLine();
    const QColor yellow(255, 255, 0);
    const QColor green(0, 255, 0);
    // Maps a box index to its caption in Label1. Labels 0, 1 and 4 belong to none of the four
    // boxes and have to stay yellow.
    const int captionOf[] = {2, 3, 5, 6};
    for (int i : {Price, Quantity, Collection, Discount}) {
        box(i).setFocus();
        EXPECT_EQ(shell::program().InputTarget, float(i));
        for (int label = 0; label <= 6; ++label)
            EXPECT_EQ(captionColour(label), label == captionOf[i] ? green : yellow) << i << '/' << label;
        EXPECT_EQ(box(i).cursorPosition(), box(i).text().size());
    }
    (void)f;
}

TEST_F(AmountBoxes, TheKeypadIsRefusedWhileOpenOrWithoutACustomerOrProduct)
{
    Form1 &f = entryLine();
    shell::ProgramState &state = shell::program();

    state.KeypadOpen = true;
    f.amountBoxes().Text2_Click(Quantity);
    EXPECT_FALSE(f.keypadLoaded());
    // Cleared again, or the refusals below would come from this flag and not from the missing
    // product or customer.
    state.KeypadOpen = false;

    // Entry mode needs a product, list mode a customer.
    f.Text1.at(1)->setText(QString());
    f.amountBoxes().Text2_Click(Quantity);
    EXPECT_FALSE(f.keypadLoaded());
    // Showing the customer grid switches to list mode. The product box stays empty from here on,
    // yet the keypad opens once a customer is set.
    f.CariGrid->show();
    f.Text1.at(0)->setText(QString());
    f.amountBoxes().Text2_Click(Collection);
    EXPECT_FALSE(f.keypadLoaded());
    EXPECT_FALSE(state.KeypadOpen);

    f.Text1.at(0)->setText(QStringLiteral("Kemal"));
    f.amountBoxes().Text2_Click(Collection);
    EXPECT_TRUE(f.keypadLoaded());
    EXPECT_TRUE(state.KeypadOpen);
    EXPECT_EQ(f.KeypadWindow->windowModality(), Qt::WindowModal);
    f.unloadKeypad();
    EXPECT_FALSE(state.KeypadOpen);
}

TEST_F(AmountBoxes, TheKeypadsValueLandsInTheTappedBoxAndOkTakesTheFocus)
{
    Form1 &f = entryLine();
    box(Quantity).setFocus();
    // The product grid's double tap taps the quantity box.
    f.entryLine().Text2_Click(Quantity);
    ASSERT_TRUE(f.keypadLoaded());
    // Valid only while the keypad is loaded; it is unloaded after Tamam, so pad is not used past
    // that point.
    shell::Form3 &pad = *f.KeypadWindow;
    pad.Form_Activate();
    pad.cmd.at(3)->click();
    pad.Tamam->click();
    // Lets queued events run before the outcome is checked.
    QApplication::processEvents();
    EXPECT_FALSE(f.keypadLoaded());
    EXPECT_FALSE(shell::program().KeypadOpen);
    EXPECT_EQ(box(Quantity).text(), QStringLiteral("3"));
    // Three pieces at Elma's list price of 100.
    EXPECT_DOUBLE_EQ(lineAmount(), 300);
    // Asks the form for its focus child, which does not depend on the form being the active
    // window.
    EXPECT_EQ(f.focusWidget(), f.Command2);
}
