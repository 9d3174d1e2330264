/*
 * Gives two tablet folders the same terminal number and checks that the central side takes
 * transfers only from the one that holds it. tabletWith() points the stored data folder at a new
 * set of databases and starts the window on it; an upload then either marks the journal line as
 * sent or shows a refusal. Comparing share() before and after a press shows whether the central
 * folder was touched, and sent() shows what was marked on the tablet. The data folder is a stored
 * setting, so going from one tablet to the other means changing it before the next start.
 */
#include "TesviraWindow.h"

#include "platform/db/database/Database.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "transfer/admin/AdminPassword.h"
#include "transfer/window/Form1.h"

#include <QAction>
#include <QDir>
#include <QMap>
#include <QPushButton>

// Two tablets set up with one terminal number, the second pressing "Tablet -> Merkez"; the administrator giving the
// number to a tablet that replaces the first.

namespace {

const QString kPassword = QStringLiteral("abcde12345");

class TerminalNumberWindowTest : public TesviraFixture
{
protected:
    TerminalNumberWindowTest() { io::setExeName(QStringLiteral("Tesvira")); }
    ~TerminalNumberWindowTest() override { io::setExeName({}); }

    // Tesvira on terminal 3 with its data in "C:\<folder>\", one new journal line `id` there.
    std::unique_ptr<transfer::Form1> tabletWith(const QString &folder, const QString &id)
    {
        io::SaveSetting(QStringLiteral("Tablet"), QStringLiteral("TabletProper"), QStringLiteral("Yer"),
                        QStringLiteral("C:\\%1\\").arg(folder));
        const QString path = home.path() + QLatin1Char('/') + folder + QLatin1Char('/');
        QDir().mkpath(path);
        // Each tablet gets copies of its own, readable and writable by their owner alone (0600),
        // so nothing done on one shows on the other.
        for (const char *name : {"Cari.mdb", "Stok.mdb", "Index.mdb", "Tablet.mdb", "SeriNo.mdb", "Fatura.mdb"})
            db::DatabaseCopy::createFrom(QStringLiteral(VR_BIN_DIR "/") + QString::fromLatin1(name),
                                         path + QString::fromLatin1(name), 0600);
        // yeni=1 makes the line wait for an upload. The Database is a temporary that is gone at
        // the end of the statement, before the window starts on the same file.
        db::Database(path + QStringLiteral("Tablet.mdb"))
            .Execute(QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Tutar, yeni) "
                                    "VALUES (?, 'C1', 'P1', 'Satış', 20, 1)"),
                     {id});
        return startTesvira(QStringLiteral("3"));
    }
    // Every file of the central folder by its bytes: what "nothing written" compares.
    QMap<QString, QString> share() const { return filesUnder(centralFolder()); }
    // Gives 1 when the line is there and marked as sent. A missing line counts 0 just as a waiting
    // one does, so 0 says only that nothing was marked.
    static int sent(const QString &journal, const QString &id)
    {
        return valueOf(journal, QStringLiteral("Select Count(*) From Datam Where DigerId=? And yeni=0"), {id}).toInt();
    }
    QString sharedJournal() const { return centralFolder() + QStringLiteral("/Tablet.mdb"); }
};

