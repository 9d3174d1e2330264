/*
 * Drives the sales window's entry line with synthetic key, focus and click events, then checks the
 * box texts, the current records of the lists, the frames that open and the messages shown. Each
 * test first calls started(), which fills the databases and returns a visible window. Tests of
 * typing and Enter then hide the customer grid through entryMode. The keyboard tests leave it
 * shown and go through a cycle: a tap opens the keyboard, the text goes into Text5, and a second
 * tap closes it and looks the text up.
 */
#include "sales/EntrySearch.h"

#include "ActivatedFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "shell/Label.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

using shell::TextBox;
using window::Form1;

namespace {

class EntrySearch : public ActivatedFixture
{
public:
    QString cari() const { return dataFolder() + QStringLiteral("/Cari.mdb"); }
    QString stok() const { return dataFolder() + QStringLiteral("/Stok.mdb"); }
    QString seriNo() const { return dataFolder() + QStringLiteral("/SeriNo.mdb"); }

    // A shown window over a few customers, products and one serial number.
    Form1 &started()
    {
        // The inserts run between two starts, so the window returned to the test starts with the
        // rows already in its files.
        start();
        // The names overlap on purpose. C1 and C2 share "Ahmet T" but differ in group, C3 and C4
        // share "Ali" until the apostrophe, and C6 and C7 have the same name, so only CariKod
        // tells them apart.
        sql(cari(), "INSERT INTO CariKartlar (CariKod, Unvan, Gurup, KartNo, Bakiye) VALUES "
                    "('C1', 'Ahmet Tekin', 'Müşteri', 'K100', 10), "
                    "('C2', 'Ahmet Toptancı', 'Toptan', '', 1250.5), "
                    "('C3', 'Ali''nin Yeri', 'Müşteri', '', 0), "
                    "('C4', 'Alim Usta', 'Müşteri', '', 0), "
                    "('C5', 'Işık Market', 'Müşteri', '', 0), ('C6', 'Veli Eski', 'Müşteri', '', 0), "
                    "('C7', 'Veli Eski', 'Müşteri', '', 0)");
        // P1's name is the beginning of P2's. P4 and P5, like P6 and P7, differ just where a
        // percent sign or an underscore would act as a wildcard in SQL LIKE.
        sql(stok(), "INSERT INTO StokKartlar (StokKod, StokAdi, Barkod, Fiyat) VALUES "
                    "('P1', 'Elma', '8690001', 12.75), ('P2', 'Elma Suyu', '8690002', 20), "
                    "('P3', 'Ekmek', '', 5), ('P4', 'X%Y Deterjan', '', 1), ('P5', 'XAY Sabun', '', 2), "
                    "('P6', 'A_B Kalem', '', 3), ('P7', 'AxB Silgi', '', 4), ('P8', '[Kampanya] Çay', '', 6), "
                    "('P9', 'Işık Lamba', '', 7)");
        sql(seriNo(), "INSERT INTO SeriNo (barcode, StokKod) VALUES ('SN-77', 'P2')");
        Form1 &window = start();
        // Qt gives the keyboard focus only within a visible, active window, so the pending show
        // events are handled before a test moves the focus.
        window.show();
        QCoreApplication::processEvents();
        return window;
    }

    // The entry line shown in place of the customer list, as the mode switch leaves it.
    static void entryMode(Form1 &window) { window.CariGrid->hide(); }

    // sendEvent delivers at once and leaves ownership with the caller, so the events can live on
    // the stack and the handlers of both have run on return.
    static void keyEvent(QWidget *to, int qtKey, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(to, &release);
    }

    // Types each character as a key press and release, as a keyboard does, into the focused box.
    static void type(TextBox *box, const QString &text)
    {
        for (const QChar c : text) {
            // Qt's codes for Latin letters are those of the capitals: "e" is sent as Key_E, 0x45,
            // while the event's text keeps the small letter.
            const int qtKey = c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(c.toUpper().unicode());
            keyEvent(box, qtKey, QString(c));
        }
    }

    static void enter(TextBox *box) { keyEvent(box, Qt::Key_Return, QStringLiteral("\r")); }

