/*
 * Checks the ZIP archive of the data folder, written on exit, from the backup frame or by running
 * DataBackup directly. The fixture fixes the program clock before a window starts, so the
 * archive's path is known in advance. The tests then read the archive's entries; a database among
 * them is copied to a scratch folder and queried with SQL. Answers to message boxes are queued
 * before the action that shows them, and the failure test looks at the prompts and at the state
 * the window is left in.
 */
#include "ActivatedFixture.h"

#include "platform/io/Clock.h"
#include "shell/DataBackup.h"
#include "shell/Label.h"
#include "shell/LongPressExit.h"
#include "shell/ProgramState.h"
#include "shell/ShutDown.h"
#include "support/HostileNeighbours.h"
#include "support/ZipEntries.h"
#include "window/Form1.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <map>

using window::Form1;

namespace {

// A std::map is walked in key order, so the names come out sorted whatever their order in the
// archive. Expected lists must be written in that order, such as "02Tablet.Mdb" before
// "Tablet.mdb".
QStringList namesOf(const std::map<QString, QByteArray> &entries)
{
    QStringList names;
    for (const auto &[name, bytes] : entries)
        names << name;
    return names;
}

class Backups : public ActivatedFixture
{
protected:
    // Runs before any test body calls start(). The date gives the folder 20240824 and the time
    // 14:35:10 the prefix 1435 in archive().
    Backups() { io::Clock::setFixed(QDateTime(QDate(2024, 8, 24), QTime(14, 35, 10))); }

    QString archive() { return home().file(QStringLiteral("TabletYedek/20240824/1435Data.ZIP")); }
    QString cari() const { return dataFolder() + QStringLiteral("/Cari.mdb"); }

