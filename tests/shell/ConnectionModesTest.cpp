/*
 * Drives the main window's receipt upload, its network-share switch and its FTP set-up, and checks
 * what each leaves behind in files, stored settings and window state. Uploads run against a test
 * server whose root lies in the temporary home, so a test can look at the local and the uploaded
 * copy directly. Dialog answers are queued before the action that asks for them, and the boxes
 * shown are counted afterwards. Stored settings are read back beside the window's own state, since
 * a refused or failed set-up must leave neither of them switched on.
 */
#include "shell/ConnectionModes.h"

#include "ActivatedFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/io/SecretBox.h"
#include "platform/net/Inet.h"
#include "shell/DataFolder.h"
#include "shell/ProgramState.h"
#include "support/TestFtpServer.h"
#include "window/Form1.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>

using window::Form1;

namespace {

// A file that cannot be opened reads as empty, so a missing upload can be compared with an empty
// QByteArray without a separate check.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ConnectionModesTest : public ActivatedFixture
{
public:
    QString ftpRoot() const { return const_cast<ConnectionModesTest *>(this)->home().file("ftp"); }

    // A receipt file as the receipt export leaves it: "C:\" + name.
    QString writeReceipt(const QString &name)
    {
        // The temporary home takes the place of the drive root: the upload is given the bare name
        // and has to find the file here.
        const QString path = home().file(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("S001;2;10,50;21,00\r\n");
        return path;
    }
};

// Each row uploads one receipt through the routine the receipt export calls, on a real server on the loopback.
TEST_F(ConnectionModesTest, UploadDeletesOnlyWhatTheServerStored)
{
    TestFtpServer server(ftpRoot(),
                         {{"kasa", "doğru", TestFtpServer::kReadWrite}, {"okur", "okur", TestFtpServer::kReadOnly}});
    // The login folder is the server's root, while the set folder "/receipts" is looked for below
    // inetpub. Creating it here leaves "/yok" as the one folder in the table that is missing.
    QDir().mkpath(ftpRoot() + "/inetpub/receipts");
    // Started and then stopped, so that its address is well formed but nothing answers there.
    TestFtpServer stopped(home().file("ftp-down"), {{"kasa", "doğru", TestFtpServer::kReadWrite}});
    stopped.stop();

    struct Case
    {
        const char *name;
        QString url;
        QString user;
        QString password;
        QString folder;
        QString file;
        bool stored;
        bool message;
    };
    // Apart from the first row, each row spoils one condition of a good upload. An empty server
    // address is the quiet case: the file stays and no message comes, whereas the other failures
    // each show one.
    const Case cases[] = {
        {"stored", server.address(), "kasa", "doğru", "/receipts", "03_1.csv", true, false},
        {"read-only user", server.address(), "okur", "okur", "/receipts", "03_2.csv", false, true},
        {"missing folder", server.address(), "kasa", "doğru", "/yok", "03_3.csv", false, true},
        {"wrong password", server.address(), "kasa", "yanlış", "/receipts", "03_4.csv", false, true},
        {"server down", stopped.address(), "kasa", "doğru", "/receipts", "03_5.csv", false, true},
        {"no server", "", "kasa", "doğru", "/receipts", "03_6.csv", false, false},
        {"name with a blank", server.address(), "kasa", "doğru", "/receipts", "03 7.csv", false, true},
    };
    Form1 &window = start();
    // Answers at once that there is a connection, so the rows neither wait nor depend on the
    // network of the machine running the test.
    window.connectionModes().setConnectionCheck([] { return true; });
    window.Inet1->setTimeouts(5, 5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages().clearShown();
        window.Inet1->setURL(c.url);
        window.Inet1->setUserName(c.user);
        window.Inet1->setPassword(c.password);
        window.FtpFolder = c.folder;
        const QString local = writeReceipt(c.file);
        bool disabledWhileConnected = false;
        // The lambda holds references to variables of this pass, so it must be disconnected before
        // the pass ends; otherwise the next row's signals would write to a variable that is gone.
        const auto watch = QObject::connect(window.Inet1, &net::Inet::StateChanged, [&](int state) {
            if (state == net::Inet::icConnected)
                disabledWhileConnected = !window.VzgCmd->isEnabled() && window.BusyState == 4;
        });
        // Queued before the upload, which shows its message before it returns.
        if (c.message)
            messages().answer(ui::vbOK);

        window.connectionModes().UploadReceiptFile(c.file);
        QObject::disconnect(watch);

        EXPECT_EQ(QFile::exists(local), !c.stored);
        // For a row that is not stored both sides are empty: the file is missing on the server and
        // readAll turns that into no bytes.
        EXPECT_EQ(readAll(ftpRoot() + "/inetpub/receipts/" + c.file),
                  c.stored ? QByteArray("S001;2;10,50;21,00\r\n") : QByteArray());
        EXPECT_FALSE(QFile::exists(ftpRoot() + "/" + c.file)); // never left in the login folder
        // An ASSERT, because the prompt check below indexes the first message and must not run on
        // an empty list.
        ASSERT_EQ(messages().shown().size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(messages().shown()[0].prompt, "Veri Gitmedi");
        }
        EXPECT_TRUE(window.VzgCmd->isEnabled());
        // Checked for the stored row alone, since a failing row may never reach the connected
        // state that sets the flag.
        if (c.stored) {
            EXPECT_TRUE(disabledWhileConnected);
            EXPECT_EQ(window.BusyState, 12);
        }
    }
}

// Without a connection the upload waits with the no-connection frame shown and the window disabled, then sends.
TEST_F(ConnectionModesTest, UploadWaitsForAConnection)
{
    TestFtpServer server(ftpRoot(), {{"kasa", "k", TestFtpServer::kReadWrite}});
    QDir().mkpath(ftpRoot() + "/inetpub/r");
    Form1 &window = start();
    window.Inet1->setURL(server.address());
    window.Inet1->setUserName("kasa");
    window.Inet1->setPassword("k");
    window.FtpFolder = "/r";
    // Asks 1 to 3 are answered with no and the fourth with yes. The window is looked at during the
    // third ask, when the wait is already under way.
    int asked = 0;
    bool shownMeanwhile = false;
    window.connectionModes().setConnectionCheck([&] {
        if (++asked == 3)
            shownMeanwhile = window.BaglantiFrm->isVisibleTo(&window) && !window.isEnabled();
        return asked > 3;
    });
    const QString local = writeReceipt("03_9.csv");
    window.connectionModes().UploadReceiptFile("03_9.csv");
    EXPECT_TRUE(shownMeanwhile);
    EXPECT_FALSE(window.BaglantiFrm->isVisibleTo(&window));
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_TRUE(QFile::exists(ftpRoot() + "/inetpub/r/03_9.csv"));
}

// A host or firm number that cannot name a folder on the share is refused before anything is rebound.
TEST_F(ConnectionModesTest, NetworkDialogRefusesUnusableHostOrFirm)
{
    // In each pair one answer is unusable and the other is good, so the refusal can be traced to a
    // single value: a slash, a path upwards, three digits or a blank.
    const struct
    {
        const char *host;
        const char *firm;
    } cases[] = {{"a/b", "01"}, {"srv", "../x"}, {"srv", "123"}, {"s rv", "01"}};
    Form1 &window = start();
    // Taken before the dialog runs, to show afterwards that the customer data still points to the
    // same file.
    const QString customers = window.CariData->DatabaseName();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.host);
        messages().clearShown();
        // The answers are used in this order. The two questions count as shown boxes too, so the
        // refusal is the third, at index 2.
        messages().answerText(c.host).answerText(c.firm).answer(ui::vbOK);
        window.OnLine->trigger();
        ASSERT_EQ(messages().shown().size(), 3);
        EXPECT_EQ(messages().shown()[2].prompt, "Ana Makina Ip'si veya Firma Numarası geçersiz.");
        EXPECT_EQ(messages().shown()[2].title, "Dikkat");
        EXPECT_FALSE(window.OnLine->isChecked());
        EXPECT_EQ(setting(kExe, "Size", "Online"), "");
        EXPECT_EQ(shell::program().DataPath, shell::DataFolder::localPath());
        EXPECT_EQ(window.CariData->DatabaseName(), customers);
    }
}

