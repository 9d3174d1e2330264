/*
 * Drives the quick collection frame by clicking its buttons and checks what one collection of 100
 * leaves on the screen and in the databases. The fixture prepares a PDF printer, fills in the
 * amount and opens the frame; each test then picks a payment type or printer choice, confirms or
 * cancels, and reads the account movement, the customer card and the journal line back with SQL.
 * Receipt printing is observed as a count of clicks on a button, and the paths that post nothing
 * are checked against a snapshot taken before the press.
 */
#include "sales/QuickCollection.h"

#include "CollectionFixture.h"

#include "platform/io/SettingsStore.h"
#include "platform/print/Printers.h"
#include "platform/vb/Format.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QDir>
#include <QGroupBox>
#include <QPushButton>

using window::Form1;

namespace {

const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);

// The frame shown over the entry line for Kemal, who owes 1000, with 100 in the collection box; presses of the
// receipt-by-number button are counted.
class QuickFrame : public CollectionFixture
{
public:
    // Call it once per test: a second call would connect the counter again and count each press
    // twice. The amount is set before ShowFrame(), and the group 'Bankalar' is given to account
    // =150 so that a test can recognise it in the posted movement.
    Form1 &shown()
    {
        // The collection's receipt goes on a PDF printer: a receipt that cannot print would say so.
        QDir().mkpath(home().file(QStringLiteral("pdf")));
        io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), QStringLiteral("PDF-Rcpt"),
                        home().file(QStringLiteral("pdf")));
        print::Printers::resetSelection();
        Form1 &f = entryMode();
        sql(file("Cari.mdb"), "UPDATE CariKartlar SET Gurup = 'Bankalar' WHERE CariKod = '=150'");
        // This counts the clicked signal, not printed pages. The button is also the context
        // object, so the connection ends when the button is destroyed.
        QObject::connect(f.DokNoYaz, &QPushButton::clicked, f.DokNoYaz, [this] { ++printed; });
        setAmount(QStringLiteral("100"));
        f.quickCollection().ShowFrame();
        return f;
    }
    // A real click, so it has an effect only while the button is enabled; index 1 confirms and
    // index 0 closes the frame without posting.
    void tamam() { window->Command7.at(1)->click(); }
    // There is no ordering in the query, so it suits tests that post a single movement to the
    // account.
    QStringList accountRow(const char *account) const
    {
        return firstRow(file("Cari.mdb"), QStringLiteral("SELECT Aciklama, Borc, Bilgi1, Bilgi2, Birim, Gurup "
                                                         "FROM CariHareket WHERE CariHarKod = '%1'")
                                              .arg(QLatin1String(account)));
    }
    // Credit and balance in one text: collecting 100 from a debt of 1000 reads "100.0 900.0". If
    // no row is found, value(0) gives an empty string, so the comparison fails instead of reading
    // past the list.
    QString kemal() const
    {
        return firstRow(file("Cari.mdb"), QStringLiteral("SELECT Alacak || ' ' || Bakiye FROM CariKartlar "
                                                         "WHERE CariKod = 'K1'"))
            .value(0);
    }
    QString journalKind() const
    {
        return firstRow(file("Tablet.mdb"), QStringLiteral("SELECT Durum FROM Datam")).value(0);
    }

    int printed = 0;
};

// Reads the palette, which is where the frame's highlight colour is expected.
QColor buttonColour(const QPushButton &button)
{
    return button.palette().color(QPalette::Button);
}

