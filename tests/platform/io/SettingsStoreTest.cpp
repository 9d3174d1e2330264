#include "platform/io/SettingsStore.h"

#include "support/HostileNeighbours.h"
#include "support/SelfProcess.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class SettingsStoreTest : public ::testing::Test
{
protected:
    TempHome home;
    QString folder() const { return home.file("config/VelmarisSettings"); }
};

TEST_F(SettingsStoreTest, NamesMatchWithoutRegardToCaseAndValuesKeepTheirs)
{
    io::SaveSetting("Velmaris Tablet", "Size", "DökNo", "000041");
    io::SaveSetting("VelmarisRerizu1", "Size", "FtpUser", "Ali Veli");
    EXPECT_EQ(io::GetSetting("velmaris tablet", "SIZE", "DÖKNO", "000000"), "000041");
    EXPECT_EQ(io::GetSetting("VELMARISRERIZU1", "size", "ftpuser"), "Ali Veli");
    EXPECT_EQ(io::GetSetting("Velmaris Tablet", "Size", "Yok", "000000"), "000000");
    EXPECT_EQ(io::GetSetting("Velmaris Tablet", "Yok", "DökNo"), "");
    EXPECT_EQ(io::GetSetting("Başka", "Size", "DökNo", "x"), "x");

    // Writing under another case changes the one value; the first spelling is kept.
    io::SaveSetting("VELMARIS TABLET", "size", "döknO", "000042");
    const auto all = io::GetAllSettings("Velmaris Tablet", "Size");
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].first, "DökNo");
    EXPECT_EQ(all[0].second, "000042");
    EXPECT_EQ(QDir(folder()).entryList({"*.ini"}), QStringList({"Velmaris Tablet.ini", "VelmarisRerizu1.ini"}));
    // Hashed and sealed passwords live in these files: the owner's only.
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(folder() + "/Velmaris Tablet.ini").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Every start saves some values it has just read: the same value again leaves the file (and its synced rewrite)
// alone, while any real change is written.
TEST_F(SettingsStoreTest, SavingWhatTheFileHoldsLeavesTheFileAlone)
{
    const QString file = folder() + "/Terminal.ini";
    const auto inode = [&file] {
        struct stat st
        {
        };
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    io::SaveSetting("Terminal", "Trm", "No", "3");
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));

    io::SettingsStore other(folder()); // reads the file afresh
    other.setValue("terminal", "TRM", "no", "3");
    io::SaveSetting("Terminal", "Trm", "No", "3");
    other.removeKey("Terminal", "Trm", "Yok");
    other.removeSection("Terminal", "Yok");
    EXPECT_EQ(inode(), first) << "nothing changed, nothing written";
    EXPECT_FALSE(QFile::exists(file + ".lock"));

    other.setValue("Terminal", "Trm", "No", "4");
    EXPECT_NE(inode(), first);
    EXPECT_EQ(io::GetSetting("Terminal", "Trm", "No"), "4");
    other.removeKey("Terminal", "Trm", "No");
    EXPECT_EQ(io::GetSetting("Terminal", "Trm", "No", "yok"), "yok");
}

TEST_F(SettingsStoreTest, AnyTextRoundTripsThroughTheFile)
{
    const QString texts[] = {
        "",
        " iki  boşluk ",
        "a=b=c",
        "[Size]",
        ";yorum",
        "#yorum",
        "C:\\TabletData\\",
        "satır1\nsatır2",
        "son\r\n",
        "ĞÜŞİÖÇ ğüşıöç €",
        "\\n değil",
        QString(QChar(u'\0')) + "x",
        "\\",
    };
    io::SettingsStore writer(folder());
    for (const QString &text : texts) {
        writer.setValue("Uyg", "Bölüm", "k" + text, text);
        writer.setValue("Uyg", text, "anahtar", text);
    }
    io::SettingsStore reader(folder()); // nothing in memory: everything comes from the file
    for (const QString &text : texts) {
        EXPECT_EQ(reader.value("Uyg", "Bölüm", "k" + text, "<yok>"), text) << text.toStdString();
        EXPECT_EQ(reader.value("Uyg", text, "anahtar", "<yok>"), text) << text.toStdString();
    }
    EXPECT_EQ(reader.values("Uyg", "Bölüm").size(), std::size(texts));
}

TEST_F(SettingsStoreTest, TwoStoresSeeEachOthersWrites)
{
    io::SettingsStore a(folder());
    io::SettingsStore b(folder());
    a.setValue("Velmaris Tablet", "Size", "DökNo", "000041");
    EXPECT_EQ(b.value("Velmaris Tablet", "Size", "DökNo"), "000041");
    // Same size, written within the same instant: still seen.
    a.setValue("Velmaris Tablet", "Size", "DökNo", "000042");
    EXPECT_EQ(b.value("Velmaris Tablet", "Size", "DökNo"), "000042");
    b.setValue("Velmaris Tablet", "Size", "Başka", "1");
    a.setValue("Velmaris Tablet", "Size", "DökNo", "000000");
    EXPECT_EQ(b.value("Velmaris Tablet", "Size", "Başka"), "1");
    EXPECT_EQ(b.value("Velmaris Tablet", "Size", "DökNo"), "000000");
    b.removeKey("Velmaris Tablet", "size", "DÖKNO");
    EXPECT_EQ(a.value("Velmaris Tablet", "Size", "DökNo", "yok"), "yok");
    b.removeSection("Velmaris Tablet", "SIZE");
    EXPECT_TRUE(a.values("Velmaris Tablet", "Size").isEmpty());
    // A file replaced behind the store's back (a restored backup) is read again.
    QFile::remove(a.fileFor("Velmaris Tablet"));
    EXPECT_EQ(a.value("Velmaris Tablet", "Size", "Başka", "yok"), "yok");
}