// A central folder whose share is not there: one message naming what failed, and the tablet's own files again.
TEST_F(ConnectionModesTest, UnreachableShareBringsLocalModeBack)
{
    Form1 &window = start();
    // Both answers are well formed and pass the check of the dialog, so the failure comes later,
    // when the share itself is needed.
    messages().answerText("nohost").answerText("05").answer(ui::vbOK);
    window.OnLine->trigger();
    ASSERT_EQ(messages().shown().size(), 3);
    EXPECT_EQ(messages().shown()[2].title, "Dikkat");
    EXPECT_TRUE(messages().shown()[2].prompt.contains("nohost")) << messages().shown()[2].prompt.toStdString();
    EXPECT_FALSE(window.OnLine->isChecked());
    EXPECT_EQ(setting(kExe, "Size", "Online"), "");
    EXPECT_EQ(shell::program().DataPath, shell::DataFolder::localPath());
    EXPECT_EQ(window.HareketData->DatabaseName(), shell::DataFolder::localPath() + "Tablet.Mdb");
    EXPECT_TRUE(window.Command4->isEnabled());
    // As after any switch of mode: 99 until a routine sets 0.
    EXPECT_EQ(window.BusyState, 99);
    // Being bound to a local path again is not enough; the customer table must also open from
    // there.
    EXPECT_NO_THROW(window.CariData->Recordset());
}