// The second tablet is refused at the start, the number named, with nothing written on the share or marked on the
// tablet, and its buttons as before the press. Once the administrator has given it the number, it transfers, and
// the first one is refused in turn.
TEST_F(TerminalNumberWindowTest, ASecondTabletUnderANumberIsRefusedUntilTheAdministratorGivesItTheNumber)
{
    company(true).addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"));
    const QString first = home.path() + QStringLiteral("/TabletData/Tablet.mdb");
    const QString second = home.path() + QStringLiteral("/TabletData2/Tablet.mdb");
    {
        // The block destroys the first window before the data folder setting moves on to the
        // second tablet.
        auto form = tabletWith(QStringLiteral("TabletData"), QStringLiteral("3000000001"));
        form->Command1->click();
        // This first upload ties number 3 to the first tablet. Without it the refusal below would
        // have no cause, hence the assert.
        ASSERT_EQ(sent(first, QStringLiteral("3000000001")), 1);
    }

    auto form = tabletWith(QStringLiteral("TabletData2"), QStringLiteral("3000000002"));
    // Taken after the start, which may itself place files in the central folder, so that only the
    // effect of the press is compared.
    const auto before = share();
    messages.answer(ui::vbOK);
    form->Command1->click();
    EXPECT_EQ(messages.prompts(),
              QStringList{QStringLiteral("3 Numaralı Terminal Başka Bir Tablete Kayıtlı (Tabletler.mdb), Aktarım "
                                         "Yapılmadı.\nBu Tablet "
                                         "Onun Yerine Kurulduysa Yönetici \"Terminal Devral\" İle Numarayı Bu "
                                         "Tablete Alabilir.")});
    EXPECT_EQ(share(), before);
    EXPECT_EQ(sent(second, QStringLiteral("3000000002")), 0);
    EXPECT_TRUE(form->Command1->isEnabled() && form->Command1->isVisible());
    EXPECT_TRUE(form->Command2->isVisible() && form->Command3->isVisible());

    messages.clearShown();
    transfer::AdminPassword::store(kPassword);
    // Two rounds, each using one text answer and one OK: the wrong password ends in a message, the
    // right one in the take-over. That makes the four prompts checked below.
    messages.answerText(QStringLiteral("yanlis1234")).answer(ui::vbOK);
    form->Devral->trigger();
    messages.answerText(kPassword).answer(ui::vbOK);
    form->Devral->trigger();
    EXPECT_EQ(messages.prompts(), QStringList({QStringLiteral("Yönetici Şifresi"), QStringLiteral("Şifre Yanlış"),
                                               QStringLiteral("Yönetici Şifresi"),
                                               QStringLiteral("3 Numaralı Terminal Bu Tablete Geçti")}));
    // The same window and the same waiting line as before: the take-over alone lets the upload
    // through, with no restart.
    form->Command1->click();
    EXPECT_EQ(sent(second, QStringLiteral("3000000002")), 1);
    // Exactly one copy on the shared side, so the refused press did not leave one of its own.
    EXPECT_EQ(valueOf(sharedJournal(), QStringLiteral("Select Count(*) From Datam Where DigerId='3000000002'")).toInt(),
              1);
    // Closed before the setting goes back to the first folder.
    form.reset();

    messages.clearShown();
    // The first tablet's earlier line is already marked as sent, so it takes a new one to show
    // whether this upload got through.
    db::Database(first).Execute(QStringLiteral("INSERT INTO Datam (DigerId, Durum, Tutar, yeni) "
                                               "VALUES ('3000000003', 'Satış', 5, 1)"));
    io::SaveSetting(QStringLiteral("Tablet"), QStringLiteral("TabletProper"), QStringLiteral("Yer"),
                    QStringLiteral("C:\\TabletData\\"));
    form = startTesvira(QStringLiteral("3"));
    messages.answer(ui::vbOK);
    form->Command1->click();
    ASSERT_EQ(messages.prompts().size(), 1);
    // A tablet that lost its number is told so in other words than one that never had it.
    EXPECT_TRUE(messages.prompts().front().startsWith(QStringLiteral("Bu Tablet Başka Bir Tablete Devredilmiş")))
        << messages.prompts().front().toStdString();
    EXPECT_EQ(sent(first, QStringLiteral("3000000003")), 0);
}