TEST_F(SettingsStoreTest, DeleteAndListKeepWritingOrder)
{
    io::SaveSetting("App", "Font", "FontName", "DejaVu Sans");
    io::SaveSetting("App", "Font", "FontSize", "12");
    io::SaveSetting("App", "Font", "Bold", "True");
    io::DeleteSetting("App", "Font", "fontsize");
    const auto all = io::GetAllSettings("App", "font");
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], std::make_pair(QString("FontName"), QString("DejaVu Sans")));
    EXPECT_EQ(all[1], std::make_pair(QString("Bold"), QString("True")));
    io::DeleteSetting("App", "FONT");
    EXPECT_TRUE(io::GetAllSettings("App", "Font").isEmpty());
    io::DeleteSetting("App", "Yok", "Yok"); // nothing there: no harm
}

TEST_F(SettingsStoreTest, ApplicationNamesCannotLeaveTheFolder)
{
    io::SettingsStore store(folder());
    const QString names[] = {"../x", "..", ".", "/etc/passwd", "a\\..\\b", ".key", "a/b", "a%2Fb"};
    QStringList files;
    for (const QString &name : names) {
        store.setValue(name, "S", "k", name);
        const QFileInfo file(store.fileFor(name));
        EXPECT_EQ(file.absolutePath(), folder()) << name.toStdString();
        EXPECT_FALSE(file.fileName().startsWith('.')) << name.toStdString();
        files << file.fileName();
    }
    files.removeDuplicates();
    EXPECT_EQ(files.size(), std::size(names)); // distinct names never share a file
    for (const QString &name : names)
        EXPECT_EQ(store.value(name, "S", "k"), name);
    EXPECT_THROW(store.value("", "S", "k"), io::SettingsError);
}

TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenIsAnError)
{
    // Something in the way of the folder, and a folder in the way of the file; both refuse even a root user.
    QFile blocker(home.file("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    io::SettingsStore blockedFolder(home.file("blocked/VelmarisSettings"));
    EXPECT_THROW(blockedFolder.setValue("App", "S", "k", "v"), io::SettingsError);

    io::SettingsStore store(folder());
    QDir().mkpath(folder() + "/App.ini");
    EXPECT_THROW(store.setValue("App", "S", "k", "v"), io::SettingsError);
    EXPECT_THROW(store.value("App", "S", "k"), io::SettingsError);
}

// A FIFO, a link or a folder under an application's file is not read (a FIFO would hold every read for ever): each
// read and write says so at once, naming the file, and the file a link leads to is neither read nor written.
TEST_F(SettingsStoreTest, WhatIsNoRegularFileIsAnErrorAtOnce)
{
    io::SettingsStore store(folder());
    QDir().mkpath(folder());
    for (const support::Stranger &stranger : support::kStrangers) {
        SCOPED_TRACE(stranger.name);
        const QString file = folder() + u'/' + QLatin1String(stranger.name) + QStringLiteral(".ini");
        support::plantStranger(stranger, file);
        const QByteArray elsewhere = support::stateOf(support::linkTarget(file));
        QElapsedTimer took;
        took.start();
        try {
            store.value(QLatin1String(stranger.name), "S", "k");
            ADD_FAILURE() << "read";
        } catch (const io::SettingsError &error) {
            EXPECT_TRUE(QString::fromStdString(error.what()).contains(file)) << error.what();
        }
        EXPECT_THROW(store.setValue(QLatin1String(stranger.name), "S", "k", "v"), io::SettingsError);
        EXPECT_LT(took.elapsed(), 2000);
        EXPECT_EQ(support::stateOf(support::linkTarget(file)), elsewhere);
    }
}

TEST_F(SettingsStoreTest, ConcurrentWritersFromTwoProcessesLoseNothing)
{
    const std::vector<std::pair<QString, QString>> common = {{"VELMARIS_SETTINGS_WRITER_FOLDER", folder()}};
    auto first = startSelf("SettingsWriterChild.Run", {common[0], {"VELMARIS_SETTINGS_WRITER", "a"}});
    auto second = startSelf("SettingsWriterChild.Run", {common[0], {"VELMARIS_SETTINGS_WRITER", "b"}});
    ASSERT_TRUE(first->waitForFinished(60000));
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(second->exitCode(), 0);
    io::SettingsStore store(folder());
    const auto all = store.values("Ortak", "Size");
    EXPECT_EQ(all.size(), 2 * 40);
}

// The writer half of the test above: adds its own 40 keys, one save at a time, to a file another process writes.
TEST(SettingsWriterChild, Run)
{
    const QString who = qEnvironmentVariable("VELMARIS_SETTINGS_WRITER");
    if (who.isEmpty())
        GTEST_SKIP() << "runs only as a child of ConcurrentWritersFromTwoProcessesLoseNothing";
    io::SettingsStore store(qEnvironmentVariable("VELMARIS_SETTINGS_WRITER_FOLDER"));
    for (int i = 0; i < 40; ++i)
        store.setValue("Ortak", "Size", who + QString::number(i), QString::number(i));
}

} // namespace
