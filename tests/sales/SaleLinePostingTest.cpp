/*
 * Drives the OK button of the sale entry form and checks the rows that one press leaves in the
 * Stok, Cari, Tablet and SeriNo databases, along with the receipt counter and the form itself.
 * Tests start from ready(), which fixes the cards, the clock, the terminal and the customer; they
 * then adjust the form, type a price and a quantity, press, and compare rows read back as text.
 * Three parameterized suites reuse that path: one for kinds and price levels, one for a write that
 * fails midway, one for input that is refused. Folder snapshots and ledger objects must be built
 * before the press they judge and after any setup that writes to the databases.
 */
#include "EntryFixture.h"
#include "FaultTrigger.h"
#include "FolderSnapshot.h"
#include "LedgerInvariants.h"
#include "SqliteRows.h"

#include "core/posting/PostingError.h"
#include "core/posting/SaleLineWrites.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/DBGrid.h"
#include "sales/OkButton.h"
#include "sales/PostingScreen.h"
#include "sales/SaleLineEntry.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "support/CaseName.h"
#include "window/Form1.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using window::Form1;

namespace {

// The dates in the expected rows come from this instant. Day 13 cannot be read as a month, so a
// criterion with day and month swapped would not match #12/13/2026#. The seconds show which
// columns keep the time: the journal has 10:15:30, the stock movement has midnight.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 15, 30));
// Settings key under which the receipt counter is kept. The counter is a setting and not a table
// row, so tests read it separately from the database checks.
const QString kCounterApp = QStringLiteral("Velmaris Tablet");

// The entry line open for "Kemal" (K1, 200 debit and 50 credit) on "Elma" (E1: list prices 100, 90, 80, purchase
// price 30, ten received, second unit "KOLI" of 12), terminal 01, on 2026-12-13.
class SaleLinePosting : public EntryFixture
{
public:
    // Call this first in a test, since it opens the form that enter() and press() use and sets the
    // figures behind the expected rows. The three list prices differ, so a price taken from the
    // wrong level shows up, and the purchase price of 30 is the cost in the profit sums.
    Form1 &ready()
    {
        Form1 &f = entryLine();
        sql(file("Stok.mdb"), "UPDATE StokKartlar SET GirenMik=10, KalanB=10, gFiyat=30, Maliyet=30, Gurup='Meyve', "
                              "Fiyat=100, Fiyat2=90, Fiyat3=80, Birim2='KOLI', Adet2=12 WHERE StokKod='E1'");
        sql(file("Cari.mdb"), "UPDATE CariKartlar SET Borc=200, Alacak=50, Bakiye=150 WHERE CariKod='K1'");
        io::Clock::setFixed(kNow);
        // The last digit of the terminal number leads the identifier of each posted line: 01 gives
        // 10000000261, 09 gives 90000000261.
        f.TerminalNo = QStringLiteral("01");
        f.CurrentCariKod = QStringLiteral("K1");
        return f;
    }
    // Overwrites both boxes, so a test that wants unreadable text in one of them has to put it
    // there after this call.
    void enter(const QString &price, const QString &quantity)
    {
        window->Text2.at(0)->setText(price);
        window->Text2.at(1)->setText(quantity);
    }
    void press()
    {
        // A click on a disabled Qt button does nothing, so without this check a test could go on
        // as if it had posted. The assertion leaves only press(); the calling test continues after
        // it.
        ASSERT_TRUE(window->Command2->isEnabled());
        window->Command2->click();
    }
    QString journal(const QString &digerId, const char *fields) const
    {
        // The field list is read as Latin-1, so it has to be plain ASCII; a UTF-8 name such as
        // VadeGün would arrive garbled. The same holds for the table name in count().
        return firstRowText(
            file("Tablet.mdb"),
            QStringLiteral("SELECT %1 FROM Datam WHERE DigerId='%2'").arg(QLatin1String(fields), digerId));
    }
    QString counter() const { return setting(kCounterApp, QStringLiteral("Size"), QStringLiteral("DökNo")); }
    qlonglong count(const char *fileName, const char *table) const
    {
        return sqliteRows(file(fileName), QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(table)))
            .value(0)
            .value(0)
            .toLongLong();
    }
};

