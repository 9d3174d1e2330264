/*
 * Taps the labels in the header of the sales screen and checks what happens to the entry line, the
 * journal, the balance display and the focus. started() fills the three data files and opens the
 * window; modeTap() then enters a customer title and taps the mode label, which opens the line
 * that several other taps are tested on. Taps are emitted as signals, so their handlers have
 * finished when the next statement runs. The order of the price levels is checked separately on
 * nextPriceLevel(), which needs no window.
 */
#include "sales/EntryHeader.h"

#include "ActivatedFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Format.h"
#include "shell/BarcodeReaderLink.h"
#include "shell/CustomerQuery.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/TextBox.h"
#include "support/CaseName.h"
#include "window/Form1.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>

#include <gtest/gtest.h>

using sales::EntryHeader;
using window::Form1;

namespace {

// Backgrounds of the balance label: green while an entry line is open, white after going back to
// the list.
const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);

// Reads the same palette role that the tests paint with shell::layout::paint(), so painted and
// expected colours can be compared.
QColor background(const QWidget &widget)
{
    return widget.palette().color(QPalette::Window);
}

class HeaderTaps : public ActivatedFixture
{
public:
    QString cari() const { return dataFolder() + QStringLiteral("/Cari.mdb"); }
    QString stok() const { return dataFolder() + QStringLiteral("/Stok.mdb"); }
    QString tablet() const { return dataFolder() + QStringLiteral("/Tablet.mdb"); }

    // Returns a window that is shown in list mode, with no line open yet. The rows below are the
    // source of the sums, positions and balances expected further down, so changing one of them
    // changes those numbers.
    Form1 &started()
    {
        start();
        // Doubled quotes make the code K'1 and the title Kemal'in Yeri. The apostrophe is there on
        // purpose: a lookup that builds its criterion without escaping it would fail on this
        // customer.
        sql(cari(), "INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Bakiye, Hesap) VALUES "
                    "('K''1', 'Kemal''in Yeri', 'Müşteri', 150.5, 'Borç'), "
                    "('A1', 'Ahmet Toptancı', 'Toptan', 20, 'Borç')");
        // Elma and Elmas share a beginning that Erik lacks, which gives the search for "El*" two
        // matches and one card to skip.
        sql(stok(), "INSERT INTO StokKartlar (StokKod, StokAdi, Fiyat) VALUES "
                    "('E1', 'Elma', 10), ('E2', 'Elmas', 900), ('R1', 'Erik', 5)");
        // Kemal's journal: two open sales today, one collected, one return, one sale yesterday.
        sql(tablet(), "INSERT INTO Datam (DigerId, CariKod, CariAd, Tarih, Durum, Tutar, Tahsilat) VALUES "
                      "('1', 'K''1', 'Kemal''in Yeri', '2026-12-14 08:00:00', 'Satış', 12.5, 0), "
                      "('2', 'K''1', 'Kemal''in Yeri', '2026-12-14 09:00:00', 'Satış', 30, 0), "
                      "('3', 'K''1', 'Kemal''in Yeri', '2026-12-14 09:10:00', 'Satış', 7, 7), "
                      "('4', 'K''1', 'Kemal''in Yeri', '2026-12-14 09:20:00', 'İade', 4, 0), "
                      "('5', 'K''1', 'Kemal''in Yeri', '2026-12-13 10:00:00', 'Satış', 100, 0), "
                      "('6', 'K''1', 'Kemal''in Yeri', '2026-12-12 10:00:00', 'Nakit', 0, 50)");
        // The second start comes after the inserts, so that the lists open with these rows.
        Form1 &window = start();
        window.show();
        return window;
    }

    // The tap on the mode label with the customer box holding a title.
    static void modeTap(Form1 &window, const QString &title)
    {
        // The box is filled before the tap because the handler looks the customer up by the title
        // it finds there.
        window.Text1.at(0)->setText(title);
        emit window.Label1.at(0)->Click();
    }
};

} // namespace

