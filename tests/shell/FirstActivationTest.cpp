#include "shell/FirstActivation.h"

#include "ActivatedFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FontDialogs.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

using window::Form1;

namespace {

QString kExeName()
{
    return QString::fromLatin1(StartupFixture::kExe);
}

QStringList keysOf(const QString &section)
{
    QStringList keys;
    for (const auto &[key, value] : io::GetAllSettings(kExeName(), section))
        keys << key + "=" + value;
    return keys;
}

} // namespace

// A first start in an empty home: every item, variable and control the activation restores, and the three keys it
// is the only one to write.
TEST_F(ActivatedFixture, FirstStartStoresOnlyTheDefaultsItMustAndReadiesTheScreen)
{
    Form1 &window = start();

    EXPECT_TRUE(window.Command3->isEnabled());
    EXPECT_TRUE(window.ComboCmd->isEnabled());
    EXPECT_TRUE(window.Frame5->isHidden());
    EXPECT_TRUE(window.Vadefrm->isHidden());
    EXPECT_TRUE(window.BaglantiFrm->isHidden());
    EXPECT_EQ(window.BusyState, 0.0f);

    for (QAction *on : {window.AraVer, window.Silme})
        EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
    for (QAction *off : {window.AySil, window.FiyatSabit, window.Fiyat2, window.Stoklu, window.A5, window.Efatura80cm,
                         window.SecimTamam, window.BarkodOku})
        EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();
    EXPECT_TRUE(window.Text2.at(0)->isEnabled());
    EXPECT_TRUE(window.BarScanner.isNull());

    EXPECT_EQ(window.BottomLines, 3.0f);
    EXPECT_EQ(window.InvoiceLineLimit, 15.0f);
    EXPECT_EQ(window.InvoicePrintFlags, QStringLiteral("0000000000"));
    EXPECT_EQ(window.MnPop.at(10)->text(), QStringLiteral("Yazıcı Yok"));
    EXPECT_EQ(window.MnPop.at(13)->text(), QStringLiteral("Kdv Hariç"));
    EXPECT_TRUE(window.CiroYaz.at(0)->isChecked());
    EXPECT_EQ(window.CiroYazCmd->text(), QStringLiteral("Ciro Yazdır"));
    EXPECT_EQ(window.MinSalePercent, 0.0f);

    EXPECT_EQ(window.QuantityFormat, QStringLiteral("General Number"));
    EXPECT_EQ(window.PriceFormat, QStringLiteral("Standard"));
    EXPECT_EQ(window.HareketGrid->Columns(4).NumberFormat(), QStringLiteral("General Number"));
    EXPECT_EQ(window.StokGrid->Columns(3).NumberFormat(), QStringLiteral("Standard"));

    EXPECT_EQ(window.GrpCombo->ListIndex(), 0);
    EXPECT_EQ(window.GurupCombo->Text(), QStringLiteral("Tüm Guruplar"));
    EXPECT_EQ(window.StokGrid->Columns(3).DataField(), QStringLiteral("Fiyat"));
    EXPECT_EQ(window.StokGrid->Columns(3).Caption().trimmed(), QStringLiteral("1.Fiyat"));
    EXPECT_EQ(window.FatDTPicker->Value(), QDate(2026, 12, 14));
    EXPECT_EQ(window.StkFrame->pos(), QPoint(181, 71));
    // The journal grid shows four points less than the window.
    EXPECT_EQ(window.HareketGrid->font().pointSizeF(), window.WindowFont.size - 4);
    EXPECT_EQ(window.CariGrid->font().pointSizeF(), window.WindowFont.size);

    // Every write of the activation is committed: no journal is left open beside the files.
    EXPECT_TRUE(QDir(dataFolder()).entryList({"*-journal"}, QDir::Files).isEmpty());

    EXPECT_EQ(keysOf("Size"), QStringList({"AltSatır=3", "mFormat=General Number", "fFormat=Standard"}));
    for (const char *section : {"A5", "AySil", "Efatura80cm", "FiyatSabit", "Stoklu", "Tablet", "CiroYaz", "Logo"})
        EXPECT_TRUE(keysOf(section).isEmpty()) << section;

    // Any later activation (after a dialog, another program) leaves the screen as it is, also while a posting
    // holds the exit button disabled.
    for (const bool exitEnabled : {true, false}) {
        SCOPED_TRACE(exitEnabled);
        window.Command3->setEnabled(exitEnabled);
        window.BusyState = 2;
        window.Frame5->show();
        const int groups = window.GurupCombo->count();
        window.Form_Activate();
        EXPECT_EQ(window.BusyState, 2.0f);
        EXPECT_FALSE(window.Frame5->isHidden());
        EXPECT_EQ(window.Command3->isEnabled(), exitEnabled);
        EXPECT_EQ(window.GurupCombo->count(), groups);
    }
}

