/*
 * Drives the program's start-up, Form_Load of Form1, in a prepared home folder and checks what it
 * leaves behind: the result it returns, the messages shown, files on disk, stored settings and the
 * file and query behind the data controls. Each test first lays out its files and settings and
 * queues answers for the message boxes it expects, because Form_Load reads all of that in one go.
 * newForm() stands for a further start within the same test, while form() hands back the current
 * window. The state in shell::program() lives outside the window, so a test that starts repeatedly
 * may have to reset it. The failure cases share one parameterised test, which breaks a single
 * thing, starts the program and examines the last message.
 */
#include "StartupFixture.h"

#include "common/DataRefresh.h"
#include "core/base/YearlyNumbers.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SecretBox.h"
#include "platform/io/SingleInstance.h"
#include "platform/io/WinPath.h"
#include "platform/net/Inet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "shell/ComboBox.h"
#include "shell/CompanyInfoFile.h"
#include "shell/CustomerQuery.h"
#include "shell/DataFolder.h"
#include "shell/Label.h"
#include "shell/ProgramState.h"
#include "shell/StartupError.h"
#include "support/CaseName.h"
#include "window/Form1.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>

using window::Form1;

namespace {

// An unreadable file yields the text <missing>, so a comparison against it fails visibly and
// cannot be mistaken for an empty file. The file is opened without the Text flag, which keeps \r\n
// as it is on disk; expected texts must therefore spell out both characters.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// Gives a comparable snapshot of a folder tree. QDirIterator promises no order, hence the sort,
// and hidden files are asked for so that dot files count as well. Only paths of files are listed:
// a changed content or a new empty folder does not show up.
QStringList filesUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    return found;
}

// Taken from the program instead of being written out here, so the tests check that the all-groups
// query is chosen, not how it is worded.
const QString kAllGroups = shell::CustomerQuery::allGroups();

} // namespace

