/*
 * Drives the customer side of the main window through its own controls and checks the result in
 * the controls, the record sources and the database files. Where a test needs rows of its own, it
 * calls start() first, seeds through sql(), and only then opens the window under test, so that
 * window loads with the rows in place. Answers to message boxes are queued with
 * messages().answer() before the action that asks. Recordset() is asked for again after steps that
 * may replace or shrink the list.
 */
#include "ActivatedFixture.h"

#include "common/DataRefresh.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/devices/SoundPlayer.h"
#include "platform/io/SettingsStore.h"
#include "platform/print/Printers.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Format.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>

using window::Form1;

namespace {

class CustomerWindow : public ActivatedFixture
{
public:
    QString cari() const { return dataFolder() + QStringLiteral("/Cari.mdb"); }

    // Starts a window and makes it visible, for tests that depend on visibility or on a grid in
    // use. Seeding belongs before this call.
    Form1 &shown()
    {
        Form1 &window = start();
        window.show();
        return window;
    }
};

} // namespace

// The two inserted cards join one already listed, which makes 3. No move precedes the key, so the
// row deleted is the one current on opening, and the first text box must then show the row that
// took its place.
TEST_F(CustomerWindow, DeleteKeyLeavesTheNextRowCurrentAndListed)
{
    start();
    sql(cari(),
        "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('C3', 'Cem', 'Müşteri'), ('C4', 'Deniz', 'Müşteri')");
    Form1 &window = shown();
    const auto rows = window.CariData->Recordset();
    ASSERT_EQ(rows->RecordCount(), 3);
    messages().answer(ui::vbYes);
    // The key code goes through a variable because the handler takes it by reference and can
    // change it.
    int key = 46;
    emit window.CariGrid->keyDown(key, 0);
    EXPECT_EQ(window.CariData->Recordset()->RecordCount(), 2);
    EXPECT_EQ(window.CariGrid->model()->rowCount(), 2);
    EXPECT_EQ(window.Text1.at(0)->text(), QStringLiteral("Deniz"));
}

namespace {

QString recordSource(Form1 &window)
{
    return window.CariData->RecordSource();
}

// Emits the header's signal directly, so the test depends on no mouse position or column width.
void tapHeading(Form1 &window, int column)
{
    emit window.CariGrid->horizontalHeader()->sectionClicked(column);
}

// Reads the titles in list order. Column 1 here is the recordset's position of Unvan; in the grid
// the same field sits under heading 0, so the two indexes must not be mixed.
QStringList titles(Form1 &window)
{
    QStringList shown;
    const auto rows = window.CariData->Recordset();
    for (int i = 0; i < rows->RecordCount(); ++i)
        shown << rows->valueAt(i, 1).toString();
    return shown;
}

} // namespace

// Each accepted tap turns round the direction of the current order, whichever column is tapped:
// the list starts ascending, Bakiye gets DESC, then Unvan gets ASC.
TEST_F(CustomerWindow, HeadingTapsSortByTheColumnAlternatingTheDirection)
{
    start();
    // The group name holds both an apostrophe and the word DESC. Once it stands in the Where
    // clause, a search for DESC over the whole text would take the ascending list for a descending
    // one and make the first tap ascend.
    sql(cari(), "INSERT INTO Gurup (Gurup) VALUES ('Ali''nin DESC');"
                "INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Bakiye) VALUES ('A', 'Ayşe', 'Ali''nin DESC', 5), "
                "('B', 'Bora', 'Ali''nin DESC', 50), ('C', 'Can', 'Ali''nin DESC', 20)");
    Form1 &window = shown();
    window.GurupCombo->setListIndex(window.GurupCombo->findText(QStringLiteral("Ali'nin DESC")));
    ASSERT_EQ(titles(window), QStringList({"Ayşe", "Bora", "Can"}));

    // Balances 50, 20 and 5 in falling order give Bora, Can, Ayşe, an order the titles alone would
    // not produce either way.
    tapHeading(window, 2);
    EXPECT_TRUE(recordSource(window).endsWith(QStringLiteral("Order By Bakiye DESC")));
    EXPECT_EQ(titles(window), QStringList({"Bora", "Can", "Ayşe"}));
    tapHeading(window, 0);
    EXPECT_TRUE(recordSource(window).endsWith(QStringLiteral("Order By Unvan ASC")));
    EXPECT_EQ(titles(window), QStringList({"Ayşe", "Bora", "Can"}));
    EXPECT_EQ(window.CariGrid->MarqueeStyle(), 3);

    // The stock column has no field among the cards: the list goes back to what it showed, without a word.
    const QString before = recordSource(window);
    tapHeading(window, 4);
    EXPECT_EQ(recordSource(window), before);
    EXPECT_EQ(titles(window), QStringList({"Ayşe", "Bora", "Can"}));
}