TEST_F(SaleLinePosting, ASaleWritesEveryRowUnderOneIdentifierAndTheNextLineKeepsTheReceipt)
{
    Form1 &f = ready();
    const LedgerInvariants ledger(dataFolder());
    enter(QStringLiteral("50"), QStringLiteral("2"));
    press();

    // Terminal digit 1 followed by 0000000261. The same value is then looked up as DigerId in
    // three databases, which ties the journal row, the stock movement and the account movement
    // together.
    const QString id = QStringLiteral("10000000261");
    EXPECT_EQ(f.CurrentDigerId, id);
    // Amount 2 x 50 = 100; profit 100 - 2 x 30 = 40. The seller's name ends here in the terminal
    // number less one (01 gives 0), while the stock movement below carries the full 01.
    EXPECT_EQ(journal(id, "StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, CariAd, StokAd, Birim, Tahsilat, Kar, Durum, "
                          "Gurup, Plasiyer, tGurup, SeriNo, yeni, Sube"),
              QStringLiteral("E1|2026-12-13 10:15:30|K1|50|2|100|Kemal|Elma|KG|0|40|Satış|Meyve|Dorvika0|Dorvika0|"
                             "000001|1|"));
    EXPECT_EQ(
        firstRowText(file("Stok.mdb"),
                     "SELECT StokHarKod, Tarih, SatTar, Aciklama, GirisCikis, Carisi, Unvan, StokAd, Barkod, Birim, "
                     "Miktar, Fiyat, Tutar, Maliyet, Kar, SeriNo, Gurup, Plasiyer, tGurup, Nerde, yeni "
                     "FROM StokHareket WHERE DigerId='"
                         + id + "'"),
        QStringLiteral("E1|2026-12-13 00:00:00|2026-12-13 00:00:00|Elma Satış İle|Satış|K1|Kemal|Elma|869001|KG|"
                       "2|50|100|30|40||Meyve|Dorvika01|Dorvika01|C|1"));
    EXPECT_EQ(
        firstRowText(file("Cari.mdb"),
                     "SELECT CariHarKod, Tarih, Aciklama, Bilgi1, Bilgi2, Birim, Borc, Alacak, Carisi, Unvan, Nerde, "
                     "Miktar, Fiyat, yeni FROM CariHareket WHERE DigerId='"
                         + id + "'"),
        QStringLiteral("K1|2026-12-13 10:15:30|Elma Satış|E1|Elma|KG|100|0|E1|Elma|S|2|50|1"));
    // The sale adds 100 to the debit of 200, so the balance is 300 - 50 = 250, the figure Label5
    // must show afterwards.
    EXPECT_EQ(firstRowText(file("Cari.mdb"), "SELECT Borc, Alacak, Bakiye, Hesap FROM CariKartlar WHERE CariKod='K1'"),
              QStringLiteral("300|50|250|Borç"));
    // Two of the ten received are gone, which leaves 8 in KalanB. KalanA stays 0 because the stock
    // covers the sale.
    EXPECT_EQ(firstRowText(file("Stok.mdb"), "SELECT CikanMik, CikanTutar, Kar, KalanB, KalanA FROM StokKartlar "
                                             "WHERE StokKod='E1'"),
              QStringLiteral("2|100|40|8|0"));
    // No customer is named in the query because the table starts without rows, so the first row
    // found is the one this sale made.
    EXPECT_EQ(firstRowText(file("Cari.mdb"), "SELECT CariKod, VadeTarih, VadeTutari FROM \"VadeGün\""),
              QStringLiteral("K1|2026-12-13 00:00:00|100"));
    // The price of 50 differs from the first list price of 100, so it is remembered for this
    // product and customer in the column of the first level.
    EXPECT_EQ(firstRowText(file("Cari.mdb"), "SELECT StokKod, CariKod, \"0Fiyat\", \"1Fiyat\", \"2Fiyat\" FROM Cari"),
              QStringLiteral("E1|K1|50|0|0"));
    EXPECT_EQ(counter(), QStringLiteral("000001"));
    EXPECT_EQ(f.CurrentReceiptNo, QStringLiteral("000001"));
    EXPECT_EQ(f.Label5->Caption(), QStringLiteral("250,00"));
    EXPECT_EQ(f.Label5->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(f.DateCriterion, QStringLiteral("#12/13/2026#"));
    // The entry line is ready for the next line of the same receipt.
    EXPECT_EQ(f.Text2.at(1)->text(), QStringLiteral("0"));
    EXPECT_EQ(f.Label1.at(2)->Caption(), QStringLiteral("1.Fiyat"));
    EXPECT_EQ(f.Command2->text(), QStringLiteral("Tamam"));
    EXPECT_EQ(f.BusyState, 0);
    EXPECT_EQ(f.Text1.at(0)->text(), QStringLiteral("Kemal"));
    ledger.expectHold();

    // A second line on the open receipt gets the next identifier but keeps receipt number 000001
    // and leaves the counter alone. The day's due row is added to, 100 + 20 = 120, and no second
    // row appears.
    enter(QStringLiteral("20"), QStringLiteral("1"));
    press();
    EXPECT_EQ(f.CurrentDigerId, QStringLiteral("10000000262"));
    EXPECT_EQ(journal(f.CurrentDigerId, "SeriNo, Tutar"), QStringLiteral("000001|20"));
    EXPECT_EQ(counter(), QStringLiteral("000001"));
    EXPECT_EQ(firstRowText(file("Cari.mdb"), "SELECT count(*), total(VadeTutari) FROM \"VadeGün\""),
              QStringLiteral("1|120"));
    EXPECT_TRUE(messages().shown().isEmpty());
    ledger.expectHold();
}

// One row of the table below. Each expected text is the first row of a query with its columns
// joined by a bar, so the column order noted beside a field has to match the SELECT in the test
// body. A new column must be added in both places and in each case.
struct LineCase
{
    const char *name;
    std::function<void(Form1 &)> setUp;
    const char *price;
    const char *quantity;
    const char *journal;  // Durum, Miktar, Tutar, Birim, Kar, Plasiyer of the journal row
    const char *movement; // Birim, Miktar, Kar, Plasiyer, tGurup of the stock movement
    const char *account;  // Birim, Borc, Alacak of the account movement
    const char *product;  // GirenMik, CikanMik, KalanB, KalanA, Kar of the card
    const char *special;  // 0Fiyat, 1Fiyat, 2Fiyat; "" for no row
    const char *due;      // the day's open amount; "" for no row
    int serials;
};

// The caption of Label4 decides whether the line is posted as a sale, a return or a purchase. The
// text is converted from UTF-8 because the kinds contain Turkish letters.
void setKind(Form1 &f, const char *kind)
{
    f.Label4->setCaption(QString::fromUtf8(kind));
}

// The caption of this label selects the price level, which decides the unit and the column where a
// differing price is remembered. A successful sale sets it back to 1.Fiyat, so it has to be set
// for each line that needs another level.
void setLevel(Form1 &f, const char *level)
{
    f.Label1.at(2)->setCaption(QString::fromUtf8(level));
}

class SaleLineKinds : public SaleLinePosting, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(SaleLineKinds, EachKindAndLevelWritesItsOwnFigures)
{
    const LineCase &c = GetParam();
    Form1 &f = ready();
    // Runs before the price is typed, so the kind, level, terminal or serial list is in place for
    // the whole entry.
    c.setUp(f);
    const LedgerInvariants ledger(dataFolder());
    enter(QString::fromUtf8(c.price), QString::fromUtf8(c.quantity));
    press();
    // Stops here with the text of the message box if the line was refused, instead of failing on
    // each row comparison that follows.
    ASSERT_TRUE(messages().shown().isEmpty()) << messages().prompts().join(u'\n').toStdString();

    const QString id = f.CurrentDigerId;
    EXPECT_EQ(id, f.TerminalNo.right(1) + QStringLiteral("0000000261"));
    EXPECT_EQ(journal(id, "Durum, Miktar, Tutar, Birim, Kar, Plasiyer"), QString::fromUtf8(c.journal));
    EXPECT_EQ(firstRowText(file("Stok.mdb"),
                           "SELECT Birim, Miktar, Kar, Plasiyer, tGurup FROM StokHareket WHERE DigerId='" + id + "'"),
              QString::fromUtf8(c.movement));
    EXPECT_EQ(firstRowText(file("Cari.mdb"), "SELECT Birim, Borc, Alacak FROM CariHareket WHERE DigerId='" + id + "'"),
              QString::fromUtf8(c.account));
    // Sales raise CikanMik and returns and purchases raise GirenMik: 10 + 2 = 12. When more goes
    // out than is there, KalanB stops at 0 and the shortage goes to KalanA, as with 10 - 24, which
    // gives 14. The card's profit grows only with sales; the purchase case has 40 in the journal
    // and 0 here.
    EXPECT_EQ(firstRowText(file("Stok.mdb"), "SELECT GirenMik, CikanMik, KalanB, KalanA, Kar FROM StokKartlar "
                                             "WHERE StokKod='E1'"),
              QString::fromUtf8(c.product));
    EXPECT_EQ(firstRowText(file("Cari.mdb"), "SELECT \"0Fiyat\", \"1Fiyat\", \"2Fiyat\" FROM Cari"),
              QString::fromUtf8(c.special));
    EXPECT_EQ(firstRowText(file("Cari.mdb"), "SELECT VadeTutari FROM \"VadeGün\""), QString::fromUtf8(c.due));
    // The serials of a line share its identifier, hence one distinct DigerId for three rows. With
    // no serials min() has nothing to work on and yields null, which the row text shows as <null>.
    EXPECT_EQ(firstRowText(file("SeriNo.mdb"), "SELECT count(*), count(DISTINCT DigerId), min(DigerId) FROM SeriNo"),
              c.serials ? QStringLiteral("%1|1|%2").arg(c.serials).arg(id) : QStringLiteral("0|0|<null>"));
    // Posted serials must leave the list, or the next line would carry them again.
    EXPECT_EQ(f.List1->count(), 0);
    ledger.expectHold();
}

// Profit is the amount less quantity times 30 and does not go below zero: the second unit gives
// 180 - 24 x 30 = -540, stored as 0. A return has no profit, remembers no price and opens no due
// amount, and like a purchase it is booked as credit. A special price is remembered in the first
// column, a third-level price in the third. A price equal to the list price of its level leaves no
// row.
INSTANTIATE_TEST_SUITE_P(
    Table, SaleLineKinds,
    ::testing::Values(
        LineCase{"Return", [](Form1 &f) { setKind(f, "İade"); }, "50", "2", "İade|2|100|KG|0|Dorvika0",
                 "KG|2|0|Dorvika01|Dorvika01", "KG|0|100", "12|0|12|0|0", "", "", 0},
        LineCase{"Purchase", [](Form1 &f) { setKind(f, "Alış"); }, "50", "2", "Alış|2|100|KG|40|Dorvika0",
                 "KG|2|40|Dorvika01|Dorvika01", "KG|0|100", "12|0|12|0|0", "50|0|0", "100", 0},
        // The second unit: twelve units each, the amount as shown, the price of the second unit, no profit below
        // cost; 90 is that level's list price, so nothing is remembered.
        LineCase{"SecondUnit", [](Form1 &f) { setLevel(f, "2.Fiyat"); }, "90", "2", "Satış|24|180|KOLI|0|Dorvika0",
                 "KOLI|24|0|Dorvika01|Dorvika01", "KG|180|0", "10|24|0|14|0", "", "180", 0},
        LineCase{"Special", [](Form1 &f) { setLevel(f, "Özel"); }, "70", "1", "Satış|1|70|KG|40|Dorvika0",
                 "KG|1|40|Dorvika01|Dorvika01", "KG|70|0", "10|1|9|0|40", "70|0|0", "70", 0},
        LineCase{"ThirdPrice", [](Form1 &f) { setLevel(f, "3.Fiyat"); }, "75", "1", "Satış|1|75|KG|45|Dorvika0",
                 "KG|1|45|Dorvika01|Dorvika01", "KG|75|0", "10|1|9|0|45", "0|0|75", "75", 0},
        LineCase{"ListPrice", [](Form1 &) {}, "100", "1", "Satış|1|100|KG|70|Dorvika0", "KG|1|70|Dorvika01|Dorvika01",
                 "KG|100|0", "10|1|9|0|70", "", "100", 0},
        LineCase{"CustomerGroup",
                 [](Form1 &f) {
                     // With this choice the selected group replaces the seller in the Plasiyer
                     // column of the stock movement: Bayiler instead of Dorvika01. The journal row
                     // and tGurup keep the seller.
                     f.ComboCmd->setText(QStringLiteral("Cari"));
                     f.GurupCombo->addItem(QStringLiteral("Bayiler"));
                     // The new group was appended, so the last index selects it whatever the box
                     // already held.
                     f.GurupCombo->setCurrentIndex(f.GurupCombo->count() - 1);
                 },
                 "100", "1", "Satış|1|100|KG|70|Dorvika0", "KG|1|70|Bayiler|Dorvika01", "KG|100|0", "10|1|9|0|70", "",
                 "100", 0},
        LineCase{"Terminal09", [](Form1 &f) { f.TerminalNo = QStringLiteral("09"); }, "100", "1",
                 "Satış|1|100|KG|70|Dorvika8", "KG|1|70|Dorvika09|Dorvika09", "KG|100|0", "10|1|9|0|70", "", "100", 0},
        LineCase{"ThreeSerials",
                 [](Form1 &f) {
                     // Three serials go with a quantity of three. The purchase price equals the
                     // list price of 100, so no price is remembered, and the profit is 300 - 3 x
                     // 30 = 210.
                     setKind(f, "Alış");
                     f.List1->addItems({QStringLiteral("SN1"), QStringLiteral("SN2"), QStringLiteral("SN3")});
                 },
                 "100", "3", "Alış|3|300|KG|210|Dorvika0", "KG|3|210|Dorvika01|Dorvika01", "KG|0|300", "13|0|13|0|0",
                 "", "300", 3}),
    support::CaseNamed());

// Each parameter names one write by file, table and operation. The list is kSaleLineWrites, so a
// write added to the posting is tested for failure only once it is entered there.
class SaleLineFaults : public SaleLinePosting, public ::testing::WithParamInterface<SaleLineWrite>
{
};

TEST_P(SaleLineFaults, AFailedWriteLeavesEveryFileAsItWasAndTheRetryPostsOnce)
{
    const SaleLineWrite &c = GetParam();
    Form1 &f = ready();
    // A customer the posting has to make: its card is one of the writes.
    f.CurrentCariKod.clear();
    // The name becomes the code of the new card. Its apostrophe has to survive each statement that
    // carries the name or the code, which is why the query at the end of the test doubles it.
    f.Text1.at(0)->setText(QStringLiteral("Ali'nin Yeri"));
    // Posts one good line first, so that the customer's card and the day's due row already exist
    // when the fault strikes.
    if (c.afterALine) {
        enter(QStringLiteral("50"), QStringLiteral("2"));
        press();
        ASSERT_EQ(f.CurrentCariKod, QStringLiteral("Ali'nin Yeri"));
    }
    f.List1->addItems({QStringLiteral("SN-A"), QStringLiteral("SN-B")});
    enter(QStringLiteral("60"), QStringLiteral("3"));
    const QString amount = f.Label2->Caption();
    const QString trigger = faultTrigger(c.operation, c.table);
    sql(file(c.file), trigger);
    // Taken after the trigger is created, because the trigger itself changes the database file and
    // would count as a difference.
    const FolderSnapshot before(dataFolder());
    const LedgerInvariants ledger(dataFolder());
    const QString digerIdBefore = f.CurrentDigerId;
    const QString cariKodBefore = f.CurrentCariKod;
    messages().answer(ui::vbOK);

    press();

    EXPECT_EQ(before.firstDifference(FolderSnapshot(dataFolder())), QString());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).title, QStringLiteral("Dikkat"));
    EXPECT_TRUE(messages().shown().at(0).prompt.startsWith(sales::posting_screen::kFailed));
    EXPECT_TRUE(messages().shown().at(0).prompt.contains(QStringLiteral("injected fault")));
    EXPECT_TRUE(f.Command2->isEnabled());
    EXPECT_EQ(f.Command2->text(), QStringLiteral("Tamam"));
    EXPECT_EQ(f.BusyState, 0);
    EXPECT_EQ(f.Text2.at(0)->text(), QStringLiteral("60"));
    EXPECT_EQ(f.Text2.at(1)->text(), QStringLiteral("3"));
    EXPECT_EQ(f.Label2->Caption(), amount);
    EXPECT_EQ(f.List1->count(), 2);
    // The identifier and the customer code have to fall back along with the files. A code kept for
    // a card that was never stored would make the retry look for a customer that does not exist.
    EXPECT_EQ(f.CurrentDigerId, digerIdBefore);
    EXPECT_EQ(f.CurrentCariKod, cariKodBefore);
    // The receipt number does stay in the form after the failure. The retry uses it again, so the
    // counter ends at 000001 and not at 000002.
    EXPECT_EQ(f.CurrentReceiptNo, QStringLiteral("000001"));

    sql(file(c.file), "DROP TRIGGER fault");
    // Nothing is typed again: the retry works from the price, quantity and serials that the failed
    // press left in the form.
    press();
    // The failed press uses up no identifier, so the retry gets the one directly after the last
    // stored line, or the first one if there was none.
    const QString expected = c.afterALine ? QStringLiteral("10000000262") : QStringLiteral("10000000261");
    EXPECT_EQ(f.CurrentDigerId, expected);
    EXPECT_EQ(journal(expected, "count(*), SeriNo, Miktar, CariKod"), QStringLiteral("1|000001|3|Ali'nin Yeri"));
    // Exactly the two serials from the list; leftovers of the failed press would raise the count.
    EXPECT_EQ(count("SeriNo.mdb", "SeriNo"), 2);
    EXPECT_EQ(counter(), QStringLiteral("000001"));
    EXPECT_EQ(firstRowText(file("Cari.mdb"), "SELECT count(*) FROM CariKartlar WHERE CariKod='Ali''nin Yeri'"),
              QStringLiteral("1"));
    ledger.expectHold();
}