// A first start in an empty home: every file, setting, caption and binding the start-up is responsible for.
TEST_F(StartupFixture, FirstStartPreparesFolderFilesSettingsAndBindings)
{
    Form1 &window = form();
    // An ASSERT, since everything below reads what a completed load leaves behind and would only
    // add misleading failures after an early stop.
    ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
    EXPECT_TRUE(messages().shown().isEmpty());

    // Must stay in name order, because entryList sorts by name and the two lists are compared
    // position by position.
    QStringList expected = {"Cari.mdb",   "DataStok.mdb", "Fatura.mdb", "Index.mdb",
                            "SeriNo.mdb", "Stok.mdb",     "Tablet.mdb", "Temp.mdb"};
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_EQ(shell::program().DataPath, QStringLiteral("C:\\TabletData\\"));

    // Quotes are plain delimiters in this file and a backslash does not escape them: the fifth
    // line ends in a backslash followed by its closing quote.
    EXPECT_EQ(fileText(programFolder() + "/Firmam.txt"),
              QStringLiteral("\"Velmaris\"\r\n\"Adres\"\r\n\"Tel : 0 (212) 000 00 00\"\r\n\"8\"\r\n"
                             "\"C:\\TabletData\\\"\r\n\"Mali Değeri Yoktur.\"\r\n"));
    EXPECT_EQ(window.CompanyInfo, shell::CompanyInfoFile::defaults());
    EXPECT_EQ(fileText(programFolder() + "/SeriNo.txt").trimmed(), QStringLiteral("#FALSE#"));
    EXPECT_FALSE(window.SerialOnPurchase);

    // The same terminal number appears in two forms: padded to two digits in the window, 03, but
    // stored as 3, which is also how the title shows it.
    EXPECT_EQ(window.TerminalNo, QStringLiteral("03"));
    EXPECT_EQ(setting("Terminal", "Trm", "No"), QStringLiteral("3"));
    EXPECT_EQ(setting("Tablet", "TabletProper", "Yer"), QStringLiteral("C:\\TabletData\\"));
    // The title and the date picker below both expect 14 December 2026, so this test holds only
    // while the program's clock is set to that day.
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral(" Velmaris  3.Tablet Programı        Tarih > 14 Aralık 2026 Pazartesi"));
    EXPECT_TRUE(QFile::exists(home().file("Desktop/VelmarisRerizu3.desktop")));

    EXPECT_EQ(window.BusyState, 555.0f);
    EXPECT_EQ(window.Label1.at(1)->Caption(), QStringLiteral(" Ürün"));
    EXPECT_EQ(window.DTPicker1->Value(), QDate(2026, 12, 14));
    EXPECT_FALSE(shell::program().LayoutFixed);
    EXPECT_FALSE(window.OnLine->isChecked());
    EXPECT_FALSE(window.FtpVar->isChecked());
    EXPECT_TRUE(common::IsFormLoaded(&window));
    EXPECT_EQ(window.QuantityFormat, QStringLiteral("#,##0"));
    EXPECT_EQ(window.HareketGrid->Columns(4).NumberFormat(), QStringLiteral("#,##0"));
    EXPECT_EQ(window.StokGrid->Columns(5).NumberFormat(), QStringLiteral("#,##0"));
    EXPECT_EQ(window.StokGrid->Columns(6).NumberFormat(), QStringLiteral("Standard"));

    QStringList groups;
    for (int i = 0; i < window.GrpCombo->count(); ++i)
        groups << window.GrpCombo->itemText(i);
    EXPECT_EQ(groups, QStringList({" Tüm Guruplar", "Dorvika1"}));

    // What one data control must look like after the load. The flag open is separate from the
    // source because a control can be given its file and even its table without being opened:
    // GunData has the source Datam but no recordset.
    struct Binding
    {
        db::DataControl *control;
        QString file;
        QString source;
        bool open;
    };
    // DatabaseName is compared letter by letter, so these keep the spelling .Mdb that the program
    // uses, although the files listed above end in .mdb. Turning such a name into a path on disk
    // has to bridge the difference in case.
    const QString cari = "C:\\TabletData\\Cari.Mdb", stok = "C:\\TabletData\\Stok.Mdb",
                  index = "C:\\TabletData\\Index.Mdb", tablet = "C:\\TabletData\\Tablet.Mdb",
                  fatura = "C:\\TabletData\\Fatura.Mdb";
    const Binding bindings[] = {
        {window.CariData, cari, kAllGroups, true},
        {window.CariHarData, cari, "CariHareket", true},
        {window.OzelFiyat, cari, "Cari", true},
        {window.VadeData, cari, "", false},
        {window.GurupData, cari, "Select * From Gurup Where Grp=True Order By Gurup Asc", true},
        {window.StokData, stok, "Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC", true},
        {window.StokHarData, stok, "StokHareket", true},
        {window.IndexPrimary, index, "Tarih", true},
        {window.IndexSecondary, index, "Mdbindex", true},
        {window.HareketData, tablet, "Datam", true},
        {window.GunData, tablet, "Datam", false},
        {window.SeriNoData, "C:\\TabletData\\SeriNo.Mdb", "SeriNo", true},
        {window.Fatura, fatura, "Faturalar", true},
        {window.FatHareket, fatura, "FatHareket", true},
        {window.DataMevcut, fatura, "GirenCikan", true},
        {window.DataTmp, "C:\\TabletData\\Temp.mdb", "Select * From Datam Order By Tarih Asc", true},
    };
    for (const Binding &b : bindings) {
        SCOPED_TRACE(b.control->objectName().toStdString());
        EXPECT_EQ(b.control->DatabaseName(), b.file);
        EXPECT_EQ(b.control->RecordSource(), b.source);
        EXPECT_EQ(b.control->hasRecordset(), b.open);
    }
}

