/*
 * Takes the window through its starts, the central path dialog, the uploads and the stock totals
 * download, and checks the files, settings, buttons and messages left behind. The settings, the
 * company and the tablet's files must be in place before start(), which reads them and may copy
 * missing files to the tablet. A box that is expected needs its answer queued before the step that
 * shows it. promptsSinceLast() reads the boxes and clears them, so each step is compared with its
 * own messages only.
 */
#include "TesviraWindow.h"

#include "platform/db/controls/DataControl.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "transfer/share/ShareTemporary.h"
#include "transfer/window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

class TesviraWindowTest : public TesviraFixture
{
protected:
    TesviraWindowTest() { io::setExeName(QStringLiteral("Tesvira")); }
    // Cleared again because the name is not tied to the fixture and would carry over into later
    // tests.
    ~TesviraWindowTest() override { io::setExeName({}); }

    // Load and first activation, as a start of the program runs them.
    std::unique_ptr<transfer::Form1> start()
    {
        auto form = std::make_unique<transfer::Form1>();
        EXPECT_EQ(form->Form_Load(), transfer::Form1::LoadResult::Loaded);
        form->Form_Activate();
        // The window is not shown here. isVisible() would be false for all its buttons, so the
        // tests ask isHidden(), which reports the button's own state; a test that checks whether
        // the window closed has to call show() first.
        return form;
    }
    QStringList promptsSinceLast()
    {
        QStringList prompts = messages.prompts();
        messages.clearShown();
        return prompts;
    }
};

TEST_F(TesviraWindowTest, FirstStartSeedsAnEmptyTabletFromTheCompany)
{
    io::SaveSetting(QStringLiteral("Terminal"), QStringLiteral("Trm"), QStringLiteral("No"), QStringLiteral("3"));
    company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkezden"));
    messages.answer(ui::vbOK); // no journal yet: the archive says so

    auto form = start();
    const QStringList prompts = promptsSinceLast();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts.first().startsWith(QStringLiteral("Arşiv Oluşturulamadı")));
    for (const char *name :
         {"Cari.mdb", "Stok.mdb", "Index.mdb", "SeriNo.mdb", "Fatura.mdb", "FatSatir.Dat", "Temp.mdb"})
        EXPECT_TRUE(QFileInfo::exists(tabletFile(QString::fromLatin1(name)))) << name;
    // The start makes the files listed above but not the journal, so the second start has to
    // report the missing archive once more.
    EXPECT_FALSE(QFileInfo::exists(tabletFile(QStringLiteral("Tablet.mdb"))));
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select Unvan From CariKartlar Where CariKod='C1'"))
                  .toString(),
              QStringLiteral("Merkezden"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("3.Tablet "));
    EXPECT_TRUE(form->Command1->isEnabled() && !form->Command1->isHidden());
    EXPECT_TRUE(form->Command3->isEnabled());
    EXPECT_TRUE(form->PlasiyerCmd1->isHidden());
    EXPECT_TRUE(form->Command4->isHidden() && form->PlasiyerCmd2->isHidden());
    // Destroyed here because the assignment from start() would build the second window while the
    // first one still existed.
    form.reset();

    // A second start overwrites nothing the tablet has.
    tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariKartlar (CariKod) VALUES ('TABLET')"));
    company().addCustomer(QStringLiteral("C2"), QStringLiteral("Sonradan"));
    messages.answer(ui::vbOK);
    form = start();
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select Count(*) From CariKartlar Where CariKod In ('TABLET', 'C2')"))
                  .toInt(),
              1);
}

// The company's layout file is a few hundred bytes: one of many megabytes is not copied into a new tablet, said by
// its name; the tablet's database files are made all the same.
TEST_F(TesviraWindowTest, ACompanyLayoutFileLargerThanTheProgramsReadIsNotCopied)
{
    io::SaveSetting(QStringLiteral("Terminal"), QStringLiteral("Trm"), QStringLiteral("No"), QStringLiteral("3"));
    company();
    {
        // The block closes the file, and so writes out what is still buffered, before the start
        // reads it.
        QFile layout(company().file(QStringLiteral("FatSatir.Dat")));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text is 7 bytes long, so one block is 7 * 65536 = 458752 bytes, and the 40 blocks
        // make 18350080 bytes, about 17.5 MB.
        const QByteArray values = QByteArray("100,20,").repeated(1 << 16);
        for (int i = 0; i < 40; ++i)
            layout.write(values);
    }
    messages.answer(ui::vbOK); // the layout file
    messages.answer(ui::vbOK); // no journal yet: the archive says so

    auto form = start();
    const QStringList prompts = promptsSinceLast();
    ASSERT_FALSE(prompts.isEmpty());
    // Only the first message is compared, since the one about the archive comes after it.
    EXPECT_EQ(prompts.first(), QStringLiteral("01FatSatir.Dat Dosyası Çok Büyük, Kopyalanmadı"));
    EXPECT_FALSE(QFileInfo::exists(tabletFile(QStringLiteral("FatSatir.Dat"))));
    // A copy that is refused must not leave its temporary file behind either.
    EXPECT_EQ(QDir(tabletFolder()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden), QStringList());
    for (const char *name : {"Cari.mdb", "Stok.mdb", "Index.mdb", "SeriNo.mdb", "Fatura.mdb", "Temp.mdb"})
        EXPECT_TRUE(QFileInfo::exists(tabletFile(QString::fromLatin1(name)))) << name;
}