TEST_F(HeaderTaps, TheModeLabelOpensTheEntryLineAndGoesBack)
{
    Form1 &window = started();
    // A bare QObject is enough as the scanner, since only its on or off state is read, through
    // barcodeReaderOn(). The window is its parent and deletes it.
    auto *reader = new QObject(&window);
    window.BarScanner = reader;
    // The old receipt number and the 25 in the next line are leftovers; without them the later
    // checks for an empty number and a zero amount would prove nothing.
    window.CurrentReceiptNo = QStringLiteral("000041");
    window.Text2.at(2)->setText(QStringLiteral("25"));
    // Starts true and turns false at the first reposition that finds the window disabled.
    // EXPECT_FALSE therefore shows two things: the journal was queried again, and the window was
    // locked while that happened.
    bool enabledWhileRequeried = true;
    QObject::connect(window.HareketData, &db::DataControl::reposition, &window,
                     [&] { enabledWhileRequeried = enabledWhileRequeried && window.isEnabled(); });

    modeTap(window, QStringLiteral("Kemal'in Yeri"));

    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(enabledWhileRequeried);
    EXPECT_TRUE(window.CariGrid->isHidden());
    EXPECT_FALSE(window.Frame2->isHidden());
    EXPECT_TRUE(window.Text1.at(0)->isHidden());
    EXPECT_EQ(window.Label8->Caption(), QStringLiteral("Kemal'in Yeri"));
    EXPECT_EQ(window.Label1.at(0)->Caption(), QStringLiteral(" Müşteri"));
    EXPECT_EQ(window.CurrentCariKod, QStringLiteral("K'1"));
    EXPECT_TRUE(window.CurrentReceiptNo.isEmpty());
    EXPECT_EQ(window.Text2.at(2)->text(), vb::Format(0, window.PriceFormat));
    EXPECT_EQ(window.Text2.at(1)->text(), QStringLiteral("0"));
    EXPECT_EQ(window.Label2->Caption(), QStringLiteral("0,00"));
    EXPECT_EQ(window.Label4->Caption(), QStringLiteral("Satış"));
    // The card's balance of 150.5, shown with two decimals and a decimal comma.
    EXPECT_EQ(window.Label5->Caption(), QStringLiteral("150,50"));
    EXPECT_EQ(background(*window.Label5), kGreen);
    EXPECT_EQ(window.Command2->text(), QStringLiteral("Tamam"));
    EXPECT_EQ(window.Command1->text(), QStringLiteral("Yazdır"));
    EXPECT_EQ(window.HareketGrid->toolTip(),
              QStringLiteral(" Miktar Formatı Değiştrimek İçin Miktar Yazısına Klik Atın "));
    EXPECT_EQ(window.HareketData->Recordset()->RecordCount(), 6);
    // All six lines are listed and the current one is '4', dated 09:20 today, so opening a line
    // ends on the newest entry.
    EXPECT_EQ(window.HareketData->Recordset()->value(QStringLiteral("DigerId")).toString(), QStringLiteral("4"));
    EXPECT_EQ(window.focusWidget(), window.StokGrid);
    EXPECT_TRUE(shell::barcodeReaderOn(reader));
    EXPECT_EQ(window.BusyState, 0);

    // Any other header tap switches the scanner off until the line is opened again.
    emit window.Label1.at(3)->Click();
    EXPECT_EQ(window.focusWidget(), window.Text2.at(1));
    EXPECT_FALSE(shell::barcodeReaderOn(reader));

    // The 5 and the loaded keypad are again leftovers, this time for the way back to clear.
    window.Text2.at(3)->setText(QStringLiteral("5"));
    window.showKeypad();
    emit window.Label1.at(0)->Click();
    EXPECT_FALSE(window.keypadLoaded());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(window.CariGrid->isHidden());
    EXPECT_TRUE(window.Frame2->isHidden());
    EXPECT_FALSE(window.Text1.at(0)->isHidden());
    EXPECT_EQ(window.Label1.at(0)->Caption(), QStringLiteral(" Satış"));
    EXPECT_EQ(window.Text2.at(3)->text(), QStringLiteral("0"));
    EXPECT_EQ(background(*window.Label5), kWhite);
    // Going back changes the colour of the balance but not its value.
    EXPECT_EQ(window.Label5->Caption(), QStringLiteral("150,50"));
    EXPECT_FALSE(shell::barcodeReaderOn(reader));
}