// Stored values come back into the items and variables; a value that does not convert leaves the design state.
TEST_F(ActivatedFixture, StoredValuesAreRestoredAndUnreadableOnesKeepTheDesign)
{
    saveSetting("Size", "AltSatır", "5,1"); // written back as the single it was read as
    saveSetting("Size", "FatStr", "1010");
    saveSetting("Size", "Prnn", "Fatura Yazıcısı");
    saveSetting("Size", "Dökn", "Fiş Yazıcısı");
    saveSetting("Size", "Yuzdem", "12,5");
    saveSetting("CiroYaz", "CiroYaz", "1");
    saveSetting("Size", "SatırSay", "20");
    saveSetting("Size", "Kdv", "Dahil");
    saveSetting("Size", "StkFrameL", "3000");
    saveSetting("Size", "StkFrameT", "1500");
    saveSetting("FiyatSabit", "FiyatSabit", "True");
    saveSetting("Size", "Silme", "False");
    saveSetting("Size", "mFormat", "#,##0.000");
    saveSetting("Size", "fFormat", "");

    Form1 &window = start();
    EXPECT_EQ(window.BottomLines, 5.1f);
    EXPECT_EQ(setting(kExe, "Size", "AltSatır"), QStringLiteral("5,1"));
    const bool flags[] = {true, false, true, false, false, false, false, false, false, false};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(window.MnPop.at(i)->isChecked(), flags[i]) << i;
    EXPECT_EQ(window.MnPop.at(10)->text(), QStringLiteral("Fatura Yazıcısı"));
    EXPECT_EQ(window.ReceiptPrinterName, QStringLiteral("Fiş Yazıcısı"));
    EXPECT_EQ(window.MinSalePercent, 12.5f);
    EXPECT_FALSE(window.CiroYaz.at(0)->isChecked());
    EXPECT_TRUE(window.CiroYaz.at(1)->isChecked());
    EXPECT_EQ(window.CiroYazCmd->text(), QStringLiteral("Sipariş Yazdır"));
    EXPECT_EQ(window.InvoiceLineLimit, 20.0f);
    EXPECT_EQ(window.MnPop.at(13)->text(), QStringLiteral("Kdv Dahil"));
    EXPECT_EQ(window.StkFrame->pos(), QPoint(200, 100));
    EXPECT_TRUE(window.FiyatSabit->isChecked());
    EXPECT_FALSE(window.Text2.at(0)->isEnabled());
    EXPECT_FALSE(window.Silme->isChecked());
    EXPECT_EQ(window.QuantityFormat, QStringLiteral("#,##0.000"));
    // Stored empty counts as missing.
    EXPECT_EQ(window.PriceFormat, QStringLiteral("Standard"));
    EXPECT_EQ(setting(kExe, "Size", "fFormat"), QStringLiteral("Standard"));

    // Unreadable values: the items keep their design state, the bottom lines their start value (written back).
    saveSetting("AySil", "AySil", "evet");
    saveSetting("Size", "AraVer", "");
    saveSetting("Size", "AltSatır", "üç");
    saveSetting("CiroYaz", "CiroYaz", "7");
    saveSetting("Size", "Yuzdem", "yok");
    Form1 &again = start();
    EXPECT_FALSE(again.AySil->isChecked());
    EXPECT_FALSE(again.AraVer->isChecked()); // the design leaves it unchecked
    EXPECT_EQ(again.BottomLines, 0.0f);
    EXPECT_EQ(setting(kExe, "Size", "AltSatır"), QStringLiteral("0"));
    EXPECT_FALSE(again.CiroYaz.at(0)->isChecked());
    EXPECT_FALSE(again.CiroYaz.at(1)->isChecked());
    EXPECT_EQ(again.CiroYazCmd->text(), QStringLiteral("CiroYazdır"));
    EXPECT_EQ(again.MinSalePercent, 0.0f);
}