INSTANTIATE_TEST_SUITE_P(EachWrite, SaleLineFaults, ::testing::ValuesIn(kSaleLineWrites), saleLineWriteName);

TEST_F(SaleLinePosting, APurchaseAddsToItsOwnCustomersDayWhateverTheDueListShows)
{
    Form1 &f = ready();
    sql(file("Cari.mdb"), "INSERT INTO \"VadeGün\" (CariKod, VadeTarih, VadeTutari) VALUES "
                          "('A1', '2026-12-13 00:00:00', 500)");
    // Points the due list at A1 while the line belongs to K1. A posting that added to the row on
    // display would turn 500 into 600 and leave K1 without a row.
    f.VadeData->setRecordSource(QStringLiteral("Select * From VadeGün Where CariKod=? Order By VadeTarih Asc"),
                                {QStringLiteral("A1")});
    f.VadeData->Refresh();
    setKind(f, "Alış");
    enter(QStringLiteral("50"), QStringLiteral("2"));
    press();
    // The inner ORDER BY fixes the order of the joined text, and the cast drops the decimals, so
    // the two rows compare as one plain string.
    EXPECT_EQ(firstRowText(file("Cari.mdb"),
                           "SELECT group_concat(CariKod || '=' || CAST(VadeTutari AS INTEGER), ',') FROM "
                           "(SELECT * FROM \"VadeGün\" ORDER BY CariKod)"),
              QStringLiteral("A1=500,K1=100"));
}