TEST_F(StartupFixture, ExistingFilesAreReadAndNeverReplaced)
{
    // A tablet that has worked before: its customer file holds a card, the header file has three lines only, the
    // serial option is on and the product group is already there.
    copyTemplate("Cari.mdb", dataFolder() + "/Cari.mdb");
    // The card leaves HesKullan unset and belongs to an ordinary group, so the all-groups list has
    // to show it; the record count of 1 below depends on that.
    sql(dataFolder() + "/Cari.mdb",
        "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('K1', 'Kalıcı', 'Müşteri')");
    copyTemplate("Stok.mdb", dataFolder() + "/Stok.mdb");
    sql(dataFolder() + "/Stok.mdb", "INSERT INTO Gurup (Gurup) VALUES ('Dorvika1')");
    // The third line has no quotes and the last three lines are absent. The expected result is 12
    // for the third field and empty strings for the rest: missing lines are not filled from the
    // defaults.
    const QString header = QStringLiteral("\"Aydın Ticaret\"\r\n\"Çarşı Cad. 5\"\r\n12\r\n");
    {
        // The inner block closes the file at its end, so the text is written out before the
        // program opens it.
        QFile file(programFolder() + "/Firmam.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(header.toUtf8());
    }
    {
        QFile file(programFolder() + "/SeriNo.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#TRUE#\r\n");
    }

    // The second round starts on what the first one left, which catches a start-up that is
    // harmless once but adds or rewrites something when repeated.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Form1 &window = newForm();
        ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
        EXPECT_EQ(window.CompanyInfo, (shell::CompanyInfo{"Aydın Ticaret", "Çarşı Cad. 5", "12", "", "", ""}));
        EXPECT_TRUE(window.SerialOnPurchase);
        EXPECT_EQ(window.CariData->Recordset()->RecordCount(), 1);
    }
    // Closed before the comparison, so that anything written while closing would be noticed too.
    closeForm();
    EXPECT_EQ(fileText(programFolder() + "/Firmam.txt"), header);
    EXPECT_EQ(sqlValue(dataFolder() + "/Cari.mdb", "SELECT Unvan FROM CariKartlar WHERE CariKod='K1'").toString(),
              QStringLiteral("Kalıcı"));
    // The group was inserted above by hand; a start that added it without looking first would make
    // this 2 or 3.
    EXPECT_EQ(sqlValue(dataFolder() + "/Stok.mdb", "SELECT count(*) FROM Gurup WHERE Gurup='Dorvika1'").toString(),
              QStringLiteral("1"));
    // Two databases were put there by the test, so eight means that the other six were created
    // beside them.
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files).size(), 8);
}

TEST_F(StartupFixture, SecondCopyIsRefusedBeforeTouchingAnything)
{
    // Holds the lock under the program's own name. The object has to live until the end of the
    // test, as the refusal depends on the lock still being held when Form_Load runs.
    io::SingleInstance running(QString::fromLatin1(kExe));
    ASSERT_TRUE(running.tryLock());
    // Taken after tryLock, so that a file made by the test's own lock is not counted as a change
    // made by the refused start.
    const QStringList before = filesUnder(home().path());

    // Refused differs from Failed: a second copy gives up silently, whereas a failure shows a
    // message.
    EXPECT_EQ(form().Form_Load(), Form1::LoadResult::Refused);
    EXPECT_EQ(filesUnder(home().path()), before);
    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_FALSE(common::IsFormLoaded(&form()));
}

