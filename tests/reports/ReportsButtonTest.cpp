/*
 * Presses Command1 in the started program and checks which of its outcomes follows: nothing, a
 * press of the day receipt button, the quick collection in TahsilatFrame, or the panel Frame3. The
 * receipt printer decides first, since an unknown one stops every path tried here. FTP mode comes
 * next and overrides the caption; after that, the caption "Tahsilat" leads to the collection and
 * otherwise the panel is toggled. The fixture sets up the printer before the program starts, and
 * started() then loads the customer whose balance the collection needs.
 */
#include "ActivatedFixture.h"

#include "common/DataRefresh.h"
#include "platform/db/controls/DataControl.h"
#include "platform/io/SettingsStore.h"
#include "platform/print/Printers.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>

namespace {

// The started program with one PDF printer, "PDF-Rcpt", and the customer K1 current with a balance of 1250,5;
// presses of the day receipt button are counted.
class ReportsButtonTest : public ActivatedFixture
{
public:
    // System printers are switched off so that the machine's own printers cannot affect the
    // outcome. The selection is reset last, so that it is made anew from the settings just saved.
    ReportsButtonTest()
    {
        const QString folder = home().file(QStringLiteral("pdf"));
        QDir().mkpath(folder);
        io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), QStringLiteral("PDF-Rcpt"),
                        folder);
        print::Printers::setSystemPrintersEnabled(false);
        print::Printers::resetSelection();
    }
    // The selection belongs to the whole process and would otherwise carry over into the next
    // test.
    ~ReportsButtonTest() override { print::Printers::resetSelection(); }

    window::Form1 &started(const char *printer = "PDF-Rcpt")
    {
        window::Form1 &f = start();
        f.ReceiptPrinterName = QString::fromLatin1(printer);
        sql(dataFolder() + "/Cari.mdb",
            "INSERT INTO CariKartlar (CariKod, Unvan, Bakiye) VALUES ('K1', 'Kemal', 1250.5)");
        f.CariData->setRecordSource(QStringLiteral("Select * From CariKartlar Where CariKod='K1'"));
        common::BofEof(*f.CariData);
        // Counts clicks on the button, not printed pages, so it shows that the press was passed
        // on, whatever the print then does.
        QObject::connect(f.Command5.at(1), &QPushButton::clicked, f.Command5.at(1), [this] { ++dayPrints; });
        return f;
    }
    int dayPrints = 0;
};

TEST_F(ReportsButtonTest, AnUnknownReceiptPrinterMakesThePressDoNothing)
{
    window::Form1 &f = started("Yok-Yazıcı");
    for (const bool ftp : {false, true}) {
        SCOPED_TRACE(ftp ? "ftp mode" : "panel");
        f.FtpVar->setChecked(ftp);
        f.Command1->click();
        EXPECT_FALSE(f.Frame3->isVisibleTo(&f));
        EXPECT_EQ(dayPrints, 0);
    }
    f.FtpVar->setChecked(false);
    // The caption decides what the button does, so changing the text is enough to reach the
    // collection path.
    f.Command1->setText(QStringLiteral("Tahsilat"));
    f.Command1->click();
    EXPECT_FALSE(f.TahsilatFrame->isVisibleTo(&f));
    // An opened panel would have disabled the list, so this also shows that no path got halfway.
    EXPECT_TRUE(f.CariGrid->isEnabled());
}

TEST_F(ReportsButtonTest, FtpModeRunsTheDayReceiptPrintAndNothingElse)
{
    window::Form1 &f = started();
    f.FtpVar->setChecked(true);
    // With this caption the press would open the collection if FTP mode did not come first.
    f.Command1->setText(QStringLiteral("Tahsilat"));
    f.Command1->click();
    EXPECT_EQ(dayPrints, 1);
    EXPECT_FALSE(f.TahsilatFrame->isVisibleTo(&f));
    EXPECT_FALSE(f.Frame3->isVisibleTo(&f));
}

TEST_F(ReportsButtonTest, TahsilatOpensTheQuickCollectionForABalanceOnly)
{
    window::Form1 &f = started();
    f.Command1->setText(QStringLiteral("Tahsilat"));
    f.Command1->click();
    EXPECT_TRUE(f.TahsilatFrame->isVisibleTo(&f));
    EXPECT_EQ(f.Text2.at(2)->text(), QStringLiteral("1.250,50")); // as the amount box shows a number
    // Whole-number division, as in the form's own placing; an odd difference in width is rounded
    // down.
    EXPECT_EQ(f.TahsilatFrame->x(), (f.width() - f.TahsilatFrame->width()) / 2);

    f.TahsilatFrame->hide();
    sql(dataFolder() + "/Cari.mdb", "UPDATE CariKartlar SET Bakiye = 0");
    // Reads the customer again, since the control still holds the old balance after the update.
    common::BofEof(*f.CariData);
    f.Text2.at(2)->setText(QStringLiteral("7"));
    // The box may show the 7 in another form, so its text is read back and compared, not the
    // literal.
    const QString before = f.Text2.at(2)->text();
    f.Command1->click();
    EXPECT_FALSE(f.TahsilatFrame->isVisibleTo(&f));
    EXPECT_EQ(f.Text2.at(2)->text(), before);
}

TEST_F(ReportsButtonTest, ThePanelTogglesCentredAndLocksTheListWhileShown)
{
    window::Form1 &f = started();
    // A date far from the program's day, so that the later check proves that opening the panel
    // sets the picker to 14 December 2026.
    f.DTPicker1->setValue(QDate(2026, 1, 1));
    f.Command1->click();
    EXPECT_TRUE(f.Frame3->isVisibleTo(&f));
    EXPECT_EQ(f.Frame3->pos(), QPoint((f.width() - f.Frame3->width()) / 2, (f.height() - f.Frame3->height()) / 2));
    EXPECT_EQ(f.DTPicker1->Value(), QDate(2026, 12, 14));
    // The element type is spelled out because the widgets are of different classes, from which no
    // common list type can be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{f.CariGrid, f.Text2.at(2), f.Text2.at(3), f.Label3})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // The second press has to undo everything the first one did, including the lock on the list
    // and the boxes.
    f.Command1->click();
    EXPECT_FALSE(f.Frame3->isVisibleTo(&f));
    for (QWidget *w : std::initializer_list<QWidget *>{f.CariGrid, f.Text2.at(2), f.Text2.at(3), f.Label3})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

} // namespace