// Walks one window through its states in turn, so each block relies on the row and the record
// source the one before left behind. HareketData shows which customer the lists belong to: it is
// pointed at B early on and must stay there through the purchase and busy steps.
TEST_F(CustomerWindow, ARowChangeShowsTheCustomerUnlessTheScreenIsBusy)
{
    start();
    sql(cari(), "INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Bakiye, Hesap) VALUES "
                "('A', 'Alacaklı', 'Müşteri', 12.5, 'Alacak'), ('B', 'Borçlu', 'Müşteri', 3, 'Borç')");
    sql(dataFolder() + "/Tablet.mdb", "INSERT INTO Datam (DigerId, CariKod) VALUES ('1', 'A'), ('2', 'B')");
    Form1 &window = shown();
    // Fetches the recordset at every use instead of holding one that a refresh might have
    // replaced.
    const auto rows = [&window] { return window.CariData->Recordset(); };

    // A value other than 0 is planted so that the later check proves the row change reset the box.
    window.Text2.at(2)->setText(QStringLiteral("9"));
    rows()->MoveFirst();
    window.CariGrid->setRow(0);
    // Stepping off the first row and back forces a real row change onto it, which a move to the
    // row already current might not give.
    rows()->MoveNext();
    rows()->MovePrevious();
    EXPECT_EQ(window.Text1.at(0)->text(), QStringLiteral("Alacaklı"));
    EXPECT_EQ(window.Label5->text(), QStringLiteral("12,50"));
    // The colour follows the side of the account: red for Alacak, black for Borç, as the next row
    // shows.
    EXPECT_EQ(window.Label5->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The collection box shows its 0 in the price format.
    EXPECT_EQ(window.Text2.at(2)->text(), vb::Format(0, window.PriceFormat));
    EXPECT_EQ(window.Command1->text(), QStringLiteral("Yazdır"));
    rows()->MoveNext();
    EXPECT_EQ(window.Label5->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_TRUE(window.HareketData->RecordSource().contains(QStringLiteral("CariKod='B'")));

    // A purchase keeps the previous customer's lists; the box and balance follow the row.
    window.Label4->setCaption(QStringLiteral("Alış"));
    rows()->MovePrevious();
    EXPECT_EQ(window.Text1.at(0)->text(), QStringLiteral("Alacaklı"));
    EXPECT_TRUE(window.HareketData->RecordSource().contains(QStringLiteral("CariKod='B'")));
    window.Label4->setCaption(QStringLiteral("Satış"));

    // At 99 the lists are refreshed, not re-pointed.
    window.BusyState = 99;
    // Goes to B and back to A. Had the lists been re-pointed on the way, the source would now name
    // A.
    rows()->MoveNext();
    rows()->MovePrevious();
    EXPECT_TRUE(window.HareketData->RecordSource().contains(QStringLiteral("CariKod='B'")));
    window.BusyState = 0;

    // With the keyboard window loaded, a row changes neither the box nor the lists.
    QWidget keyboard;
    common::markFormLoaded(&keyboard);
    window.KeyboardWindow = &keyboard;
    const QString box = window.Text1.at(0)->text();
    const QString journal = window.HareketData->RecordSource();
    rows()->MovePrevious();
    EXPECT_EQ(window.Text1.at(0)->text(), box);
    EXPECT_EQ(window.HareketData->RecordSource(), journal);
    // The widget is a local of this test, so its loaded mark is withdrawn before it is destroyed.
    common::markFormUnloaded(&keyboard);
}

// Clearing a customer touches two files, Cari.mdb and Tablet.mdb. A failure in the second must
// leave the first as it was: the movement row and the balance of 5 are both still there
// afterwards.
TEST_F(CustomerWindow, AClearingThatFailsRollsBackAndRestoresTheScreen)
{
    start();
    sql(cari(), "INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Borc, Bakiye) VALUES ('A', 'Ahmet', 'Müşteri', 5, 5);"
                "INSERT INTO CariHareket (CariHarKod, Borc) VALUES ('A', 5)");
    // The trigger aborts any delete from Datam, which makes the failure certain and places it in
    // the journal step.
    sql(dataFolder() + "/Tablet.mdb", "INSERT INTO Datam (DigerId, CariKod) VALUES ('1', 'A');"
                                      "CREATE TRIGGER stop_journal BEFORE DELETE ON Datam BEGIN "
                                      "SELECT RAISE(ABORT, 'the journal refuses'); END;");
    Form1 &window = shown();
    window.CariData->Recordset()->MoveFirst();
    messages().answer(ui::vbOK);
    window.CarSil->trigger();

    // Must be an ASSERT, because last() on an empty list is not allowed.
    ASSERT_FALSE(messages().shown().isEmpty());
    // Only the start of the prompt is compared; the text after the line break is left open.
    EXPECT_TRUE(messages().shown().last().prompt.startsWith(QStringLiteral("Cari Hareketleri Silinemedi..!\n")));
    EXPECT_EQ(messages().shown().last().title, QStringLiteral("Dikkat..."));
    EXPECT_EQ(window.BusyState, 0.0f);
    EXPECT_EQ(window.StokHarData->RecordSource(), QStringLiteral("StokHareket"));
    EXPECT_EQ(sqlValue(cari(), "SELECT count(*) FROM CariHareket").toString(), QStringLiteral("1"));
    EXPECT_EQ(sqlValue(cari(), "SELECT Bakiye FROM CariKartlar WHERE CariKod='A'").toString(), QStringLiteral("5.0"));
}

// Presses the key twice, first answered No and then Yes. Exactly one row and one sound must
// result, so the sound belongs to the deletion and not to the key or the question.
TEST_F(CustomerWindow, TheDeleteKeyPlaysTheBinSoundOnlyWhenARowGoes)
{
    devices::RecordingSound sound;
    devices::SoundPlayer::install(&sound);
    Form1 &window = shown();
    const int rows = window.CariData->Recordset()->RecordCount();
    for (const int answer : {ui::vbNo, ui::vbYes}) {
        messages().answer(answer);
        int key = 46;
        emit window.CariGrid->keyDown(key, 0);
        // The key is swallowed with either answer, so nothing further acts on it.
        EXPECT_EQ(key, 0);
    }
    EXPECT_EQ(window.CariData->Recordset()->RecordCount(), rows - 1);
    EXPECT_EQ(sound.played(), QStringList({programFolder() + QStringLiteral("/Recycle.wav")}));
    // The second button is the default, so pressing Enter at the question means No.
    EXPECT_EQ(messages().shown().last().style, ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton2);
    // The player holds a pointer to a local object, so it is detached before that object goes out
    // of scope.
    devices::SoundPlayer::install(nullptr);
}

TEST_F(CustomerWindow, GroupChoicesWaitForTheFirstActivationAndTheSwitchDropsDorvikaGroups)
{
    start();
    sql(cari(), "INSERT INTO Gurup (Gurup) VALUES ('Dorvika Eski'), ('Toptan')");
    // This window is loaded but not activated: a choice in the group combo must neither change the
    // list nor save a setting.
    Form1 &window = newForm();
    ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
    window.GurupCombo->addItem(QStringLiteral("Toptan"));
    const QString before = recordSource(window);
    window.GurupCombo->setListIndex(1);
    EXPECT_EQ(recordSource(window), before);
    EXPECT_TRUE(setting(QString::fromLatin1(kExe), "Size", "CGurup").isEmpty());

    Form1 &activated = start();
    EXPECT_GE(activated.GurupCombo->findText(QStringLiteral("Dorvika Eski")), 0);
    // Two clicks bring the button to the caption Cari. The first seeded group, present on
    // activation, must then be gone, while Toptan stays and the combo shows its all-groups entry.
    activated.ComboCmd->click();
    activated.ComboCmd->click();
    EXPECT_EQ(activated.ComboCmd->text(), QStringLiteral("Cari"));
    EXPECT_LT(activated.GurupCombo->findText(QStringLiteral("Dorvika Eski")), 0);
    EXPECT_GE(activated.GurupCombo->findText(QStringLiteral("Toptan")), 0);
    EXPECT_EQ(activated.GurupCombo->Text(), QStringLiteral("Tüm Guruplar"));
}

TEST_F(CustomerWindow, StatementAndPrintPanelButtons)
{
    // The reports button works only with the receipt printer installed.
    QDir().mkpath(home().file(QStringLiteral("pdf")));
    io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), QStringLiteral("PDF-Rcpt"),
                    home().file(QStringLiteral("pdf")));
    // With the system's printers off, only the printer registered above exists, and the result
    // does not depend on the machine.
    print::Printers::setSystemPrintersEnabled(false);
    Form1 &window = shown();
    // Must match the registered name for the button to find its printer.
    window.ReceiptPrinterName = QStringLiteral("PDF-Rcpt");
    window.Command1->click();
    EXPECT_TRUE(window.Frame3->isVisible());

    window.CariHesCmd->click();
    EXPECT_TRUE(window.CariHesCmd->isEnabled());
    EXPECT_TRUE(window.CariFrame->isVisible());
    window.CariCmd.at(1)->click();
    EXPECT_FALSE(window.CariFrame->isVisible());
    EXPECT_EQ(window.Command5.at(2)->text(), QStringLiteral("Tümünü Yazdır"));

    // The print's refreshes let the window's pending events run, so the panel may have closed already; the
    // close button toggles it either way.
    const bool panelShown = window.Frame3->isVisible();
    // Disabled by hand so that the check below proves the close button enables it again.
    window.Command5.at(1)->setEnabled(false);
    window.VzgCmd->click();
    EXPECT_TRUE(window.Command5.at(1)->isEnabled());
    EXPECT_NE(window.Frame3->isVisible(), panelShown);
    EXPECT_TRUE(window.HareketData->RecordSource().startsWith(QStringLiteral("Select * From Datam Where CariKod=")));
}