    // The focus into a box, which its focus handler may fill, and the box emptied as the user would.
    static void emptyFocused(TextBox *box)
    {
        // The order matters: the focus handler fills an empty box, so a box cleared before the
        // focus would be full again when typing starts.
        focus(box);
        box->clear();
    }

    // A tap: the focus first, then the click.
    static void tap(TextBox *box)
    {
        focus(box);
        emit box->Click();
    }

    // The window active again (a closing keyboard window leaves none active), then the focus into the box.
    static void focus(QWidget *box)
    {
        // Activation and focus changes can wait in the event queue, hence the processEvents before
        // the caller types or checks.
        box->window()->activateWindow();
        box->setFocus();
        QCoreApplication::processEvents();
    }

    // Reads the list's current record, not the box, so a test can tell a list that moved from a
    // text that merely changed.
    static QString current(db::DataControl &list, const char *field)
    {
        return list.Recordset()->value(QString::fromLatin1(field)).toString();
    }
};

} // namespace

TEST_F(EntrySearch, TypingCompletesTheProductWithTheRestSelectedAndThePriceFollowing)
{
    Form1 &window = started();
    entryMode(window);
    TextBox *product = window.Text1.at(1);

    emptyFocused(product);
    type(product, QStringLiteral("el"));
    // The box shows the list's spelling, not the typed one: "el" becomes "El", and the selected
    // "ma" is what the search added.
    EXPECT_EQ(product->text(), u"Elma");
    EXPECT_EQ(product->selectedText(), u"ma");
    EXPECT_EQ(current(*window.StokData, "StokKod"), u"P1");
    EXPECT_EQ(window.Text2.at(0)->text(), u"12,75");

    // Each character replaces the selection; the blank then leads to the longer name.
    type(product, QStringLiteral("ma s"));
    // After "Elma " the selected rest is "Suyu"; the "s" replaces it, and the new completion
    // leaves "uyu" selected.
    EXPECT_EQ(product->text(), u"Elma Suyu");
    EXPECT_EQ(product->selectedText(), u"uyu");
    EXPECT_EQ(current(*window.StokData, "StokKod"), u"P2");
    EXPECT_EQ(window.Text2.at(0)->text(), u"20");
    EXPECT_EQ(window.StokGrid->Col(), 1);
    EXPECT_EQ(window.BusyState, 0);
}

TEST_F(EntrySearch, TypedTextMatchesLiterallyExceptTheUsersOwnWildcards)
{
    // box is the index in Text1, 0 for the customer and 1 for the product. shown equals typed
    // where the search completes nothing.
    struct Case
    {
        int box;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {1, QStringLiteral("X%"), QStringLiteral("X%Y Deterjan")},
        {1, QStringLiteral("A_"), QStringLiteral("A_B Kalem")},
        {1, QStringLiteral("[k"), QStringLiteral("[Kampanya] Çay")},
        {1, QStringLiteral("ışık"), QStringLiteral("Işık Lamba")},
        {1, QStringLiteral("Zzz"), QStringLiteral("Zzz")},
        {1, QStringLiteral("*"), QStringLiteral("*")},
        {0, QStringLiteral("ali'"), QStringLiteral("Ali'nin Yeri")},
        {0, QStringLiteral("ahmet te"), QStringLiteral("Ahmet Tekin")},
    };
    Form1 &window = started();
    entryMode(window);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TextBox *box = window.Text1.at(std::size_t(c.box));
        emptyFocused(box);
        type(box, c.typed);
        EXPECT_EQ(box->text(), c.shown);
        EXPECT_EQ(window.BusyState, 0);
    }
    // The user's own wildcard: the list moves, the box keeps what was typed.
    window.Text1.at(1)->setText(QStringLiteral("*suyu"));
    // Setting the text is enough to run the search, with no key event. The star stands for "Elma
    // ", which leads to P2.
    EXPECT_EQ(current(*window.StokData, "StokKod"), u"P2");
    EXPECT_EQ(window.Text1.at(1)->text(), u"*suyu");
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(EntrySearch, BarcodeModeMovesNoListAndOpensNoKeyboardForTheProductBox)
{
    Form1 &window = started();
    entryMode(window);
    // The caption alone puts the product box into barcode mode here; the test changes no other
    // state for it.
    window.Label1.at(1)->setCaption(QStringLiteral(" Barkod"));
    // Taken before the focus and the clearing, so the comparison below covers these as well as the
    // typing.
    const int before = window.StokData->Recordset()->AbsolutePosition();

    emptyFocused(window.Text1.at(1));
    type(window.Text1.at(1), QStringLiteral("el"));
    // The first letter still becomes a capital, but "El" is not completed to a product name.
    EXPECT_EQ(window.Text1.at(1)->text(), u"El");
    EXPECT_EQ(window.StokData->Recordset()->AbsolutePosition(), before);

    tap(window.Text1.at(1));
    EXPECT_FALSE(shell::program().KeyboardOpen);
    // Checked apart from KeyboardOpen because a closed keyboard stays loaded: this shows that the
    // tap did not even create one.
    EXPECT_FALSE(window.keyboardLoaded());
    EXPECT_EQ(window.Text1.at(1)->text(), u"El");
}