TEST_F(TesviraWindowTest, SalesmanModeShowsItsOwnUploadButton)
{
    company();
    seedTablet();
    io::SaveSetting(QStringLiteral("Tablet"), QStringLiteral("Aktar"), QStringLiteral("Plasiyer"),
                    QStringLiteral("True"));
    auto form = start();
    EXPECT_TRUE(form->Plasiyer->isChecked());
    EXPECT_TRUE(form->Command1->isHidden());
    EXPECT_TRUE(!form->PlasiyerCmd1->isHidden() && form->PlasiyerCmd1->isEnabled());
    EXPECT_EQ(form->Label2->text(), QStringLiteral("1.Tablet ")); // no terminal setting: terminal 1
    // The journal was there: archived on the tablet and placed in the central folder.
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("Tablet.rar"))));
    EXPECT_TRUE(QFileInfo::exists(centralFolder() + QStringLiteral("/Tablet.rar")));
}

TEST_F(TesviraWindowTest, AnUnreachableCentralFolderLeavesTheTabletAloneAndTransfersRefuse)
{
    // company() is not called, so there is no central folder to find.
    seedTablet();
    messages.answer(ui::vbOK);
    auto form = start();
    // Two texts that differ only at the end: the start's has three dots, the one of a refused
    // transfer below has none.
    EXPECT_EQ(promptsSinceLast(), QStringList{QStringLiteral("KontaroData Directory ile Bağlantı kurulamadı...")});
    // The start gives neither label nor terminal number without the central folder, yet upload and
    // clearing stay enabled.
    EXPECT_TRUE(form->Label2->text().isEmpty());
    EXPECT_FALSE(form->TerminalNo);
    EXPECT_TRUE(form->Command1->isEnabled() && form->Command3->isEnabled());
    // No Temp.mdb, so the start did not go on to make the tablet's files.
    EXPECT_FALSE(QFileInfo::exists(tabletFile(QStringLiteral("Temp.mdb"))));

    // Shown first, so that the last check can tell a window that was closed from one that was
    // never open.
    form->show();
    messages.answer(ui::vbOK);
    form->UploadCustomerAccounts();
    EXPECT_EQ(promptsSinceLast(), QStringList{QStringLiteral("KontaroData Directory ile Bağlantı kurulamadı")});
    EXPECT_FALSE(form->isVisible()); // the program ends
}

// A file of the tablet's own that cannot be made or read is said by its name: the central folder was reached, and
// the operator is not sent to look for a connection.
TEST_F(TesviraWindowTest, ATabletFileThatFailsIsNamedNotSaidAsALostConnection)
{
    company();
    seedTablet();
    // The layout file's copy cannot be written: a folder stands where its temporary goes.
    const QString layout = tabletFile(QStringLiteral("FatSatir.Dat"));
    // The layout file has to be absent, because the start copies only what the tablet lacks.
    QFile::remove(layout);
    // nameFor() gives the same name the copy will use, and a folder of that name cannot be opened
    // as a file for writing.
    ASSERT_TRUE(QDir().mkpath(transfer::ShareTemporary::nameFor(layout, QStringLiteral("part"))));
    messages.answer(ui::vbOK);
    auto form = start();
    QStringList prompts = promptsSinceLast();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts.first().startsWith(QStringLiteral("FatSatir.Dat Tablette Kullanılamadı")))
        << prompts.first().toStdString();

    // The tablet's journal is gone when the upload copies it to make the shared one.
    ASSERT_TRUE(QFile::remove(tabletFile(QStringLiteral("Tablet.mdb"))));
    // Without a shared journal the upload must make one from the tablet's, which is the step that
    // fails here.
    QFile::remove(centralFolder() + QStringLiteral("/Tablet.mdb"));
    form->show();
    messages.answer(ui::vbOK);
    form->Command1_Click();
    prompts = promptsSinceLast();
    ASSERT_EQ(prompts.size(), 1);
    // Bağlantı is the word for connection in the message about an unreachable central folder, so
    // it must not turn up for a fault on the tablet.
    EXPECT_FALSE(prompts.first().contains(QStringLiteral("Bağlantı"))) << prompts.first().toStdString();
    EXPECT_TRUE(prompts.first().contains(QStringLiteral("Tablet.mdb Bu Klasörde Yok")))
        << prompts.first().toStdString();
}