TEST_F(SaleLinePosting, ACustomerCardGoneIsMadeFromTheBoxNeverTakenFromTheList)
{
    Form1 &f = ready();
    sql(file("Cari.mdb"), "DELETE FROM CariKartlar WHERE CariKod='K1'");
    // The list shows another customer (its move rewrites the box and the code); the line is still Kemal's.
    ASSERT_TRUE(f.CariData->Recordset()->FindFirst(QStringLiteral("CariKod='A1'")));
    f.CurrentCariKod = QStringLiteral("K1");
    f.Text1.at(0)->setText(QStringLiteral("Kemal"));
    const LedgerInvariants ledger(dataFolder());
    enter(QStringLiteral("50"), QStringLiteral("2"));
    press();
    // The old code K1 is not brought back: the new card takes the name in the box as its code. Its
    // debit starts from nothing, so it ends at 100 and not at 300, and A1, the card the list
    // stands on, keeps 0.
    EXPECT_EQ(f.CurrentCariKod, QStringLiteral("Kemal"));
    EXPECT_EQ(firstRowText(file("Cari.mdb"), "SELECT CariKod, Unvan, yeni, Borc, Bakiye FROM CariKartlar "
                                             "WHERE CariKod='Kemal'"),
              QStringLiteral("Kemal|Kemal|1|100|100"));
    EXPECT_EQ(firstRowText(file("Cari.mdb"), "SELECT Borc FROM CariKartlar WHERE CariKod='A1'"), QStringLiteral("0"));
    EXPECT_EQ(journal(f.CurrentDigerId, "CariKod, CariAd"), QStringLiteral("Kemal|Kemal"));
    ledger.expectHold();
}