TEST_F(EntrySearch, FocusFillsAnEmptyBoxOnly)
{
    Form1 &window = started();
    // Puts the product list on its last record, so the name filled in below must come from the
    // current record.
    window.StokData->Recordset()->MoveLast();
    const QString lastProduct = current(*window.StokData, "StokAdi");
    // A widget that already has the focus gets no new focus event, so the focus is parked on the
    // price box first.
    focus(window.Text2.at(0));
    window.Text1.at(0)->clear();
    focus(window.Text1.at(0));
    EXPECT_EQ(shell::program().InputTarget, 0);
    EXPECT_EQ(window.Text1.at(0)->text(), u"Ahmet Tekin");

    window.Text1.at(1)->clear();
    focus(window.Text1.at(1));
    EXPECT_EQ(shell::program().InputTarget, 1);
    EXPECT_EQ(window.Text1.at(1)->text(), lastProduct);

    // A box with text keeps it on focus: "Ali" stays as it is and is not replaced by the name of
    // the current customer.
    window.Text1.at(0)->setText(QStringLiteral("Ali"));
    focus(window.Text2.at(0));
    focus(window.Text1.at(0));
    EXPECT_EQ(window.Text1.at(0)->text(), u"Ali");
}

TEST_F(EntrySearch, TheListsOwnNameInTheBoxKeepsTheChosenOfTwoCardsAlike)
{
    Form1 &window = started();
    // Moving the list writes the name into the box. That change must not move the list to C6,
    // which has the same name.
    ASSERT_TRUE(window.CariData->Recordset()->FindFirst(QStringLiteral("CariKod='C7'")));
    EXPECT_EQ(window.Text1.at(0)->text(), u"Veli Eski");
    EXPECT_EQ(current(*window.CariData, "CariKod"), u"C7");
}