TEST_F(HeaderTaps, InBarcodeModeTheLineWaitsForACodeInTheProductBox)
{
    Form1 &window = started();
    // The leading blank belongs to the caption; the tap on this label writes the mode with the
    // same blank.
    window.Label1.at(1)->setCaption(QStringLiteral(" Barkod"));
    // Old text in the box must go, or a scanned code would be mixed with it.
    window.Text1.at(1)->setText(QStringLiteral("eski"));
    // A code arrives through this caption, so it is emptied to make sure that none is waiting when
    // the line opens.
    window.Label11->setCaption(QString());

    modeTap(window, QStringLiteral("Kemal'in Yeri"));

    EXPECT_TRUE(window.Text1.at(1)->text().isEmpty());
    EXPECT_EQ(window.focusWidget(), window.Text1.at(1));
    // The product list stays quiet until the code is looked up.
    EXPECT_EQ(window.BusyState, 66);
}

TEST_F(HeaderTaps, TheWalkInCustomerCollectsThroughThePrintButton)
{
    Form1 &window = started();
    // started() inserts no card with this title, yet the line opens. Command1 changes its caption
    // for as long as the line is open, and the second tap restores it.
    modeTap(window, QStringLiteral("Muhtelif Müşteri"));
    EXPECT_TRUE(window.CariGrid->isHidden());
    EXPECT_EQ(window.Command1->text(), QStringLiteral("Tahsilat"));

    emit window.Label1.at(0)->Click();
    EXPECT_EQ(window.Command1->text(), QStringLiteral("Yazdır"));
}

TEST_F(HeaderTaps, TheWholesaleListIsRestoredBeforeALineOpens)
{
    Form1 &window = started();
    // Narrows the list to one group. While it is narrowed, the tap only restores the full list and
    // opens no line, even though the title below belongs to a card in that group.
    window.CariData->setRecordSource(shell::CustomerQuery::forGroup(QStringLiteral("Toptan")));
    window.CariData->Refresh();
    window.Vadefrm->show();
    window.Label1.at(5)->setCaption(QStringLiteral(" Ödeme"));
    window.CurrentReceiptNo = QStringLiteral("000041");

    modeTap(window, QStringLiteral("Ahmet Toptancı"));

    EXPECT_EQ(window.CariData->RecordSource(), shell::CustomerQuery::allGroups());
    EXPECT_TRUE(window.Text1.at(0)->text().isEmpty());
    EXPECT_EQ(window.Label1.at(5)->Caption(), QStringLiteral(" Tahsilat"));
    EXPECT_EQ(window.Label1.at(0)->Caption(), QStringLiteral(" Müşteri"));
    EXPECT_TRUE(window.Vadefrm->isHidden());
    EXPECT_FALSE(window.CariGrid->isHidden());
    // The receipt number survives this tap, in contrast to a tap with an unknown name, which
    // clears it.
    EXPECT_EQ(window.CurrentReceiptNo, QStringLiteral("000041"));
    EXPECT_EQ(window.BusyState, 0);
    EXPECT_TRUE(window.isEnabled());

    // The next tap with a card's exact title opens the line.
    modeTap(window, QStringLiteral("Kemal'in Yeri"));
    EXPECT_TRUE(window.CariGrid->isHidden());
}

