// Two terminals starting for the first time on one empty central folder, at the same moment.
#include "StartupFixture.h"

#include "support/SelfProcess.h"
#include "support/TempHome.h"
#include "window/Form1.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int kRounds = 20;

// Each terminal, a process of its own with its own home, settings and program folder, waits for the word and
// starts; any message box (a replace question, a failure) fails it, and so does a start that does not load.
TEST_F(StartupFixture, SharedFirstStartChild)
{
    const QString share = qEnvironmentVariable("VELMARIS_SHARED_UNC");
    const QString go = qEnvironmentVariable("VELMARIS_SHARED_GO");
    if (share.isEmpty())
        GTEST_SKIP() << "runs only as a child of TwoTerminalsShareAFirstStart";
    saveSetting("Size", "Online", "H");
    saveSetting("Size", "Firma", "02");
    qputenv("VELMARIS_UNC_ROOT", QFile::encodeName(share));
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(go) && waited.elapsed() < 30000)
        QThread::usleep(200);
    EXPECT_EQ(form().Form_Load(), window::Form1::LoadResult::Loaded);
}

TEST(SharedFirstStart, TwoTerminalsShareAFirstStart)
{
    TempHome home;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString share = home.file(QStringLiteral("share%1").arg(round));
        const QString go = home.file(QStringLiteral("go%1").arg(round));
        ASSERT_TRUE(QDir().mkpath(share + "/H/KontaroData"));
        const std::vector<std::pair<QString, QString>> environment = {{"VELMARIS_SHARED_UNC", share},
                                                                      {"VELMARIS_SHARED_GO", go}};
        auto first = startSelf("StartupFixture.SharedFirstStartChild", environment);
        auto second = startSelf("StartupFixture.SharedFirstStartChild", environment);
        for (QProcess *terminal : {first.get(), second.get()}) {
            while (!terminal->canReadLine() && terminal->waitForReadyRead(30000)) {
            }
            ASSERT_TRUE(terminal->canReadLine()) << "a terminal did not start";
        }
        QFile(go).open(QIODevice::WriteOnly);
        for (QProcess *terminal : {first.get(), second.get()}) {
            ASSERT_TRUE(terminal->waitForFinished(60000));
            EXPECT_EQ(terminal->exitCode(), 0) << terminal->readAll().toStdString();
        }
        const QString central = share + "/H/KontaroData";
        EXPECT_EQ(StartupFixture::sqlValue(central + "/02Stok.mdb",
                                           "SELECT count(*) FROM Gurup WHERE Gurup='Dorvika1'"),
                  QVariant("1"));
        // Every file seeded once, nothing half-made left beside them (the commit file belongs there).
        EXPECT_EQ(QDir(central).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList({".velmaris-commit", "02Cari.mdb", "02DataStok.mdb", "02Fatura.mdb", "02Index.mdb",
                               "02SeriNo.mdb", "02Stok.mdb", "02Tablet.mdb", "02Temp.mdb"}));
    }
}

} // namespace