// The walk-in card is looked up in the whole card table: a restored group filter that hides it adds no second one.
TEST_F(ActivatedFixture, WalkInCustomerExistsOnceAfterRepeatedStarts)
{
    copyTemplate("Cari.mdb", dataFolder() + "/Cari.mdb");
    sql(dataFolder() + "/Cari.mdb", "INSERT INTO Gurup (Gurup) VALUES ('Toptan'), ('Fatura')");
    const QString cari = dataFolder() + "/Cari.mdb";
    for (const QString group : {"", "Toptan"}) {
        SCOPED_TRACE(group.toStdString());
        saveSetting("Size", "CGurup", group);
        for (int run = 0; run < 3; ++run) {
            Form1 &window = start();
            EXPECT_EQ(window.BusyState, 0.0f);
        }
        EXPECT_EQ(sqlValue(cari, "SELECT count(*) FROM CariKartlar WHERE Unvan='Muhtelif Müşteri'").toString(),
                  QStringLiteral("1"));
    }
    EXPECT_EQ(sqlValue(cari, "SELECT CariKod || '|' || yeni || '|' || Gurup || '|' || HesKullan FROM CariKartlar "
                             "WHERE Unvan='Muhtelif Müşteri'")
                  .toString(),
              QStringLiteral("Muhtelif Müşteri|1|Müşteri|0"));

    // With all groups listed, the card is the current customer of the next start.
    saveSetting("Size", "CGurup", "");
    Form1 &window = start();
    EXPECT_EQ(window.Text1.at(0)->text(), QStringLiteral("Muhtelif Müşteri"));
    EXPECT_EQ(window.CariData->Recordset()->RecordCount(), 1);
}

// A card that kept the walk-in code under another title is the walk-in card: no second card with its code.
TEST_F(ActivatedFixture, WalkInCodeUnderAnotherTitleIsNotDuplicated)
{
    copyTemplate("Cari.mdb", dataFolder() + "/Cari.mdb");
    sql(dataFolder() + "/Cari.mdb",
        "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('Muhtelif Müşteri', 'Peşin Satış', 'Müşteri')");
    start();
    EXPECT_EQ(sqlValue(dataFolder() + "/Cari.mdb", "SELECT count(*) FROM CariKartlar WHERE CariKod='Muhtelif Müşteri'")
                  .toString(),
              QStringLiteral("1"));
}

// "Gurup 2.Fiyat" shows the second price in the product grid only for the restored group "Fatura".
TEST_F(ActivatedFixture, PriceColumnFollowsTheSecondPriceOptionAndGroup)
{
    copyTemplate("Cari.mdb", dataFolder() + "/Cari.mdb");
    sql(dataFolder() + "/Cari.mdb", "INSERT INTO Gurup (Gurup) VALUES ('Fatura'), ('Bayi')");
    struct Case
    {
        const char *option;
        const char *group;
        const char *field;
        const char *caption;
    };
    const Case cases[] = {
        {"True", "Fatura", "Fiyat2", "2.Fiyat"},
        {"True", "Bayi", "Fiyat", "1.Fiyat"},
        {"False", "Fatura", "Fiyat", "1.Fiyat"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.group);
        saveSetting("FiyatSabit", "Fiyat2", c.option);
        saveSetting("Size", "CGurup", c.group);
        Form1 &window = start();
        EXPECT_EQ(window.GurupCombo->Text(), QString::fromUtf8(c.group));
        const ui::DBGridColumn column = window.StokGrid->Columns(3);
        EXPECT_EQ(column.DataField(), QString::fromLatin1(c.field));
        EXPECT_TRUE(column.Caption().startsWith(QString::fromLatin1(c.caption)));
        EXPECT_EQ(column.Caption().trimmed(), QString::fromLatin1(c.caption));
        // Centred by trailing blanks in the column's width.
        EXPECT_GT(column.Caption().size(), column.Caption().trimmed().size());
    }
}

// In FTP mode the screen waits for a connection, showing the no-connection frame only while there is none.
TEST_F(ActivatedFixture, FtpModeWaitsForAConnection)
{
    saveSetting("Size", "FtpUrl", "ftp.ornek.com");
    struct Case
    {
        int refusals;
        bool frameShown;
    };
    for (const Case c : {Case{0, false}, Case{3, true}}) {
        SCOPED_TRACE(c.refusals);
        Form1 &window = newForm();
        ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
        ASSERT_TRUE(window.FtpVar->isChecked());
        int asked = 0;
        bool shownWhileWaiting = false;
        window.activation().setConnectionCheck([&] {
            shownWhileWaiting = shownWhileWaiting || !window.BaglantiFrm->isHidden();
            // The exit button stays disabled while the screen waits.
            EXPECT_FALSE(window.Command3->isEnabled());
            return asked++ >= c.refusals;
        });
        window.Form_Activate();
        EXPECT_EQ(shownWhileWaiting, c.frameShown);
        EXPECT_TRUE(window.BaglantiFrm->isHidden());
        EXPECT_TRUE(window.Command3->isEnabled());
        EXPECT_GT(asked, c.refusals);
    }
}