TEST_F(HeaderTaps, ANameOfNoCardOnlyClearsTheCollectionAndTheReceipt)
{
    Form1 &window = started();
    // The first text is just the beginning of a title, and only a full title opens a line. The
    // second would match every card if it were pasted into a criterion without escaping its
    // quotes. The last is an empty box.
    for (const QString &typed : {QStringLiteral("Kemal"), QStringLiteral("Ali' Or '1'='1"), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        // Set anew in each round, because the tap of the round before has cleared both.
        window.CurrentReceiptNo = QStringLiteral("000041");
        window.Text2.at(2)->setText(QStringLiteral("25"));
        // Typing moves the list to the nearest title and shows that card's balance; the tap then leaves both.
        window.Text1.at(0)->setText(typed);
        // Lets the list settle on the typed text first; the label and the row read next are the
        // reference for "unchanged by the tap".
        QCoreApplication::processEvents();
        const QString label5 = window.Label5->Caption();
        const int row = window.CariData->Recordset()->AbsolutePosition();
        emit window.Label1.at(0)->Click();
        EXPECT_TRUE(window.isEnabled());
        EXPECT_FALSE(window.CariGrid->isHidden());
        EXPECT_TRUE(window.Frame2->isHidden());
        EXPECT_EQ(window.Label1.at(0)->Caption(), QStringLiteral(" Satış"));
        // Emptied to 0, which the collection box shows in the price format.
        EXPECT_EQ(window.Text2.at(2)->text(), vb::Format(0, window.PriceFormat));
        EXPECT_TRUE(window.CurrentReceiptNo.isEmpty());
        EXPECT_TRUE(window.CurrentCariKod.isEmpty());
        EXPECT_EQ(window.Label5->Caption(), label5);
        EXPECT_EQ(window.CariData->Recordset()->AbsolutePosition(), row);
    }
}

// One step of the price level label: the caption and prices before the tap, and the caption and
// price expected after it.
struct LevelCase
{
    const char *name;
    const char *caption;
    // In the order 1.Fiyat, 2.Fiyat, 3.Fiyat, Özel; a 0 means that the level has no price.
    std::array<double, 4> levels;
    const char *nextCaption;
    double nextPrice;
};

class PriceLevelCycle : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(PriceLevelCycle, StepsToTheNextLevelWithAPrice)
{
    const LevelCase &c = GetParam();
    const EntryHeader::Level next = EntryHeader::nextPriceLevel(QString::fromUtf8(c.caption), c.levels);
    EXPECT_EQ(next.caption, QString::fromUtf8(c.nextCaption));
    // Compared exactly, which works because the expected price is one of the four levels and not a
    // calculated value.
    EXPECT_EQ(next.price, c.nextPrice);
}

// From the first level only the second is tried, then the special one: {10, 0, 12, 0} leads back
// to 1.Fiyat at 10 and never to 3.Fiyat at 12, while {10, 0, 12, 15} leads to Özel at 15. The
// third level is reached from the second alone. A caption that is no level goes to Özel if that
// has a price, otherwise to 1.Fiyat.
INSTANTIATE_TEST_SUITE_P(
    Levels, PriceLevelCycle,
    ::testing::Values(LevelCase{"SecondEmptyBackToFirst", "1.Fiyat", {10, 0, 12, 0}, "1.Fiyat", 10},
                      LevelCase{"SecondToThird", "2.Fiyat", {10, 0, 12, 0}, "3.Fiyat", 12},
                      LevelCase{"NoSpecialBackToFirst", "3.Fiyat", {10, 0, 12, 0}, "1.Fiyat", 10},
                      LevelCase{"SpecialToFirst", "Özel", {10, 0, 12, 0}, "1.Fiyat", 10},
                      LevelCase{"SecondEmptyToSpecial", "1.Fiyat", {10, 0, 12, 15}, "Özel", 15},
                      LevelCase{"ThirdToSpecial", "3.Fiyat", {10, 8, 12, 15}, "Özel", 15},
                      LevelCase{"FirstToSecond", "1.Fiyat", {10, 8, 12, 15}, "2.Fiyat", 8},
                      LevelCase{"UnknownCaptionToSpecial", "Birim", {10, 8, 12, 15}, "Özel", 15},
                      LevelCase{"UnknownCaptionToFirst", "Birim", {10, 8, 12, 0}, "1.Fiyat", 10}),
    support::CaseNamed());

TEST_F(HeaderTaps, ThePriceLevelTapFillsAndSelectsThePriceBox)
{
    Form1 &window = started();
    modeTap(window, QStringLiteral("Kemal'in Yeri"));
    // The pattern is written with a comma for thousands and a point for decimals, but the output
    // follows the local style: 1234.5 becomes 1.234,50.
    window.PriceFormat = QStringLiteral("#,##0.00");

    // An empty product box changes nothing but the selection.
    window.Text1.at(1)->setText(QString());
    window.Label1.at(2)->setCaption(QStringLiteral("2.Fiyat"));
    window.Text2.at(0)->setText(QStringLiteral("7"));
    // From 2.Fiyat a step would lead to 3.Fiyat and 12, so the unchanged caption and the 7 show
    // that no step was taken.
    window.PriceLevels = {10, 0, 12, 0};
    emit window.Label1.at(2)->Click();
    EXPECT_EQ(window.Label1.at(2)->Caption(), QStringLiteral("2.Fiyat"));
    EXPECT_EQ(window.Text2.at(0)->text(), QStringLiteral("7"));
    EXPECT_EQ(window.Text2.at(0)->selectedText(), QStringLiteral("7"));

    window.Text1.at(1)->setText(QStringLiteral("Elma"));
    // Assigned after the product box is filled, so that the tap works with these prices whatever
    // the text change has loaded. The second and special levels are empty, so the step ends on
    // 1.Fiyat again and fills in its 1234.5.
    window.PriceLevels = {1234.5, 0, 12, 0};
    window.Label1.at(2)->setCaption(QStringLiteral("1.Fiyat"));
    emit window.Label1.at(2)->Click();
    EXPECT_EQ(window.Label1.at(2)->Caption(), QStringLiteral("1.Fiyat"));
    EXPECT_EQ(window.Text2.at(0)->text(), QStringLiteral("1.234,50"));
    // The whole price is selected, so the next key typed replaces it.
    EXPECT_EQ(window.Text2.at(0)->selectedText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(window.focusWidget(), window.Text2.at(0));
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(HeaderTaps, TheSearchModeTapTogglesOrStepsToTheNextMatch)
{
    Form1 &window = started();
    emit window.Label1.at(1)->Click();
    EXPECT_EQ(window.Label1.at(1)->Caption(), QStringLiteral(" Barkod"));
    // The setting holds the caption itself, blank included, and follows each toggle.
    EXPECT_EQ(setting(StartupFixture::kExe, QStringLiteral("Size"), QStringLiteral("Label1")),
              QStringLiteral(" Barkod"));
    window.Text1.at(1)->setText(QStringLiteral("Elma"));
    emit window.Label1.at(1)->Click();
    EXPECT_EQ(window.Label1.at(1)->Caption(), QStringLiteral(" Ürün"));
    EXPECT_EQ(setting(StartupFixture::kExe, QStringLiteral("Size"), QStringLiteral("Label1")), QStringLiteral(" Ürün"));
    // The box is emptied and takes the focus, which fills an empty product box with the current product.
    EXPECT_EQ(window.Text1.at(1)->text(), window.StokData->Recordset()->value(QStringLiteral("StokAdi")).toString());

    // With a search text the tap walks its matches, the last one back to the first; the mode stays.
    const auto current = [&] { return window.StokData->Recordset()->value(QStringLiteral("StokAdi")).toString(); };
    // Starts on the first of the two matches: one tap moves to Elmas, the next wraps round to Elma
    // and passes over Erik.
    window.StokData->Recordset()->FindFirst(QStringLiteral("StokAdi='Elma'"));
    window.FindText = QStringLiteral("El*");
    emit window.Label1.at(1)->Click();
    EXPECT_EQ(current(), QStringLiteral("Elmas"));
    emit window.Label1.at(1)->Click();
    EXPECT_EQ(current(), QStringLiteral("Elma"));
    EXPECT_EQ(window.Label1.at(1)->Caption(), QStringLiteral(" Ürün"));

    // A search text without a match is dropped; "%" and "_" are no wildcards in it.
    for (const QString &text : {QStringLiteral("Zz*"), QStringLiteral("E%"), QStringLiteral("Elm_")}) {
        // As SQL wildcards, "E%" would match all three products and "Elm_" would match Elma. An
        // emptied FindText therefore proves that they were taken literally. Dropping the text uses
        // up the tap, so the mode does not toggle as well.
        window.FindText = text;
        emit window.Label1.at(1)->Click();
        EXPECT_TRUE(window.FindText.isEmpty()) << text.toStdString();
        EXPECT_EQ(window.Label1.at(1)->Caption(), QStringLiteral(" Ürün"));
    }
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(HeaderTaps, PaymentTypeAndLineKindCycle)
{
    Form1 &window = started();
    modeTap(window, QStringLiteral("Kemal'in Yeri"));
    // Four types form a ring. "Havale" is not one of them and enters the ring at "Nakit".
    const std::pair<const char *, const char *> payments[] = {
        {"Nakit", "Kredi Kartı"}, {"Kredi Kartı", "Çek"}, {"Çek", "Senet"}, {"Senet", "Nakit"}, {"Havale", "Nakit"}};
    for (const auto &[from, to] : payments) {
        window.Label3->setCaption(QString::fromUtf8(from));
        emit window.Label3->Click();
        EXPECT_EQ(window.Label3->Caption(), QString::fromUtf8(to)) << from;
    }
    // Three kinds form a ring here, and the unlisted "Sayım" enters it at "Satış".
    const std::pair<const char *, const char *> kinds[] = {
        {"Satış", "İade"}, {"İade", "Alış"}, {"Alış", "Satış"}, {"Sayım", "Satış"}};
    for (const auto &[from, to] : kinds) {
        window.Label4->setCaption(QString::fromUtf8(from));
        // Painted red before each tap, so the yellow found afterwards must come from that tap and
        // not from the one before.
        shell::layout::paint(*window.Label4, QPalette::Window, QColor(255, 0, 0));
        emit window.Label4->Click();
        EXPECT_EQ(window.Label4->Caption(), QString::fromUtf8(to)) << from;
        EXPECT_EQ(background(*window.Label4), QColor(255, 255, 0));
    }
    // The journal is listed oldest first, without a highlight.
    EXPECT_EQ(window.HareketData->Recordset()->value(QStringLiteral("DigerId")).toString(), QStringLiteral("6"));
    EXPECT_EQ(window.HareketGrid->MarqueeStyle(), 5);
    EXPECT_EQ(window.focusWidget(), window.StokGrid);
}

TEST_F(HeaderTaps, TheTotalTapShowsTheChosenDaysSalesOnlyInTheJournalContext)
{
    Form1 &window = started();
    modeTap(window, QStringLiteral("Kemal'in Yeri"));
    window.PriceFormat = QStringLiteral("#,##0.00");

    // Outside the journal context the shown value is only copied into the collection box.
    window.Label5->setCaption(QStringLiteral("1234,5"));
    // The label is still green from opening the line, so the tap adds up nothing: 1234,5 is read
    // with its decimal comma and written to both places in the price format.
    emit window.Label5->Click();
    EXPECT_EQ(window.Label5->Caption(), QStringLiteral("1.234,50"));
    EXPECT_EQ(window.Text2.at(2)->text(), QStringLiteral("1.234,50"));

    // A red background is what marks the journal context. It is painted once, and the taps in the
    // loop leave it in place.
    shell::layout::paint(*window.Label5, QPalette::Window, QColor(255, 0, 0));
    // Today's sum is 12.5 + 30 + 7 = 49.50. The return of 4 is left out because only sales count,
    // while the collected 7 stays in.
    const std::pair<const char *, const char *> days[] = {
        {"2", "49,50"},  // today: every sale of the customer, collected or not
        {"5", "100,00"}, // yesterday
        {"6", "0,00"},   // a day with a collection only: no sum is 0
    };
    for (const auto &[row, shown] : days) {
        // The current journal row decides the day, so it is moved before each tap.
        ASSERT_TRUE(window.HareketData->Recordset()->FindFirst(QStringLiteral("DigerId='%1'").arg(row)));
        emit window.Label5->Click();
        EXPECT_EQ(window.Label5->Caption(), QString::fromUtf8(shown)) << row;
        EXPECT_EQ(window.Text2.at(2)->text(), QString::fromUtf8(shown)) << row;
    }
    // The criterion left behind is that of the last row tapped and spans its whole day, from the
    // first second to the last.
    EXPECT_EQ(window.DateCriterion, QStringLiteral("Tarih>=#12/12/2026 00:00:00# And Tarih<=#12/12/2026 23:59:59#"));
}

TEST_F(HeaderTaps, OpenSalesAreTodaysUncollectedSalesByName)
{
    Form1 &window = started();
    modeTap(window, QStringLiteral("Kemal'in Yeri"));
    // A value that no sum here can produce, so a display that was not updated would be noticed.
    window.Label5->setCaption(QStringLiteral("1"));
    window.entryHeader().ShowOpenSales();
    // 12.5 + 30 = 42.50. The sale of 7 is already collected, line '4' is a return, and the 100 is
    // from yesterday.
    EXPECT_EQ(window.Label5->Caption(), QStringLiteral("42,50"));
    // The date literal puts the month first, as Jet expects between # signs.
    EXPECT_EQ(window.DateCriterion, QStringLiteral("Tarih>=#12/14/2026 00:00:00# And Tarih<=#12/14/2026 23:59:59#"));

    // Without matching rows the display keeps its value.
    window.Text1.at(0)->setText(QStringLiteral("Başka Biri"));
    window.Label5->setCaption(QStringLiteral("1"));
    window.entryHeader().ShowOpenSales();
    // The value is kept but still goes through the format, so 1 turns into 1,00.
    EXPECT_EQ(window.Label5->Caption(), QStringLiteral("1,00"));
}

TEST_F(HeaderTaps, ALongNameIsCutToFitAndAScanIsEnteredIntoTheProductBox)
{
    Form1 &window = started();
    const QString longName = QString(60, QLatin1Char('W'));
    window.Text1.at(0)->setText(longName);
    // Hidden by hand because no card has this title, so a tap on the mode label would not open a
    // line for it.
    window.CariGrid->hide();
    window.entryHeader().ResetEntryLine();
    const QString shown = window.Label8->Caption();
    const QFontMetrics metrics = window.fontMetrics();
    EXPECT_TRUE(longName.startsWith(shown));
    // This check and the next enclose the cut from both sides: the shown part plus two blanks fits
    // the label, and one more character would not. The name is therefore cut as late as possible.
    EXPECT_LE(metrics.horizontalAdvance(shown + QStringLiteral("  ")), window.Label8->width());
    EXPECT_GT(metrics.horizontalAdvance(longName.left(shown.size() + 1) + QStringLiteral("  ")),
              window.Label8->width());
    EXPECT_FALSE(window.Frame2->isHidden());

    window.Text1.at(0)->setText(QString());
    // An empty name has nothing to cut and must leave the caption empty.
    window.entryHeader().ResetEntryLine();
    EXPECT_TRUE(window.Label8->Caption().isEmpty());

    // The scanned code reaches the product box as if typed and confirmed with Enter.
    std::vector<int> keys;
    QString boxAtEnter;
    // Records the box's content at the moment of the key press, which proves that the code was
    // written before Enter was sent. Enter arrives as key code 13.
    QObject::connect(window.Text1.at(1), &shell::TextBox::KeyDown, &window, [&](int &keyCode, int) {
        keys.push_back(keyCode);
        boxAtEnter = window.Text1.at(1)->text();
    });
    window.Label11->setCaption(QStringLiteral("8690001"));
    EXPECT_EQ(boxAtEnter, QStringLiteral("8690001"));
    EXPECT_EQ(keys, std::vector<int>{13});
    EXPECT_EQ(window.focusWidget(), window.Text1.at(1));
    // Clearing the caption is a change too, but it must send no key; otherwise each cleared code
    // would confirm an empty product box.
    window.Label11->setCaption(QString());
    EXPECT_EQ(keys.size(), 1u);
}