// Answers that cannot make a working FTP set-up switch FTP mode off and store no credentials.
TEST_F(ConnectionModesTest, FtpDialogRefusesUnusableAnswers)
{
    // The last answer of each row is the one refused. The number of boxes shown must equal the
    // number of answers, which proves that the dialog stops there, asks nothing more and adds no
    // message.
    const struct
    {
        const char *name;
        QStringList answers;
    } cases[] = {
        {"file url", {"file:///etc"}},
        {"at sign", {"kasa@srv"}},
        {"blank", {"srv x"}},
        {"cancelled user", {"srv", ""}},
        {"empty password", {"srv", "kasa", ""}},
        {"dot-dot folder", {"srv", "kasa", "k", ".."}},
    };
    Form1 &window = start();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages().clearShown();
        for (const QString &answer : c.answers)
            messages().answerText(answer);
        window.FtpVar->trigger();
        EXPECT_EQ(messages().shown().size(), c.answers.size());
        EXPECT_FALSE(window.FtpVar->isChecked());
        EXPECT_TRUE(window.Inet1->URL().isEmpty());
        EXPECT_EQ(setting(kExe, "Size", "FtpUrl"), "");
        EXPECT_EQ(setting(kExe, "Size", "FtpUser"), "");
        EXPECT_EQ(setting(kExe, "Size", "FtpPass"), "");
    }
}

// A full set-up stores the password sealed, asks for it masked, and unticking the item clears the server.
TEST_F(ConnectionModesTest, FtpDialogStoresASealedPasswordAndUntickingClearsTheServer)
{
    Form1 &window = start();
    messages().answerText("ftp://127.0.0.1:2121").answerText("kasa").answerText("Şifre:9").answerText("/rec/eipts");
    window.FtpVar->trigger();
    ASSERT_EQ(messages().shown().size(), 4);
    EXPECT_TRUE(messages().shown()[2].password);
    EXPECT_TRUE(window.FtpVar->isChecked());
    EXPECT_EQ(window.FtpFolder, "/receipts");
    EXPECT_EQ(setting(kExe, "Size", "FtpUrl"), "127.0.0.1:2121");
    EXPECT_EQ(setting(kExe, "Size", "FtpKlasör"), "/receipts");
    const QString sealed = setting(kExe, "Size", "FtpPass");
    EXPECT_TRUE(io::SecretBox::isCurrent(sealed));
    // A SecretBox made here, apart from the window, has to open the stored text, as a later start
    // of the program must.
    EXPECT_EQ(io::SecretBox().decrypt(sealed), "Şifre:9");
    EXPECT_EQ(window.Inet1->Password(), "Şifre:9");

    window.FtpVar->trigger();
    EXPECT_FALSE(window.FtpVar->isChecked());
    EXPECT_EQ(setting(kExe, "Size", "FtpUrl"), "");
    EXPECT_TRUE(window.Inet1->URL().isEmpty());
}

// No folder, or only slashes, is the server's root: FTP mode is on and "/" is stored.
TEST_F(ConnectionModesTest, FtpDialogWithoutAFolderStoresTheRoot)
{
    Form1 &window = start();
    for (const QString &folder : {QString(), QStringLiteral("//")}) {
        SCOPED_TRACE(folder.toStdString());
        messages().answerText("srv").answerText("kasa").answerText("k").answerText(folder);
        window.FtpVar->trigger();
        EXPECT_TRUE(window.FtpVar->isChecked());
        EXPECT_EQ(window.FtpFolder, "/");
        EXPECT_EQ(setting(kExe, "Size", "FtpUrl"), "srv");
        EXPECT_EQ(setting(kExe, "Size", "FtpKlasör"), "/");
        // The item toggles, so without this the second pass would switch FTP mode off instead of
        // asking its questions.
        window.FtpVar->trigger(); // off again
    }
}

// A password sealed by an earlier version opens at the start and is sealed anew in today's form.
TEST_F(ConnectionModesTest, StartSealsAnEarlierPasswordAnew)
{
    // The key file must be in place before the form loads, because the password stored below was
    // sealed with exactly these 32 bytes, 0 to 31. Changing either the key or the sealed text
    // alone makes the password unreadable.
    const QString keyFile = io::SecretBox::defaultKeyFile();
    QDir().mkpath(QFileInfo(keyFile).path());
    QFile key(keyFile);
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    for (int i = 0; i < 32; ++i)
        key.putChar(char(i));
    // Closing writes out the buffered bytes; the form reads the key through a file handle of its
    // own.
    key.close();
    key.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    saveSetting("Size", "FtpUrl", "127.0.0.1:2121");
    saveSetting("Size", "FtpUser", "kasa");
    saveSetting("Size", "FtpPass",
                "enc1:ZGVmZ2hpamtsbW5vcHFycylo+yDnvzFBWKKPJRUNbPvTR/Q9bVKP0E4qL6mz/M+QqOkEA8ABkLJ1w9g=");

    // Form_Load is called without Form_Activate, which in FTP mode would wait for a connection.
    // The new sealing therefore has to happen during the load.
    Form1 &window = newForm();
    ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
    EXPECT_TRUE(window.FtpVar->isChecked());
    EXPECT_EQ(window.Inet1->Password(), "Eski Şifre");
    // Read again after the load, so this is what the form wrote back and not the text saved above.
    const QString stored = setting(kExe, "Size", "FtpPass");
    EXPECT_TRUE(io::SecretBox::isCurrent(stored));
    EXPECT_EQ(io::SecretBox().decrypt(stored), "Eski Şifre");
}
