// The real program, started as a user would start terminal 3: a copy named VelmarisRerizu3 in a folder of its own
// with the templates, headless, in a temporary home.
#include "platform/db/jet/JetFunctions.h"
#include "platform/io/SettingsStore.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>

namespace {

// Upper bound for one waitFor call, so a test that waits twice can take up to 30 seconds before it
// fails.
constexpr int kStartDeadlineMs = 15000;

// The constructor lays out the folder but starts nothing: a test first writes its settings or data
// files, then calls start(), since the program looks at them while it starts.
class RunningProgram : public ::testing::Test
{
protected:
    // The folder has to exist before the copies, because QFile::copy creates no directories.
    RunningProgram()
    {
        QDir().mkpath(programFolder());
        for (const char *name : {"Cari.mdb", "Stok.mdb", "Index.mdb", "Tablet.mdb", "SeriNo.mdb", "Fatura.mdb",
                                 "Temp.mdb", "DataStok.mdb", "DataTemp.Mdb"})
            QFile::copy(QStringLiteral(VR_BIN_DIR "/") + name, programFolder() + "/" + name);
        // A copy, not a link: the program's folder is where the executable really lies.
        QFile::copy(QStringLiteral(VR_BIN_DIR "/VelmarisRerizu1"), executable());
        // setPermissions replaces the whole set of bits; without the owner's execute bit QProcess
        // could not start the copy.
        QFile::setPermissions(executable(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs before the members are destroyed, so running programs are killed while their home still
    // exists. The wait is bounded to 3 seconds for each process.
    ~RunningProgram() override
    {
        for (auto &process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }

    QString programFolder() const { return m_home.file("prog"); }
    // The last character of the name makes this terminal 3; the tests' settings are saved under
    // the same name.
    QString executable() const { return programFolder() + "/VelmarisRerizu3"; }

    // The returned reference outlives later calls: the vector may move its pointers when it grows,
    // but the QProcess objects stay where they are. The second-copy test relies on this.
    QProcess &start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(programFolder());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(executable(), {});
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(process->waitForStarted(5000));
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }

    // Polls until the condition holds, the program ends or the deadline passes.
    static bool waitFor(QProcess &process, const std::function<bool()> &condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kStartDeadlineMs) {
            if (condition())
                return true;
            // The program may have met the condition between the check above and its end, so the
            // condition gets one last look.
            if (process.state() == QProcess::NotRunning)
                return condition();
            // Acts as a 50 ms pause that ends early when the process does, and lets QProcess
            // notice the end without an event loop.
            process.waitForFinished(50);
        }
        return false;
    }

    // Gives the first column of the first row as text, whatever the query selects. A missing file,
    // a failed open or query and an empty result all give an empty string, so a poll comparing
    // with "1" simply goes on.
    static QString count(const QString &file, const char *query)
    {
        if (!QFile::exists(file))
            return {};
        sqlite3 *db = nullptr;
        QString result;
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            // The program may be writing at this moment: the query waits up to 200 ms for the
            // lock, then fails and leaves the result empty for the next poll.
            sqlite3_busy_timeout(db, 200);
            db::registerJetFunctions(db);
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK
                && sqlite3_step(statement) == SQLITE_ROW)
                result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
            // Finalizing comes before closing, since sqlite3_close refuses a connection with open
            // statements; a null statement from a failed prepare is accepted.
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return result;
    }

    // Every file under the home (program folder included) with its size and modification time.
    std::map<QString, std::pair<qint64, qint64>> snapshot() const
    {
        std::map<QString, std::pair<qint64, qint64>> files;
        // Only files are listed, hidden ones too, so a new empty folder would go unnoticed.
        QDirIterator it(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            files[info.filePath()] = {info.size(), info.lastModified().toMSecsSinceEpoch()};
        }
        return files;
    }

    // Opened without QIODevice::Text, so the \r\n line ends stay in the text and can be compared.
    static QString text(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TempHome m_home;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// A count shows a duplicate too: a row written twice gives "2", and the wait for "1" runs out.
const char *const kDorvika = "SELECT count(*) FROM Gurup WHERE Gurup='Dorvika1'";
const char *const kWalkIn = "SELECT count(*) FROM CariKartlar WHERE Unvan='Muhtelif Müşteri'";

} // namespace

TEST_F(RunningProgram, StartsAsTerminal3AndRefusesASecondCopy)
{
    // A customer file from earlier work must survive the start.
    const QString data = m_home.file("TabletData");
    QDir().mkpath(data);
    QFile::copy(programFolder() + "/Cari.mdb", data + "/Cari.mdb");
    // QFile::copy carries the template's permissions over; the insert below needs a writable file.
    QFile::setPermissions(data + "/Cari.mdb", QFile::ReadOwner | QFile::WriteOwner);
    {
        // This connection is closed before the program starts, so it holds no lock on the file.
        sqlite3 *db = nullptr;
        sqlite3_open((data + "/Cari.mdb").toUtf8().constData(), &db);
        db::registerJetFunctions(db);
        sqlite3_exec(db, "INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('K1', 'Eski Müşteri')", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }

    QProcess &first = start();
    ASSERT_TRUE(waitFor(first, [&] { return count(data + "/Stok.mdb", kDorvika) == "1"; }))
        << "the start-up did not reach the product group";
    // The shown window's first activation ends the start with the walk-in card, its last write.
    ASSERT_TRUE(waitFor(first, [&] { return count(data + "/Cari.mdb", kWalkIn) == "1"; }))
        << "the first activation did not run";
    // The program must then stay up, showing its window.
    ASSERT_FALSE(first.waitForFinished(1000)) << "exit code " << first.exitCode();

    // The list must match exactly, so an extra file fails as well as a missing one.
    EXPECT_EQ(QDir(data).entryList(QDir::Files, QDir::Name),
              QStringList({"Cari.mdb", "CariDBGrid.dat", "CariGrid.dat", "DataStok.mdb", "FatGrid.dat", "Fatura.mdb",
                           "HareketGrid.dat", "Index.mdb", "SeriNo.mdb", "Stok.mdb", "StokGrid.dat", "Tablet.mdb",
                           "Temp.mdb"}));
    EXPECT_EQ(count(data + "/Cari.mdb", "SELECT Unvan FROM CariKartlar WHERE CariKod='K1'"), "Eski Müşteri");
    EXPECT_EQ(text(programFolder() + "/Firmam.txt"),
              QStringLiteral("\"Velmaris\"\r\n\"Adres\"\r\n\"Tel : 0 (212) 000 00 00\"\r\n\"8\"\r\n"
                             "\"C:\\TabletData\\\"\r\n\"Mali Değeri Yoktur.\"\r\n"));
    EXPECT_EQ(text(programFolder() + "/SeriNo.txt").trimmed(), "#FALSE#");
    // The number is published without its leading zero: the name gives "03", the setting holds
    // "3".
    EXPECT_EQ(io::GetSetting("Terminal", "Trm", "No"), "3");
    EXPECT_EQ(io::GetSetting("Tablet", "TabletProper", "Yer"), "C:\\TabletData\\");

    // Taken once the first program has settled; the comparison below also needs that program to
    // write nothing while the second one runs.
    const auto before = snapshot();
    QProcess &second = start();
    ASSERT_TRUE(second.waitForFinished(5000)) << "a second copy kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(RunningProgram, NetworkModeOpensTheFirmFilesOnTheCentralShare)
{
    // "H" reappears as a folder under the UNC root, and "02" as the prefix of the firm's files:
    // Stok.mdb becomes 02Stok.mdb.
    io::SaveSetting("VelmarisRerizu3", "Size", "Online", "H");
    io::SaveSetting("VelmarisRerizu3", "Size", "Firma", "02");
    const QString central = m_home.uncRoot() + "/H/KontaroData";
    ASSERT_TRUE(QDir().mkpath(central));

    QProcess &program = start();
    ASSERT_TRUE(waitFor(program, [&] { return count(central + "/02Stok.mdb", kDorvika) == "1"; }));
    ASSERT_FALSE(program.waitForFinished(1000)) << "exit code " << program.exitCode();
    EXPECT_TRUE(QFile::exists(central + "/02Cari.mdb"));
    EXPECT_TRUE(QFileInfo(central + "/02").isDir());
    // The local data folder is not even created in this mode, though the setting below still names
    // it.
    EXPECT_FALSE(QFileInfo::exists(m_home.file("TabletData")));
    EXPECT_EQ(io::GetSetting("Tablet", "TabletProper", "Yer"), "C:\\TabletData\\");
}

// FTP mode reads the kernel's routing table: on a machine with a way out, the start runs through to the first
// activation without waiting.
TEST_F(RunningProgram, FtpModeStartsWithTheKernelsRoutingTable)
{
    QFile routes("/proc/net/route");
    if (!routes.open(QIODevice::ReadOnly) || !routes.readAll().contains("00000000\t"))
        GTEST_SKIP() << "this machine has no default route";
    io::SaveSetting("VelmarisRerizu3", "Size", "FtpUrl", "ftp.ornek.com");
    const QString data = m_home.file("TabletData");

    QProcess &program = start();
    // The walk-in card comes from the first activation, so its presence shows that the start got
    // through.
    ASSERT_TRUE(waitFor(program, [&] { return count(data + "/Cari.mdb", kWalkIn) == "1"; }))
        << "the first activation did not get past the connection wait";
    EXPECT_FALSE(program.waitForFinished(1000)) << "exit code " << program.exitCode();
}