    // The code goes into the SQL text unescaped, so it must hold no quote. One arg() call fills
    // both places: C1 gets the title "Müşteri C1".
    void addCustomer(const QString &code)
    {
        sql(cari(), QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('%1', 'Müşteri %1')").arg(code));
    }

    // The rows of a query on a database that the archive holds.
    QVariant valueInArchive(const QString &entry, const QString &query)
    {
        // A missing entry is recorded as a failure and gives an invalid QVariant, so the calling
        // test runs on.
        const auto entries = zipEntries(archive());
        const auto found = entries.find(entry);
        if (found == entries.end()) {
            ADD_FAILURE() << "no entry " << entry.toStdString();
            return {};
        }
        // The query needs a database file, so the bytes are written out under the entry's name.
        // WriteOnly truncates, so a second call for the same entry replaces the earlier copy.
        const QString copy = m_scratch.filePath(entry);
        QFile out(copy);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(found->second);
        // Closed before the query, so that no bytes are still in QFile's buffer when the database
        // is read.
        out.close();
        return sqlValue(copy, query);
    }

    // A folder of its own, so that extracted copies do not mix with the data files being backed
    // up.
    QTemporaryDir m_scratch;
};

TEST_F(Backups, ExitWritesTheDaysArchiveWithEveryDataFileOnceAndConsistent)
{
    Form1 &window = start();
    addCustomer(QStringLiteral("C1"));
    // Taken from the live database before closing, C1 included; the archived copy must give the
    // same count.
    const QVariant customers = sqlValue(cari(), QStringLiteral("SELECT count(*) FROM CariKartlar"));
    // Names matched without regard to case; a ".mdb" that is no database goes in as it is; other files stay out.
    QFile::copy(cari(), dataFolder() + QStringLiteral("/Eski.MDB"));
    for (const auto &[name, text] : {std::pair{"Ayar.DAT", "ayar"}, {"Bozuk.mdb", "no database"}, {"Not.txt", "x"}}) {
        // The destructor flushes and closes the file at the end of each pass, so the content is on
        // disk before the backup reads it.
        QFile file(dataFolder() + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Closing runs the backup. No answer is queued, because a successful exit shows no message.
    window.close();

    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_EQ(window.Label16->text(), QStringLiteral("Yedekleniyor."));
    EXPECT_FALSE(window.Frame5->isHidden());
    EXPECT_EQ(setting(kExe, QStringLiteral("FrmSize"), QStringLiteral("Sabit")), QStringLiteral("False"));
    const auto entries = zipEntries(archive());
    // QDir matches name filters without regard to case by default, so this list holds Eski.MDB and
    // Ayar.DAT too, but not Not.txt.
    QStringList expected =
        QDir(dataFolder()).entryList({QStringLiteral("*.mdb"), QStringLiteral("*.dat")}, QDir::Files);
    // Equal sizes and a hit for each expected name together make the two sets the same, which also
    // rules out Not.txt.
    EXPECT_EQ(namesOf(entries).size(), expected.size());
    for (const QString &name : expected)
        EXPECT_EQ(entries.count(name), 1u) << name.toStdString();
    EXPECT_EQ(entries.at(QStringLiteral("Bozuk.mdb")), QByteArray("no database"));
    EXPECT_EQ(entries.at(QStringLiteral("Ayar.DAT")), QByteArray("ayar"));
    EXPECT_EQ(valueInArchive(QStringLiteral("Cari.mdb"), QStringLiteral("SELECT count(*) FROM CariKartlar")),
              customers);
    EXPECT_EQ(valueInArchive(QStringLiteral("Cari.mdb"),
                             QStringLiteral("SELECT Unvan FROM CariKartlar WHERE CariKod = 'C1'")),
              QVariant(QStringLiteral("Müşteri C1")));
}

TEST_F(Backups, ExitWhileTheExitButtonIsHeldKeepsTheLayoutFixed)
{
    Form1 &window = start();
    // Pressed and not released, so the window closes in the middle of a hold. The exit then stores
    // True, where a plain exit stores False, and Timer1 must not be left running.
    window.longPress().Command3_MouseDown();
    window.close();
    EXPECT_EQ(setting(kExe, QStringLiteral("FrmSize"), QStringLiteral("Sabit")), QStringLiteral("True"));
    EXPECT_FALSE(window.Timer1->isActive());
}

TEST_F(Backups, TwoBackupsInOneMinuteLeaveOneArchiveWithTheLaterData)
{
    Form1 &window = start();
    window.Yedek->trigger();
    EXPECT_FALSE(window.Frame1->isHidden());
    EXPECT_TRUE(window.Drive1->currentText().startsWith(QStringLiteral("c: [")));
    // Opening the frame also stores the drive it has selected.
    EXPECT_EQ(setting(kExe, QStringLiteral("Yedek"), QStringLiteral("Yedek")), window.Drive1->currentText());

    // One answer for each of the two backups below, used up by their "Yedeklendi." boxes.
    messages().answer(ui::vbOK).answer(ui::vbOK);
    addCustomer(QStringLiteral("C1"));
    // Index 1 starts the backup; index 0 only closes the frame.
    window.shutDown().Command10_Click(1);
    EXPECT_TRUE(window.Frame1->isHidden());
    EXPECT_TRUE(window.isEnabled());
    // 14:35:10 plus 30 seconds is 14:35:40, still the same minute, so the second backup gets the
    // same name, 1435Data.ZIP.
    io::Clock::advanceMs(30'000);
    addCustomer(QStringLiteral("C2"));
    window.Yedek->trigger();
    window.shutDown().Command10_Click(1);

    EXPECT_EQ(messages().prompts(), QStringList({"Yedeklendi.", "Yedeklendi."}));
    // Hidden files are listed too, so a leftover dot file beside the archive would fail the
    // comparison.
    EXPECT_EQ(QDir(home().file(QStringLiteral("TabletYedek/20240824"))).entryList(QDir::Files | QDir::Hidden),
              QStringList({"1435Data.ZIP"}));
    // C2 was added after the first backup, so a count of 2 can come only from the second one.
    EXPECT_EQ(valueInArchive(QStringLiteral("Cari.mdb"),
                             QStringLiteral("SELECT count(*) FROM CariKartlar WHERE CariKod IN ('C1', 'C2')"))
                  .toInt(),
              2);
}

TEST_F(Backups, KapatHidesTheFrameAndWritesNothing)
{
    Form1 &window = start();
    window.Yedek->trigger();
    window.Command10.at(0)->click();
    EXPECT_TRUE(window.Frame1->isHidden());
    // Opening the frame does not create the backup folder either.
    EXPECT_FALSE(QFile::exists(home().file(QStringLiteral("TabletYedek"))));
}

// A drive that is gone, or a file where the backup folder belongs: the reason is shown and nothing else happens —
// the window closes all the same, or comes back enabled without "Yedeklendi.".
TEST_F(Backups, FailuresShowTheirReasonAndTheProgramGoesOn)
{
    Form1 &window = start();
    // The stored drive is not there, so opening the frame selects the c: entry and stores that
    // instead.
    saveSetting(QStringLiteral("Yedek"), QStringLiteral("Yedek"), QStringLiteral("q: [/media/gone]"));
    window.Yedek->trigger();
    EXPECT_TRUE(window.Drive1->currentText().startsWith(QStringLiteral("c: [")));
    EXPECT_EQ(setting(kExe, QStringLiteral("Yedek"), QStringLiteral("Yedek")), window.Drive1->currentText());

    // The drive picked has been unplugged meanwhile.
    window.Drive1->addItem(QStringLiteral("q: [/media/gone]"));
    // The entry just added is the last one, at count minus one.
    window.Drive1->setCurrentIndex(window.Drive1->count() - 1);
    messages().answer(ui::vbOK);
    window.shutDown().Command10_Click(1);
    // An ASSERT, because at(0) below needs a list that is not empty.
    ASSERT_EQ(messages().prompts().size(), 1);
    EXPECT_TRUE(messages().prompts().at(0).contains(QStringLiteral("q:")));
    EXPECT_TRUE(window.isEnabled());

    QFile blocker(home().file(QStringLiteral("TabletYedek")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Drops the prompt about the drive, so that the size check after closing counts only the new
    // one.
    messages().clearShown();
    messages().answer(ui::vbOK);
    window.close();
    ASSERT_EQ(messages().prompts().size(), 1);
    EXPECT_TRUE(messages().prompts().at(0).contains(QStringLiteral("TabletYedek")));
    EXPECT_TRUE(window.isUnloaded());
}

TEST_F(Backups, NetworkModeAddsTheCentralJournalUnderItsOwnName)
{
    // The network path \\srv\KontaroData\02 leads to srv/KontaroData under this root, and its last
    // part, 02, is the prefix of the journal's name, 02Tablet.Mdb.
    const QString central = uncRoot() + QStringLiteral("/srv/KontaroData");
    QDir().mkpath(central);
    copyTemplate(QStringLiteral("Tablet.mdb"), central + QStringLiteral("/02Tablet.Mdb"));
    // No window is started in this test, so it makes the data folder itself.
    QDir().mkpath(dataFolder());
    copyTemplate(QStringLiteral("Tablet.mdb"), dataFolder() + QStringLiteral("/Tablet.mdb"));

    shell::DataBackup(QStringLiteral("C:"), QStringLiteral("\\\\srv\\KontaroData\\02")).run(io::Clock::now());

    EXPECT_EQ(namesOf(zipEntries(archive())), QStringList({"02Tablet.Mdb", "Tablet.mdb"}));
    // The constructor already throws for a drive that is not there; run() is not called.
    EXPECT_THROW(shell::DataBackup(QStringLiteral("q:"), QStringLiteral("C:\\TabletData\\")), shell::BackupError);
}

// What stands under a data file's name without being a regular file (a FIFO, a link, a folder; in network mode under
// the central journal's name too) is left out of the archive, neither waited on nor read where a link leads; the
// rest goes in.
TEST_F(Backups, WhatIsNoRegularFileUnderADataFilesNameIsLeftOut)
{
    const QString central = uncRoot() + QStringLiteral("/srv/KontaroData");
    QDir().mkpath(central);
    QDir().mkpath(dataFolder());
    // The one regular file, and so the only entry expected in each pass.
    copyTemplate(QStringLiteral("Tablet.mdb"), dataFolder() + QStringLiteral("/Tablet.mdb"));
    const QString journal = central + QStringLiteral("/02Tablet.Mdb");
    for (const support::Stranger &stranger : support::kStrangers) {
        SCOPED_TRACE(stranger.name);
        // The last pass may have left a folder, another kind of file or a link with its target,
        // hence three removals before the next stranger is planted.
        QDir(journal).removeRecursively();
        QFile::remove(journal);
        QFile::remove(support::linkTarget(journal));
        support::plantStranger(stranger, journal);
        const QString name = QString::fromLatin1(stranger.name);
        // Named after their kind, these do not collide and pile up from pass to pass.
        support::plantStranger(stranger, dataFolder() + u'/' + name + QStringLiteral(".Dat"));
        support::plantStranger(stranger, dataFolder() + u'/' + name + QStringLiteral(".mdb"));

        // Measures real time, as the program clock is fixed. Opening a FIFO for reading can block
        // until a writer comes, so a run that waits on one for long fails the limit below.
        QElapsedTimer took;
        took.start();
        shell::DataBackup(QStringLiteral("C:"), QStringLiteral("\\\\srv\\KontaroData\\02")).run(io::Clock::now());
        EXPECT_LT(took.elapsed(), 10000);
        EXPECT_EQ(namesOf(zipEntries(archive())), QStringList({"Tablet.mdb"}));
    }
}

} // namespace