TEST_F(TesviraWindowTest, AWrongTerminalNumberIsShownAndLeavesTheLabelBlank)
{
    company();
    seedTablet();
    // 12 is refused as a terminal number, while the 1 and 3 of the other tests are accepted.
    io::SaveSetting(QStringLiteral("Terminal"), QStringLiteral("Trm"), QStringLiteral("No"), QStringLiteral("12"));
    messages.answer(ui::vbOK);
    auto form = start();
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_EQ(messages.shown().first().prompt, QStringLiteral("Terminal Numarası Hatalı"));
    EXPECT_EQ(messages.shown().first().title, QStringLiteral("Dikkat"));
    // A wrong number is not replaced by a default. With no setting at all the program takes
    // terminal 1; here the number stays empty.
    EXPECT_FALSE(form->TerminalNo);
    EXPECT_TRUE(form->Label2->text().isEmpty());
}

TEST_F(TesviraWindowTest, TheCentralPathDialogStoresATrimmedAnswerWithPoints)
{
    transfer::Form1 form;
    // Emptied so that the dialog has no current path to offer and falls back on the default
    // checked below.
    form.Paths.ServerPath.clear();
    messages.answerText(QStringLiteral("  \\\\10,0,0,5\\KontaroData\\07  "));
    form.SrvIp_Click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().defaultText, QStringLiteral("\\\\127.0.0.1\\KontaroData\\01"));
    // The outer spaces are gone and the commas in the host part have become points, while the rest
    // of the path, with the leading zero of its last folder, is as typed.
    EXPECT_EQ(form.Paths.ServerPath, QStringLiteral("\\\\10.0.0.5\\KontaroData\\07"));
    // The answer goes into the settings as well as into the form, so it is still there at the next
    // start.
    EXPECT_EQ(io::GetSetting(QStringLiteral("Tablet"), QStringLiteral("Aktar"), QStringLiteral("ip")),
              form.Paths.ServerPath);

    // An empty answer and one of spaces only are alike after trimming, and both leave the path as
    // it was.
    for (const char *blank : {"", "   "}) {
        messages.answerText(QString::fromLatin1(blank));
        form.SrvIp_Click();
        EXPECT_EQ(form.Paths.ServerPath, QStringLiteral("\\\\10.0.0.5\\KontaroData\\07")) << '"' << blank << '"';
    }
}

TEST_F(TesviraWindowTest, TheStockTotalsDownloadReplacesValuesAndEndsTheProgram)
{
    seedTablet();
    company().setGirenCikan(QStringLiteral("P1"), 12, 7);
    // The quote would end an SQL text literal early if the code were pasted into the statement.
    // The tablet's separate row A shows that a key cut off at the quote does not change the wrong
    // product.
    company().setGirenCikan(QStringLiteral("A'B"), 5, 1);
    const QString insert = QStringLiteral("INSERT INTO GirenCikan (StokKod, Giren, Cikan) VALUES (?, ?, ?)");
    tablet(QStringLiteral("Fatura.mdb"), insert, {QStringLiteral("P1"), 10, 4});
    tablet(QStringLiteral("Fatura.mdb"), insert, {QStringLiteral("A"), 9, 9});
    // A product the central side does not list keeps its values.
    tablet(QStringLiteral("Fatura.mdb"), insert, {QStringLiteral("ONLY"), 3, 2});

    // Run twice to show that values are replaced and not added: P1 stays at 12 and 7, where adding
    // to the tablet's 10 and 4 would give 22 and 11 after the first run and 34 and 18 after the
    // second.
    for (int run = 0; run < 2; ++run) {
        auto form = start();
        form->show();
        // Shown on purpose, so that finding it hidden afterwards proves the download hid it.
        form->ProgressBar1->show();
        form->DownloadGirenCikanAndExit();
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(form->ProgressBar1->isHidden());
    }
    // The rows are ordered by their joined text. The quote sorts before the bar, which puts A'B
    // ahead of A.
    EXPECT_EQ(rowsOf(tabletFile(QStringLiteral("Fatura.mdb")), QStringLiteral("GirenCikan")),
              (QStringList{QStringLiteral("A'B|5|1"), QStringLiteral("A|9|9"), QStringLiteral("ONLY|3|2"),
                           QStringLiteral("P1|12|7")}));
}

TEST_F(TesviraWindowTest, UploadsHideTheProgressBarAndLeaveTheControlsPointed)
{
    seedTablet();
    company().addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
    tablet(QStringLiteral("Cari.mdb"),
           QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, Yeni) VALUES ('C1', 5, 'M', 1)"));
    auto form = start();
    form->ProgressBar1->show();
    form->UploadCustomerAccounts();
    EXPECT_TRUE(form->ProgressBar1->isHidden());
    // The tablet's waiting movement of 5 has reached the customer's card on the central side.
    EXPECT_EQ(valueOf(company().file(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select Borc From CariKartlar Where CariKod='C1'"))
                  .toDouble(),
              5);
    // Part of what an upload leaves behind: the control now points at this table, so code that
    // uses it afterwards cannot count on an earlier source.
    EXPECT_EQ(form->DataCariHar->RecordSource(), QStringLiteral("CariHareket"));

    form->ProgressBar1->show();
    form->UploadStockAndSerials();
    EXPECT_TRUE(form->ProgressBar1->isHidden());
    EXPECT_EQ(form->DataMevcut->RecordSource(), QStringLiteral("GirenCikan"));
}

} // namespace