TEST_F(StartupFixture, NetworkModeWorksOnTheFirmPrefixedCentralFiles)
{
    saveSetting("Size", "Online", "H");
    saveSetting("Size", "Firma", "02");
    // The shared folder has to exist beforehand. The start-up does not stand in for an absent
    // share; the NetworkShareAbsent case below expects it to fail.
    ASSERT_TRUE(QDir().mkpath(uncRoot() + "/H/KontaroData"));

    Form1 &window = form();
    ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
    // There is no backslash at the end, unlike the local path. File names are appended directly,
    // so the firm number becomes their prefix: \\H\KontaroData\02 followed by Cari.Mdb gives
    // \\H\KontaroData\02Cari.Mdb.
    EXPECT_EQ(shell::program().DataPath, QStringLiteral("\\\\H\\KontaroData\\02"));
    EXPECT_TRUE(window.OnLine->isChecked());
    EXPECT_FALSE(window.FtpVar->isChecked());
    EXPECT_EQ(window.CariData->DatabaseName(), QStringLiteral("\\\\H\\KontaroData\\02Cari.Mdb"));
    EXPECT_EQ(io::toLocalPath(window.CariData->DatabaseName()), uncRoot() + "/H/KontaroData/02Cari.mdb");
    for (const char *name : {"02Cari.mdb", "02Stok.mdb", "02Tablet.mdb", "02DataStok.mdb"})
        EXPECT_TRUE(QFile::exists(uncRoot() + "/H/KontaroData/" + name)) << name;
    // The path without a file name is also a folder of its own, next to the files that carry the
    // same prefix.
    EXPECT_TRUE(QFileInfo(uncRoot() + "/H/KontaroData/02").isDir());
    // Working on the share leaves the stored local path alone, and the local data folder is not
    // even created.
    EXPECT_EQ(setting("Tablet", "TabletProper", "Yer"), QStringLiteral("C:\\TabletData\\"));
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));
}

TEST_F(StartupFixture, FtpModeWinsOverNetworkAndSealsAPlainPassword)
{
    // Both modes are configured at once, so the checks below show which one prevails: the data
    // path is the local one, FtpVar is ticked and OnLine is not.
    saveSetting("Size", "Online", "H");
    saveSetting("Size", "FtpUrl", "ftp.ornek.com");
    saveSetting("Size", "FtpUser", "satis");
    saveSetting("Size", "FtpPass", "gizli");
    saveSetting("Size", QStringLiteral("FtpKlasör"), "/fisler");

    Form1 &window = form();
    ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
    EXPECT_EQ(shell::program().DataPath, QStringLiteral("C:\\TabletData\\"));
    EXPECT_TRUE(window.FtpVar->isChecked());
    EXPECT_FALSE(window.OnLine->isChecked());
    EXPECT_EQ(window.Inet1->URL(), QStringLiteral("ftp.ornek.com"));
    EXPECT_EQ(window.Inet1->UserName(), QStringLiteral("satis"));
    EXPECT_EQ(window.Inet1->Password(), QStringLiteral("gizli"));
    EXPECT_EQ(window.FtpFolder, QStringLiteral("/fisler"));
    // Loading replaces the plain password in the settings with a sealed one, while the window
    // still receives the plain text. A newly made SecretBox must be able to open it, so the
    // sealing may not depend on the object that did it.
    const QString stored = setting(kExe, "Size", "FtpPass");
    EXPECT_TRUE(io::SecretBox::isSealed(stored));
    EXPECT_EQ(io::SecretBox().decrypt(stored), QStringLiteral("gizli"));
    EXPECT_FALSE(QFileInfo::exists(uncRoot() + "/H"));
}

// The stored customer group picks the list; a name with an apostrophe must not break the query.
// A key file that cannot serve costs the FTP password only: one warning, and the program starts.
TEST_F(StartupFixture, ADamagedKeyFileGivesOneWarningAndAnEmptyFtpPassword)
{
    const QString key = io::SecretBox::defaultKeyFile();
    // Each entry puts something unusable in place of the key file. The pipe matters most: opening
    // a FIFO for reading normally waits for a writer, so a start-up that simply opened it would
    // hang here. An ASSERT inside one of these functions leaves only that function, not the test.
    const std::pair<const char *, std::function<void()>> damages[] = {
        {"wrong size",
         [&] {
             QFile file(key);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("short");
         }},
        {"a folder", [&] { QDir().mkpath(key + "/inside"); }},
        {"a dangling link", [&] { QFile::link(key + ".gone", key); }},
        {"a pipe", [&] { ::mkfifo(QFile::encodeName(key).constData(), 0600); }},
    };
    saveSetting("Size", "FtpUrl", "ftp.ornek.com");
    saveSetting("Size", "FtpUser", "satis");
    for (const auto &[what, damage] : damages) {
        SCOPED_TRACE(what);
        // Clears the previous round's damage. remove() takes away a file, a link or a pipe but not
        // a folder, which is why removeRecursively() follows.
        QFile::remove(key);
        QDir(key).removeRecursively();
        // Sealed while the key path is free of damage, so the stored value is a proper one. Only
        // then is the key removed and replaced, which leaves the key as the sole cause of the
        // warning.
        saveSetting("Size", "FtpPass", io::SecretBox().encrypt("gizli"));
        QFile::remove(key);
        damage();
        // Earlier rounds have shown their own warning; without clearing them the count of 1 below
        // would fail from the second round on.
        messages().clearShown();
        messages().answer(ui::vbOK);

        Form1 &window = newForm();
        ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown()[0].icon(), ui::vbExclamation);
        EXPECT_TRUE(messages().shown()[0].prompt.contains(key)) << messages().shown()[0].prompt.toStdString();
        EXPECT_EQ(window.Inet1->Password(), QString());
        // Losing the password does not switch FTP mode off.
        EXPECT_TRUE(window.FtpVar->isChecked());
        closeForm();
        // Puts the shared program state back to its initial values, so the next round begins like
        // a new process.
        shell::program() = shell::ProgramState{};
    }
}