// In salesman mode the upload button is refused the same way, after the central folder was found and before
// anything is sent.
TEST_F(TerminalNumberWindowTest, TheSalesmanUploadRefusesASecondTabletUnderTheNumberAlike)
{
    company(true).addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"));
    // Stored before either start, because the start decides from it which upload button the window
    // shows.
    io::SaveSetting(QStringLiteral("Tablet"), QStringLiteral("Aktar"), QStringLiteral("Plasiyer"),
                    QStringLiteral("True"));
    {
        auto form = tabletWith(QStringLiteral("TabletData"), QStringLiteral("3000000001"));
        // Takes the number for the first tablet; the refusal of the second depends on it.
        form->PlasiyerCmd1->click();
    }
    auto form = tabletWith(QStringLiteral("TabletData2"), QStringLiteral("3000000002"));
    const auto before = share();
    messages.answer(ui::vbOK);
    form->PlasiyerCmd1->click();
    ASSERT_EQ(messages.prompts().size(), 1);
    EXPECT_TRUE(messages.prompts().front().startsWith(QStringLiteral("3 Numaralı Terminal Başka Bir Tablete Kayıtlı")));
    EXPECT_EQ(share(), before);
    EXPECT_EQ(sent(home.path() + QStringLiteral("/TabletData2/Tablet.mdb"), QStringLiteral("3000000002")), 0);
    EXPECT_TRUE(form->PlasiyerCmd1->isEnabled() && form->PlasiyerCmd1->isVisible());
}

// A tablet folder put back from a backup made before its last download: refused at the upload (its archive is not
// placed either), until the administrator takes it over, who is told what it no longer holds.
TEST_F(TerminalNumberWindowTest, AFolderPutBackFromABackupIsRefusedAndTheTakeOverSaysWhatItNoLongerHolds)
{
    company(true).addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"));
    const QString folder = home.path() + QStringLiteral("/TabletData");
    {
        auto form = tabletWith(QStringLiteral("TabletData"), QStringLiteral("3000000001"));
        form->Command1->click();
        // The backup is made between the upload and the download, so it has the sent line but not
        // what the download brings.
        copyTree(folder, home.path() + QStringLiteral("/Backup"));
        company().execute(QStringLiteral("Cari.mdb"),
                          QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni, Server) "
                                         "VALUES ('C1', 30, 'M1', 1, 1)"));
        form->Command4->click();
        // The central movement M1 arrives in the tablet's journal as TM1. The assert makes sure
        // there is something the backup lacks.
        ASSERT_EQ(valueOf(folder + QStringLiteral("/Tablet.mdb"),
                          QStringLiteral("Select Count(*) From Datam Where DigerId='TM1'"))
                      .toInt(),
                  1);
    }
    // The whole folder goes first, so that no newer file survives among the restored ones.
    QDir(folder).removeRecursively();
    copyTree(home.path() + QStringLiteral("/Backup"), folder);
    messages.clearShown();
    // One OK for the message about the archive and one for the refused upload.
    messages.answer(ui::vbOK).answer(ui::vbOK);
    auto form = startTesvira(QStringLiteral("3"));
    const auto before = share();
    form->Command1->click();
    ASSERT_EQ(messages.prompts().size(), 2);
    EXPECT_TRUE(messages.prompts().at(0).startsWith(QStringLiteral("Arşiv Merkeze Konmadı")));
    EXPECT_TRUE(messages.prompts().at(1).contains(QStringLiteral("Kopyası Ya Da Eski Bir Yedeği")))
        << messages.prompts().at(1).toStdString();
    EXPECT_EQ(share(), before);

    messages.clearShown();
    transfer::AdminPassword::store(kPassword);
    messages.answerText(kPassword).answer(ui::vbOK);
    form->Devral->trigger();
    // The 1 in the text is the movement M1, given out after the backup. value(1) returns an empty
    // string if the second box did not come, so the comparison fails instead of reading past the
    // end of the list.
    EXPECT_EQ(messages.prompts().value(1),
              QStringLiteral("3 Numaralı Terminal Bu Tablete Geçti\nBu Tablet Bir Yedekten Geri Yüklenmiş: Merkezin "
                             "Ona Yedekten Sonra Verdiği 1 Merkez Cari Hareketi Artık Bu Tablette Yok, Bir Daha "
                             "Gönderilmeyecek."));
    form->Command1->click();
    // The line was already marked in the backup and stays so. That the upload is let through shows
    // in no box coming up, since an unanswered one would fail the test.
    EXPECT_EQ(sent(folder + QStringLiteral("/Tablet.mdb"), QStringLiteral("3000000001")), 1);
}

} // namespace