// Without a connection the wait has no time limit, but closing the window ends it, and with it the start.
TEST_F(ActivatedFixture, ClosingTheWindowEndsTheConnectionWait)
{
    saveSetting("Size", "FtpUrl", "ftp.ornek.com");
    Form1 &window = newForm();
    ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
    int asked = 0;
    window.activation().setConnectionCheck([&] {
        if (++asked == 3)
            QTimer::singleShot(0, &window, [&] { window.close(); });
        return false;
    });
    window.Form_Activate();
    EXPECT_TRUE(window.isUnloaded());
    EXPECT_LT(asked, 10);
    // Nothing after the wait ran: the exit button was never enabled.
    EXPECT_FALSE(window.Command3->isEnabled());
}

// With the layout fixed the window offers neither maximising nor minimising; the close button stays.
TEST_F(ActivatedFixture, FixedLayoutRemovesTheSizingHints)
{
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        saveSetting("FrmSize", "Sabit", fixed ? "True" : "False");
        Form1 &window = start();
        const Qt::WindowFlags flags = window.windowFlags();
        if (fixed) {
            EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
            EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        } else {
            EXPECT_FALSE(flags & Qt::CustomizeWindowHint);
        }
        // Columns may be sized by the user only while the layout is not fixed.
        EXPECT_EQ(window.CariGrid->horizontalHeader()->sectionResizeMode(0),
                  fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
}

// Stored fonts: the print font on the two main lists, the screen font on the window and every grid (the journal
// four points smaller), the entry font on the boxes while the amounts keep their narrow face.
TEST_F(ActivatedFixture, StoredFontsReachTheirControls)
{
    saveSetting("EkrFont", "FontName", "DejaVu Serif");
    saveSetting("EkrFont", "FontSize", "16");
    saveSetting("Font", "FontName", "DejaVu Sans");
    saveSetting("Font", "FontSize", "11");
    Form1 &window = start();
    // The screen font is taken last: it is the window font the start ends with.
    EXPECT_EQ(window.WindowFont, (ui::FontSpec{"DejaVu Serif", 16, false}));
    for (ui::DBGrid *grid : {window.CariGrid, window.StokGrid, window.FatGrid, window.CariDBGrid}) {
        EXPECT_EQ(grid->font().family(), QStringLiteral("DejaVu Serif")) << grid->objectName().toStdString();
        EXPECT_EQ(grid->font().pointSizeF(), 16.0) << grid->objectName().toStdString();
    }
    EXPECT_EQ(window.HareketGrid->font().pointSizeF(), 12.0);
    EXPECT_EQ(window.HareketGrid->HeadFont().pointSizeF(), 12.0);
    EXPECT_EQ(window.Text1.at(0)->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(window.Text1.at(0)->font().pointSizeF(), 11.0);
    EXPECT_EQ(window.Text2.at(1)->font().family(), ui::installedFace(QStringLiteral("Agency FB")));
    EXPECT_EQ(window.Label5->font().family(), ui::installedFace(QStringLiteral("Agency FB")));
    EXPECT_EQ(window.Label1.at(0)->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(window.Label1.at(0)->font().bold());
}

// The idle line goes out once the activated window's queued events are handled, only when asked for, and only for
// the first activation.
TEST_F(ActivatedFixture, IdleLineIsWrittenOnceAfterTheFirstActivationWhenAsked)
{
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        if (asked)
            qputenv("VELMARIS_REPORT_IDLE", "1");
        const auto restore = qScopeGuard([] { qunsetenv("VELMARIS_REPORT_IDLE"); });
        testing::internal::CaptureStdout();
        Form1 &window = start();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        testing::internal::CaptureStdout();
        QCoreApplication::processEvents();
        window.Form_Activate();
        QCoreApplication::processEvents();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), asked ? "velmaris idle\n" : "");
    }
}