// Customer data in the tablet's own folder is the user's alone, even from read-only templates; on the share, the
// files take what the share gives, as the other terminals must open them.
TEST_F(StartupFixture, LocalDataIsPrivateAndSharedFilesKeepWhatTheShareGives)
{
    // The templates become 0444. A copy that took over this mode would be a database that cannot
    // be written, so the 0600 expected below has to be set explicitly.
    for (const QString &name : shell::DataFolder::files())
        QFile::setPermissions(programFolder() + "/" + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The mask 07777 drops the file type and keeps the permission, set-id and sticky bits, so an
    // unexpected special bit fails the comparison as well. The structure starts zeroed: if stat
    // fails the result is 0, which does not match the private modes expected here.
    auto modeOf = [](const QString &path) {
        struct stat st
        {
        };
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    ASSERT_EQ(form().Form_Load(), Form1::LoadResult::Loaded);
    EXPECT_EQ(modeOf(dataFolder()), 0700u);
    for (const QString &name : shell::DataFolder::files())
        EXPECT_EQ(modeOf(dataFolder() + "/" + name), 0600u) << name.toStdString();

    closeForm();
    saveSetting("Size", "Online", "H");
    saveSetting("Size", "Firma", "02");
    ASSERT_TRUE(QDir().mkpath(uncRoot() + "/H/KontaroData"));
    // The umask can only be read by setting it, so it is put back at once on the next line. With a
    // mask of 022, for example, the shared file must come out as 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_EQ(newForm().Form_Load(), Form1::LoadResult::Loaded);
    EXPECT_EQ(modeOf(uncRoot() + "/H/KontaroData/02Cari.mdb"), 0666u & ~mask);
}

TEST_F(StartupFixture, StoredCustomerGroupSelectsTheList)
{
    copyTemplate("Cari.mdb", dataFolder() + "/Cari.mdb");
    // The doubled apostrophe is SQL's way of writing one, so the first group is Ali'nin. The third
    // card is in the group Toptan, which the all-groups list leaves out; the first two cases below
    // therefore expect only two titles.
    sql(dataFolder() + "/Cari.mdb",
        "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('A1', 'Ali Bakkal', 'Ali''nin'), "
        "('B1', 'Berk Market', 'Müşteri'), ('T1', 'Toptancı', 'Toptan')");
    struct Case
    {
        QString group;
        QString source;
        QStringList titles;
    };
    // An empty setting and the name without a leading space both mean all groups. With the leading
    // space the text is taken as an ordinary group name, so the query looks for exactly that group
    // and finds no cards. For Ali'nin the apostrophe must arrive doubled in the query.
    const Case cases[] = {
        {"", kAllGroups, {"Ali Bakkal", "Berk Market"}},
        {"Tüm Guruplar", kAllGroups, {"Ali Bakkal", "Berk Market"}},
        {"Ali'nin",
         "Select * From CariKartlar Where HesKullan=False And Gurup='Ali''nin' Order By Unvan Asc",
         {"Ali Bakkal"}},
        {"Toptan",
         "Select * From CariKartlar Where HesKullan=False And Gurup='Toptan' Order By Unvan Asc",
         {"Toptancı"}},
        {" Tüm Guruplar",
         "Select * From CariKartlar Where HesKullan=False And Gurup=' Tüm Guruplar' Order By Unvan Asc",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        saveSetting("Size", "CGurup", c.group);
        Form1 &window = newForm();
        ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
        EXPECT_EQ(window.CustomerGroup, c.group);
        EXPECT_EQ(window.CariData->RecordSource(), c.source);
        QStringList titles;
        // The loop does not move to the first row itself, so it relies on the load leaving the
        // recordset there. For the group without cards Eof() has to be true at once, giving an
        // empty list.
        const std::shared_ptr<db::Recordset> rows = window.CariData->Recordset();
        for (; !rows->Eof(); rows->MoveNext())
            titles << rows->value("Unvan").toString();
        EXPECT_EQ(titles, c.titles);
    }
}

// Each failure ends the start-up with one message naming what failed (after the file operation's own report of
// a missing template).
struct FailingStep
{
    const char *name;
    // Receives the fixture as an argument because the cases are built when the tests are
    // registered, before a fixture object exists.
    std::function<void(StartupFixture &)> breakIt;
    // Every one of these parts has to occur in the text of the last box.
    QStringList mustName;
    // Serves twice: as the number of answers queued before the start and as the exact number of
    // boxes expected after it.
    int boxes;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; otherwise
// a failure would show the raw bytes of the struct.
void PrintTo(const FailingStep &step, std::ostream *out)
{
    *out << step.name;
}

// The fixture is not derived from TestWithParam, so the parameter support is added through
// WithParamInterface.
class StartupFailure : public StartupFixture, public ::testing::WithParamInterface<FailingStep>
{
};

TEST_P(StartupFailure, ShowsOneMessageNamingItAndFails)
{
    const FailingStep &c = GetParam();
    // Has to come before the load, which is the moment the broken file or setting is met.
    c.breakIt(*this);
    for (int i = 0; i < c.boxes; ++i)
        messages().answer(ui::vbOK);

    EXPECT_EQ(form().Form_Load(), Form1::LoadResult::Failed);
    // An ASSERT, because last() on the next line must not be called on an empty list.
    ASSERT_EQ(messages().shown().size(), c.boxes);
    const ui::ShownBox &box = messages().shown().last();
    EXPECT_EQ(box.title, QStringLiteral("Dikkat"));
    EXPECT_EQ(box.icon(), ui::vbCritical);
    for (const QString &part : c.mustName)
        EXPECT_TRUE(box.prompt.contains(part)) << box.prompt.toStdString() << " lacks " << part.toStdString();
    // Keeps the message readable when a file's content is quoted; the case with 60000 characters
    // after its first line is the one that puts this to the test.
    EXPECT_LT(box.prompt.size(), 1000);
    EXPECT_FALSE(common::IsFormLoaded(&form()));
}

// The last argument supplies the name suffix of each case. GoogleTest requires these to be unique
// and to consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, StartupFailure,
    ::testing::Values(
        FailingStep{"MissingTable",
                    [](StartupFixture &f) {
                        // The damaged copy goes into the data folder, where existing files are
                        // kept, so the missing table is still missing when it is needed. The
                        // message is expected to pair HareketData with Stok.Mdb, although a
                        // completed start leaves that control on Tablet.Mdb.
                        auto &s = f;
                        s.copyTemplate("Stok.mdb", s.dataFolder() + "/Stok.mdb");
                        StartupFixture::sql(s.dataFolder() + "/Stok.mdb", "DROP TABLE Gurup");
                    },
                    {"HareketData", "Stok.Mdb", "Gurup"},
                    1},
        FailingStep{"MissingField",
                    [](StartupFixture &f) {
                        auto &s = f;
                        s.copyTemplate("Cari.mdb", s.dataFolder() + "/Cari.mdb");
                        // The start-up cannot add back the list's index over the missing column either.
                        StartupFixture::sql(s.dataFolder() + "/Cari.mdb",
                                            "DROP INDEX jx_CariKartlar_Unvan; "
                                            "ALTER TABLE CariKartlar DROP COLUMN HesKullan");
                    },
                    {"CariData", "Cari.Mdb", "HesKullan"},
                    1},
        FailingStep{"MissingTemplate",
                    [](StartupFixture &f) { QFile::remove(f.programFolder() + "/Fatura.mdb"); },
                    {"şablonu", "Fatura.mdb"},
                    1},
        FailingStep{"NetworkShareAbsent",
                    [](StartupFixture &f) {
                        // The same settings as a working network start, but the shared folder is
                        // not created. The program must stop here and not fall back to local data.
                        auto &s = f;
                        s.saveSetting("Size", "Online", "H");
                        s.saveSetting("Size", "Firma", "01");
                    },
                    {"Veri klasörü", "\\\\H\\KontaroData\\01"},
                    1},
        // Not another running copy: the lock file cannot be opened, which must not end the program silently.
        FailingStep{"LockFileIsAFolder",
                    [](StartupFixture &) {
                        QDir().mkpath(io::SingleInstance::runtimeFolder() + "/VelmarisRerizu3.lock");
                    },
                    {"kilidi", "VelmarisRerizu3.lock"},
                    1},
        // A firm number is a part of the path on the share; one with separators would lead out of it.
        FailingStep{"FirmNumberLeavingTheShare",
                    [](StartupFixture &f) {
                        // The share exists, so the firm number is the only thing left that can
                        // stop the start.
                        QDir().mkpath(f.uncRoot() + "/H/KontaroData");
                        f.saveSetting("Size", "Online", "H");
                        f.saveSetting("Size", "Firma", "..\\..\\x");
                    },
                    {"Firma", "..\\..\\x"},
                    1},
        // The message quotes the first line of the file, whatever the length of the rest.
        FailingStep{"SerialFileHoldingText",
                    [](StartupFixture &f) {
                        QFile file(f.programFolder() + "/SeriNo.txt");
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        file.write("evet\r\n" + QByteArray(60000, 'x'));
                    },
                    {"SeriNo.txt", "\"evet\""},
                    1},
        // A text file far larger than such a file ever is: refused by its name, none of it read.
        FailingStep{"SerialFileLargerThanTheProgramsRead",
                    [](StartupFixture &f) {
                        QFile file(f.programFolder() + "/SeriNo.txt");
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        // 20 << 20 is 20,971,520 bytes. The first line is a valid one, so only the
                        // size can be the reason for the refusal.
                        file.write("#TRUE#\r\n" + QByteArray(20 << 20, 'x'));
                    },
                    {"SeriNo.txt", "larger than"},
                    1},
        FailingStep{"CompanyFileLargerThanTheProgramsRead",
                    [](StartupFixture &f) {
                        QFile file(f.programFolder() + "/Firmam.txt");
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        file.write("\"Firma\"\r\n" + QByteArray(20 << 20, 'x'));
                    },
                    {"Firmam.txt", "larger than"},
                    1},
        // A FIFO under a text file's name is not waited on: refused by its name.
        FailingStep{"SerialFileAFifo",
                    [](StartupFixture &f) {
                        // The result is checked because without the FIFO there would be no file at
                        // all, which is a normal first start and not a failure.
                        ASSERT_EQ(::mkfifo(QFile::encodeName(f.programFolder() + "/SeriNo.txt").constData(), 0600), 0);
                    },
                    {"SeriNo.txt", "not a regular file"},
                    1}),
    support::CaseNamed());

// The one file no list of the program opens: its missing template changes nothing in the start-up.
TEST_F(StartupFixture, MissingTemplateOfTheUnopenedFileIsPassedOver)
{
    // In contrast to Fatura.mdb in the failure cases, no message appears; the data folder simply
    // ends up with seven files instead of eight.
    QFile::remove(programFolder() + "/DataStok.mdb");
    ASSERT_EQ(form().Form_Load(), Form1::LoadResult::Loaded);
    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::Files, QDir::Name),
              QStringList({"Cari.mdb", "Fatura.mdb", "Index.mdb", "SeriNo.mdb", "Stok.mdb", "Tablet.mdb", "Temp.mdb"}));
}

TEST_F(StartupFixture, UnloadClosesTheBoundRecordsetsOnly)
{
    Form1 &window = form();
    window.Form_Unload(); // nothing open yet: every close is skipped
    ASSERT_EQ(newForm().Form_Load(), Form1::LoadResult::Loaded);
    // Asked for again after newForm(), since the earlier reference belongs to the form that was
    // never loaded.
    Form1 &loaded = form();
    loaded.Form_Unload();
    // VadeData and GunData have no recordset even after a complete load, so for them this shows
    // only that unloading tolerates it. Together with the two controls below that stay open, the
    // list covers the sixteen bindings of the first test.
    for (db::DataControl *closed :
         {loaded.OzelFiyat, loaded.CariData, loaded.CariHarData, loaded.StokData, loaded.StokHarData,
          loaded.IndexPrimary, loaded.IndexSecondary, loaded.HareketData, loaded.GunData, loaded.SeriNoData,
          loaded.Fatura, loaded.FatHareket, loaded.DataMevcut, loaded.VadeData})
        EXPECT_FALSE(closed->hasRecordset()) << closed->objectName().toStdString();
    for (db::DataControl *open : {loaded.GurupData, loaded.DataTmp})
        EXPECT_TRUE(open->hasRecordset()) << open->objectName().toStdString();
    EXPECT_FALSE(common::IsFormLoaded(&loaded));
}

// The counter controls are wired: a draw narrows IndexSecondary to the year through IndexPrimary's handler.
TEST_F(StartupFixture, YearlyNumbersDrawThroughTheBoundCounters)
{
    Form1 &window = form();
    ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
    // The number is the last two digits of the year followed by a running count without padding:
    // 26 and 1 give 261, and the next draw gives 262, so the first draw must have been recorded.
    EXPECT_EQ(window.yearlyNumbers().NextYearlyNumber("2026"), QStringLiteral("261"));
    EXPECT_EQ(window.yearlyNumbers().NextYearlyNumber("2026"), QStringLiteral("262"));
    EXPECT_EQ(window.IndexSecondary->RecordSource(), QStringLiteral("Select * From Mdbindex where Tarih='2026'"));
}

TEST_F(StartupFixture, SavedOptionsReachTheWindow)
{
    // The leading space is part of the caption and has to survive both storing and loading.
    saveSetting("Size", "Label1", " Barkod");
    saveSetting("Size", "mFormat", "#,##0.000");
    saveSetting("Size", "fFormat", "Standard");
    // Stored as text and turned into the flag LayoutFixed, which the first test shows to be false
    // when nothing is saved.
    saveSetting("FrmSize", "Sabit", "True");
    Form1 &window = form();
    ASSERT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
    EXPECT_EQ(window.Label1.at(1)->Caption(), QStringLiteral(" Barkod"));
    EXPECT_TRUE(shell::program().LayoutFixed);
    // One setting feeds several grids: mFormat reaches the two columns checked first, fFormat the
    // two after them. HareketGrid's column 4 had #,##0 on a first start, so the saved value
    // replaces that default.
    EXPECT_EQ(window.FatGrid->Columns(2).NumberFormat(), QStringLiteral("#,##0.000"));
    EXPECT_EQ(window.HareketGrid->Columns(4).NumberFormat(), QStringLiteral("#,##0.000"));
    EXPECT_EQ(window.CariGrid->Columns(3).NumberFormat(), QStringLiteral("Standard"));
    EXPECT_EQ(window.CariDBGrid->Columns(4).NumberFormat(), QStringLiteral("Standard"));
}