TEST_F(EntrySearch, TheKeyboardCycleLooksTheCustomerUpWithinTheWholesaleSetting)
{
    {
        SCOPED_TRACE("Size\\Toptan absent: only the group Müşteri");
        Form1 &window = started();
        tap(window.Text1.at(0));
        EXPECT_TRUE(shell::program().KeyboardOpen);
        EXPECT_TRUE(window.keyboardLoaded());
        EXPECT_TRUE(window.Text1.at(0)->text().isEmpty());
        // Text5 takes the text while the keyboard is open; the next tap looks it up. C2 matches
        // "Ahmet To" but belongs to the group Toptan, so without the setting it counts as a new
        // customer.
        window.Text5->setText(QStringLiteral("Ahmet To"));

        tap(window.Text1.at(0));
        EXPECT_FALSE(shell::program().KeyboardOpen);
        EXPECT_FALSE(window.CariFrm->isHidden());
        EXPECT_EQ(window.CariNew.at(0)->text(), u"Ahmet To");
        EXPECT_EQ(window.CariNew.at(1)->text(), u"Ahmet To");
        EXPECT_TRUE(window.keyboardLoaded());
        EXPECT_EQ(window.BusyState, 0);
    }
    {
        SCOPED_TRACE("Size\\Toptan True: the wholesale customer and its list");
        // Saved before started(), so that the window starts with the setting in place.
        saveSetting(QStringLiteral("Size"), QStringLiteral("Toptan"), QStringLiteral("True"));
        Form1 &window = started();
        tap(window.Text1.at(0));
        window.Text5->setText(QStringLiteral("Ahmet To"));
        tap(window.Text1.at(0));
        EXPECT_EQ(window.Text1.at(0)->text(), u"Ahmet Toptancı");
        EXPECT_TRUE(window.CariFrm->isHidden());
        EXPECT_EQ(window.Label1.at(5)->Caption(), u" Ödeme");
        EXPECT_EQ(current(*window.CariData, "CariKod"), u"C2");
        const auto listed = window.CariData->Recordset();
        // An empty list would pass this loop unnoticed, but the check above has already found C2
        // as the current record.
        for (int i = 0; i < listed->RecordCount(); ++i)
            EXPECT_EQ(listed->valueAt(i, listed->fieldIndex(QStringLiteral("Gurup"))).toString(), u"Toptan");
        // The stored 1250.5 is shown with a point for thousands and a comma before two decimals.
        EXPECT_EQ(window.Label5->Caption(), u"1.250,50");
        EXPECT_EQ(window.BusyState, 0);
    }
}

TEST_F(EntrySearch, ACardNumberFindsTheCustomerAndTheProductCycleOpensTheNewProductFrame)
{
    Form1 &window = started();
    tap(window.Text1.at(0));
    // K100 begins no customer's name, so only C1's KartNo can lead to Ahmet Tekin.
    window.Text5->setText(QStringLiteral("K100"));
    tap(window.Text1.at(0));
    EXPECT_EQ(window.Text1.at(0)->text(), u"Ahmet Tekin");
    EXPECT_EQ(window.Label1.at(5)->Caption(), u" Tahsilat");

    tap(window.Text1.at(1));
    window.Text5->setText(QStringLiteral("Elma s"));
    tap(window.Text1.at(1));
    EXPECT_EQ(window.Text1.at(1)->text(), u"Elma Suyu");
    EXPECT_EQ(window.Text2.at(0)->text(), u"20");
    // The closing keyboard put the first match into the box, and that is what was looked up.
    EXPECT_EQ(window.FindText, u"Elma Suyu");
    EXPECT_TRUE(window.Text2.at(1)->hasFocus());

    tap(window.Text1.at(1));
    // No product name begins with "Nane", so the second tap opens the frame for a new product and
    // carries the text over.
    window.Text5->setText(QStringLiteral("Nane"));
    tap(window.Text1.at(1));
    EXPECT_FALSE(window.StokGiris->isHidden());
    EXPECT_EQ(window.StokNew.at(0)->text(), u"Nane");
    EXPECT_EQ(window.BusyState, 0);
}