TEST_F(QuickFrame, CreditCardHighlightsItselfAndPostsAgainstTheCardAccount)
{
    Form1 &f = shown();
    EXPECT_TRUE(f.TahsilatFrame->isVisible());
    EXPECT_EQ(f.TahsilatFrame->title(), QStringLiteral(" Nakit Tahsilat "));
    EXPECT_EQ(f.Command9->text(), QStringLiteral("Yazıcı Var"));

    f.Command8.at(1)->click();
    EXPECT_EQ(f.TahsilatFrame->title(), QStringLiteral(" Kredi Kartı Tahsilat "));
    EXPECT_EQ(f.Label3->Caption(), QStringLiteral("Kredi Kartı"));
    EXPECT_TRUE(f.Command8.at(1)->font().bold());
    EXPECT_EQ(buttonColour(*f.Command8.at(1)), kGreen);
    EXPECT_FALSE(f.Command8.at(0)->font().bold());
    EXPECT_EQ(buttonColour(*f.Command8.at(0)), kYellow);
    EXPECT_TRUE(f.Command7.at(1)->hasFocus());

    tamam();
    // A receipt that failed to print would have opened a box, so an empty list covers the printing
    // as well as the posting.
    EXPECT_TRUE(messages().shown().isEmpty());
    // With the customer list hidden, the card side carries the entry line's product and the account's group.
    EXPECT_EQ(accountRow("=150"),
              (QStringList{QStringLiteral("Kredi Kartı Tahsilat"), QStringLiteral("100.0"), QStringLiteral("E1"),
                           QStringLiteral("Elma"), QStringLiteral("KG"), QStringLiteral("Bankalar")}));
    EXPECT_EQ(journalKind(), QStringLiteral("K.Kartı"));
    EXPECT_EQ(kemal(), QStringLiteral("100.0 900.0"));
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(f.Label5->Caption(), vb::Format(900.0, QStringLiteral("Standard")));
    EXPECT_FALSE(f.TahsilatFrame->isVisible());
    expectBooksBalance();
}

// The caption of Label3 alone decides the type here, as no type button is pressed: "Çek" leads to
// account =600. The " Ödeme" caption must not turn the entry into a payment, so the debt still
// falls from 1000 to 900 and the caption ends as " Tahsilat".
TEST_F(QuickFrame, PostsThePaymentTypeTheScreenShowsAndAlwaysCollects)
{
    Form1 &f = shown();
    f.Label3->setCaption(QStringLiteral("Çek"));
    f.Label1.at(5)->setCaption(QStringLiteral(" Ödeme"));
    tamam();
    EXPECT_EQ(accountRow("=600").mid(0, 2), (QStringList{QStringLiteral("Çek Tahsilat"), QStringLiteral("100.0")}));
    EXPECT_EQ(journalKind(), QStringLiteral("Çek"));
    EXPECT_EQ(kemal(), QStringLiteral("100.0 900.0"));
    EXPECT_EQ(f.Label1.at(5)->Caption(), QStringLiteral(" Tahsilat"));
    expectBooksBalance();
}

TEST_F(QuickFrame, VazgecClosesWithoutPosting)
{
    Form1 &f = shown();
    const QString before = snapshot();
    const QString typed = f.Text2.at(2)->text();
    f.Command7.at(0)->click();
    EXPECT_FALSE(f.TahsilatFrame->isVisible());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(f.Text2.at(2)->text(), typed);
    EXPECT_EQ(printed, 0);
}

TEST_F(QuickFrame, NoPrinterPostsWithoutPrintingAndTheToggleComesBack)
{
    Form1 &f = shown();
    f.Command9->click();
    EXPECT_EQ(f.Command9->text(), QStringLiteral("Yazıcı Yok"));
    EXPECT_TRUE(f.Command7.at(1)->hasFocus());
    tamam();
    EXPECT_EQ(kemal(), QStringLiteral("100.0 900.0"));
    EXPECT_EQ(printed, 0);
    // click() asks only whether a button is enabled, not whether it is visible, so the toggle can
    // be pressed even after a posting has hidden the frame.
    f.Command9->click();
    EXPECT_EQ(f.Command9->text(), QStringLiteral("Yazıcı Var"));
}

TEST_F(QuickFrame, AFailedPostingKeepsTheFrameOpenAndPrintsNothing)
{
    Form1 &f = shown();
    // The frame opens on cash, whose counter account is =100, so removing that card makes the
    // posting fail. The deletion comes before the snapshot and is not counted as a change.
    sql(file("Cari.mdb"), "DELETE FROM CariKartlar WHERE CariKod = '=100'");
    const QString balance = f.Label5->Caption();
    const QString before = snapshot();
    messages().answer(ui::vbOK);
    tamam();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).prompt,
              QStringLiteral("Kayıt yapılamadı, hiçbir değişiklik yapılmadı.\nCari kart bulunamadı: =100"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(f.TahsilatFrame->isVisible());
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(f.Label5->Caption(), balance);
    // The amount stays in the box in the price format, so the user can try again without typing it
    // anew.
    EXPECT_EQ(f.Text2.at(2)->text(), vb::Format(100.0, f.PriceFormat));
}

} // namespace
