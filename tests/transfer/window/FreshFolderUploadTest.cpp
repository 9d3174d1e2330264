#include "TesviraWindow.h"

#include "platform/db/files/DatabaseCopy.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "transfer/admin/AdminPassword.h"
#include "transfer/window/Form1.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>

// A replacement tablet set up as the README advises: Tesvira started on a new data folder before the sales program
// ever ran there. Tesvira makes the folder's files but not the journal, which is the sales program's; an upload
// pressed then says so, and what to do, and writes nothing.

namespace {

const QString kPassword = QStringLiteral("abcde12345");
const QString kNoJournal = QStringLiteral("Tablet Günlüğü Tablet.mdb Bu Klasörde Yok (C:\\TabletData\\), Aktarım "
                                          "Yapılmadı.\nSatış Programını Bu Klasörde Bir Kez Çalıştırın (Günlüğü O "
                                          "Oluşturur), Sonra Yeniden Aktarın.");

class FreshFolderUploadTest : public TesviraFixture
{
protected:
    FreshFolderUploadTest()
    {
        io::setExeName(QStringLiteral("Tesvira"));
        company(true).addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"));
    }
    ~FreshFolderUploadTest() override { io::setExeName({}); }

    // Tesvira's first start on the empty folder: the files made, the journal archive saying the journal is missing.
    std::unique_ptr<transfer::Form1> startOnFreshFolder()
    {
        EXPECT_FALSE(QFileInfo::exists(tabletFolder()));
        messages.answer(ui::vbOK);
        auto form = startTesvira(QStringLiteral("1"));
        EXPECT_EQ(messages.prompts().size(), 1);
        EXPECT_TRUE(messages.prompts().value(0).startsWith(QStringLiteral("Arşiv Oluşturulamadı")))
            << messages.prompts().value(0).toStdString();
        EXPECT_TRUE(QFileInfo::exists(tabletFile(QStringLiteral("Cari.mdb"))));
        EXPECT_FALSE(QFileInfo::exists(tabletFile(QStringLiteral("Tablet.mdb"))));
        messages.clearShown();
        return form;
    }
    // The upload button pressed: the journal named with what to do, nothing on the share, the buttons offered again.
    void expectRefused(transfer::Form1 &form, QPushButton *upload)
    {
        const auto before = filesUnder(centralFolder());
        messages.clearShown();
        messages.answer(ui::vbOK);
        upload->click();
        EXPECT_EQ(messages.prompts(), QStringList{kNoJournal});
        EXPECT_EQ(filesUnder(centralFolder()), before);
        EXPECT_FALSE(QFileInfo::exists(tabletFile(QStringLiteral("Tablet.mdb"))));
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(upload->isVisible() && upload->isEnabled());
        EXPECT_TRUE(form.Command2->isVisible() && form.Command3->isVisible());
    }
    // The sales program's first start on the folder makes its journal.
    void salesProgramStarts() const
    {
        db::DatabaseCopy::createFrom(QStringLiteral(VR_BIN_DIR "/Tablet.mdb"), tabletFile(QStringLiteral("Tablet.mdb")),
                                     0600);
    }
};

// Refused with the journal named, then, once the sales program has run on the folder, the same press uploads.
TEST_F(FreshFolderUploadTest, TheUploadNamesTheMissingJournalAndWritesNothingUntilTheSalesProgramMadeIt)
{
    auto form = startOnFreshFolder();
    expectRefused(*form, form->Command1);

    salesProgramStarts();
    messages.clearShown();
    form->Command1->click();
    EXPECT_EQ(messages.prompts(), QStringList());
    EXPECT_FALSE(form->Command1->isVisible());
    EXPECT_TRUE(form->Command4->isVisible());
    EXPECT_TRUE(QFileInfo::exists(centralFolder() + QStringLiteral("/Tabletler.mdb")));
}

TEST_F(FreshFolderUploadTest, TheSalesmanUploadNamesTheMissingJournalAlike)
{
    io::SaveSetting(QStringLiteral("Tablet"), QStringLiteral("Aktar"), QStringLiteral("Plasiyer"),
                    QStringLiteral("True"));
    auto form = startOnFreshFolder();
    expectRefused(*form, form->PlasiyerCmd1);
}

// The administrator takes the number over for the fresh folder, with the password typed in any letter case, as the
// mode switch's box takes it; the upload after it is refused for the journal as before.
TEST_F(FreshFolderUploadTest, TerminalDevralTakesThePasswordInAnyCaseAndTheUploadAfterItNamesTheJournal)
{
    auto form = startOnFreshFolder();
    transfer::AdminPassword::store(kPassword);
    const struct
    {
        const char *typed;
        bool accepted;
    } cases[] = {
        {"ABCDE12345", true}, {"AbCdE12345", true}, {"abcde12345", true}, {"ABCDE1234X", false}, {"abcde1234", false}};
    for (const auto &c : cases) {
        messages.clearShown();
        messages.answerText(QString::fromLatin1(c.typed)).answer(ui::vbOK);
        form->Devral->trigger();
        EXPECT_EQ(messages.prompts(), QStringList({QStringLiteral("Yönetici Şifresi"),
                                                   c.accepted ? QStringLiteral("1 Numaralı Terminal Bu Tablete Geçti")
                                                              : QStringLiteral("Şifre Yanlış")}))
            << c.typed;
    }
    expectRefused(*form, form->Command1);
}

} // namespace