TEST_F(EntrySearch, EnterInTheProductBoxFindsByBarcodeCodeNameOrSerial)
{
    struct Case
    {
        QString typed;
        QString name;
        QString price;
        QString quantity;
        QString serial;
    };
    // A hit by barcode or name sets the quantity to 1, while a hit by code or serial number keeps
    // the 7 already there. The last row finds nothing: the name is emptied, the price becomes a
    // plain 0, and the quote in the text must not break the query.
    const Case cases[] = {
        {QStringLiteral("8690001"), QStringLiteral("Elma"), QStringLiteral("12,75"), QStringLiteral("1"), {}},
        {QStringLiteral("P3"), QStringLiteral("Ekmek"), QStringLiteral("5,00"), QStringLiteral("7"), {}},
        {QStringLiteral("Elma Suyu"), QStringLiteral("Elma Suyu"), QStringLiteral("20,00"), QStringLiteral("1"), {}},
        {QStringLiteral("SN-77"), QStringLiteral("Elma Suyu"), QStringLiteral("20,00"), QStringLiteral("7"),
         QStringLiteral("SN-77")},
        {QStringLiteral("999'1"), {}, QStringLiteral("0"), QStringLiteral("7"), {}},
    };
    Form1 &window = started();
    entryMode(window);
    window.PriceFormat = QStringLiteral("#,##0.00");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The old serial and the quantity 7 are set anew for each case, so a value left untouched
        // can be told from one that Enter wrote or cleared.
        window.ScannedSerial = QStringLiteral("left over");
        window.Text1.at(1)->setText(c.typed);
        window.Text2.at(1)->setText(QStringLiteral("7"));
        enter(window.Text1.at(1));
        EXPECT_EQ(window.Text1.at(1)->text(), c.name);
        EXPECT_EQ(window.Text2.at(0)->text(), c.price);
        EXPECT_EQ(window.Text2.at(1)->text(), c.quantity);
        EXPECT_EQ(window.ScannedSerial, c.serial);
        EXPECT_EQ(window.ScannedSerialStokKod, c.serial.isEmpty() ? QString() : QStringLiteral("P2"));
        EXPECT_EQ(window.BusyState, 0);
    }
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(EntrySearch, SecimTamamPressesOkOnceInsteadOfMovingToTheQuantity)
{
    Form1 &window = started();
    entryMode(window);
    int presses = 0;
    // clicked is also emitted when code presses the button, so the counter sees an OK that comes
    // from the Enter handler.
    QObject::connect(window.Command2, &QPushButton::clicked, [&presses] { ++presses; });

    window.Text1.at(1)->setText(QStringLiteral("8690002"));
    enter(window.Text1.at(1));
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(window.Text2.at(1)->hasFocus());

    // With the option on, the same Enter presses OK. The count was 0 until here, so 1 means
    // exactly one press.
    window.SecimTamam->setChecked(true);
    window.Text1.at(1)->setText(QStringLiteral("8690001"));
    enter(window.Text1.at(1));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(window.Text1.at(1)->text(), u"Elma");
}

TEST_F(EntrySearch, EnterInTheCustomerBoxShowsTheJournalOrOpensTheNewCustomerFrame)
{
    Form1 &window = started();
    entryMode(window);
    // One journal row belongs to C3 and one to C1, so a count of 1 below shows that the journal is
    // limited to the customer found. The rows arrive after the start, so Enter has to read them
    // afresh.
    sql(dataFolder() + QStringLiteral("/Tablet.mdb"),
        "INSERT INTO Datam (DigerId, CariKod, StokAd, Tarih) VALUES ('D1', 'C3', 'Çay', '2026-01-05 10:00:00'), "
        "('D2', 'C1', 'Su', '2026-01-06 10:00:00')");
    window.Text1.at(0)->setText(QStringLiteral("Ali'n"));
    enter(window.Text1.at(0));
    EXPECT_TRUE(window.StokGrid->hasFocus());
    EXPECT_EQ(window.HareketData->Recordset()->RecordCount(), 1);
    EXPECT_EQ(current(*window.HareketData, "DigerId"), u"D1");
    EXPECT_TRUE(window.CariFrm->isHidden());

    window.Text1.at(0)->setText(QStringLiteral("Zeynep"));
    enter(window.Text1.at(0));
    EXPECT_FALSE(window.CariFrm->isHidden());
    EXPECT_EQ(window.CariNew.at(1)->text(), u"Zeynep");
}

TEST_F(EntrySearch, AFailingSearchIsReportedAndLeavesTheWindowIdle)
{
    Form1 &window = started();
    entryMode(window);
    // Comes before Close, because the focus handler reads the list that is about to be closed.
    emptyFocused(window.Text1.at(1));
    window.StokData->Close();
    // The answers are queued before the key is typed, since the box appears while the key event is
    // still being handled.
    messages().answer(ui::vbOK).answer(ui::vbOK);
    type(window.Text1.at(1), QStringLiteral("e"));
    EXPECT_EQ(window.BusyState, 0);
    // Stops the test on an empty list, where front() would be undefined.
    ASSERT_FALSE(messages().shown().isEmpty());
    EXPECT_TRUE(messages().shown().front().prompt.startsWith(u"Arama yapılamadı"));
}