struct RefusalCase
{
    const char *name;
    // Receives the data folder because a lambda without captures cannot reach the fixture, and
    // some cases have to change a database.
    std::function<void(Form1 &, const QString &)> setUp; // the window, the data folder
    const char *reason;
};

class SaleLineRefusals : public SaleLinePosting, public ::testing::WithParamInterface<RefusalCase>
{
};

// A refused line writes nothing and takes no receipt number; the box tells why.
TEST_P(SaleLineRefusals, ARefusedLineWritesNothingAndTakesNoReceiptNumber)
{
    const RefusalCase &c = GetParam();
    Form1 &f = ready();
    enter(QStringLiteral("50"), QStringLiteral("2"));
    // Runs after enter(), which would otherwise replace the unreadable text with valid numbers. It
    // also runs before the snapshot and the counter reading, so what a case changes itself is not
    // taken for a write of the posting.
    c.setUp(f, dataFolder());
    const FolderSnapshot before(dataFolder());
    const QString counterBefore = counter();
    messages().answer(ui::vbOK);
    // Calls the handler directly, so the refusal is checked even where the button would be
    // disabled and a click would do nothing.
    f.okButton().Command2_Click();
    EXPECT_EQ(before.firstDifference(FolderSnapshot(dataFolder())), QString());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).prompt,
              sales::posting_screen::kFailed + QLatin1Char('\n') + QString::fromUtf8(c.reason));
    // The form had no receipt yet, and a refusal must leave it that way. This differs from a
    // failed write, after which the number stays.
    EXPECT_TRUE(f.CurrentReceiptNo.isEmpty());
    EXPECT_EQ(counter(), counterBefore);
    EXPECT_EQ(f.Command2->text(), QStringLiteral("Tamam"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaleLineRefusals,
    ::testing::Values(RefusalCase{"CodeOfAnotherName",
                                  [](Form1 &f, const QString &) {
                                      // With no code set, the text in the box would become the
                                      // code, and A1 already belongs to a card with another name.
                                      f.CurrentCariKod.clear();
                                      f.Text1.at(0)->setText(QStringLiteral("A1"));
                                  },
                                  "Bu kodla başka bir cari kart var: A1"},
                      RefusalCase{"LongNameOnAnotherCode",
                                  [](Form1 &f, const QString &folder) {
                                      // A new code is the first 20 characters of the name: the 25
                                      // characters of the name below are cut to the code inserted
                                      // here. That card bears another name, so the line is refused
                                      // instead of being booked to it.
                                      StartupFixture::sql(folder + QStringLiteral("/Cari.mdb"),
                                                          "INSERT INTO CariKartlar (CariKod, Unvan) VALUES "
                                                          "('Yıldız Gıda Pazarlam', 'Yıldız')");
                                      f.CurrentCariKod.clear();
                                      f.Text1.at(0)->setText(QStringLiteral("Yıldız Gıda Pazarlama Ltd"));
                                  },
                                  "Bu kodla başka bir cari kart var: Yıldız Gıda Pazarlam"},
                      RefusalCase{"NoCustomer",
                                  [](Form1 &f, const QString &) {
                                      f.CurrentCariKod.clear();
                                      f.Text1.at(0)->setText(QString());
                                  },
                                  "Müşteri seçilmedi."},
                      RefusalCase{"NoProduct",
                                  [](Form1 &, const QString &folder) {
                                      StartupFixture::sql(folder + QStringLiteral("/Stok.mdb"),
                                                          "DELETE FROM StokKartlar WHERE StokKod='E1'");
                                  },
                                  "Ürün seçilmedi."},
                      RefusalCase{"PriceNoNumber",
                                  [](Form1 &f, const QString &) { f.Text2.at(0)->setText(QStringLiteral(",")); },
                                  "Fiyat geçerli bir sayı değil."},
                      RefusalCase{"QuantityNoNumber",
                                  [](Form1 &f, const QString &) { f.Text2.at(1)->setText(QStringLiteral("iki")); },
                                  "Miktar geçerli bir sayı değil."},
                      RefusalCase{"AmountNoNumber",
                                  [](Form1 &f, const QString &) { f.Label2->setCaption(QStringLiteral("x")); },
                                  "Tutar geçerli bir sayı değil."},
                      RefusalCase{"CounterNoNumber",
                                  [](Form1 &, const QString &) {
                                      // A counter that is not a number stops the posting and stays
                                      // as it is; it is not restarted from zero.
                                      io::SaveSetting(QStringLiteral("Velmaris Tablet"), QStringLiteral("Size"),
                                                      QStringLiteral("DökNo"), QStringLiteral("00004a"));
                                  },
                                  "Fiş numarası okunamadı: 00004a"}),
    support::CaseNamed());

TEST_F(SaleLinePosting, BarcodeModePutsTheFocusInTheProductBox)
{
    Form1 &f = ready();
    // The caption, leading space included, puts the form in barcode mode, where the next step
    // after a posting is to scan another product.
    f.Label1.at(1)->setCaption(QStringLiteral(" Barkod"));
    // A stored number of 41 gives the new receipt 42, padded to six digits, in both the counter
    // and the journal.
    io::SaveSetting(kCounterApp, QStringLiteral("Size"), QStringLiteral("DökNo"), QStringLiteral("000041"));
    enter(QStringLiteral("50"), QStringLiteral("2"));
    press();
    EXPECT_EQ(counter(), QStringLiteral("000042"));
    EXPECT_EQ(journal(f.CurrentDigerId, "SeriNo"), QStringLiteral("000042"));
    EXPECT_TRUE(f.Text1.at(1)->hasFocus());
}

} // namespace
