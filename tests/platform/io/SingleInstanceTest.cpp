#include "platform/io/SingleInstance.h"

#include "support/SelfProcess.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

constexpr int refusedExit = 3;

// Another process trying the lock `name`: exit code 0 when it got the lock, refusedExit when refused. With `hold`
// set it keeps the lock, after saying so on its output, until it is killed.
std::unique_ptr<QProcess> otherProcess(const QString &name, bool hold = false)
{
    return startSelf("SingleInstanceChild.Run", {{"VELMARIS_LOCK_CHILD", name},
                                                 {"VELMARIS_LOCK_CHILD_HOLD", hold ? "1" : ""}});
}

int exitCodeOf(QProcess &process)
{
    EXPECT_TRUE(process.waitForFinished(30000));
    return process.exitCode();
}

TEST(SingleInstance, SecondCopyIsRefusedAndOthersAreNot)
{
    TempHome home;
    io::SingleInstance first("VelmarisRerizu1");
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(first.tryLock()); // asking again while holding it is fine
    EXPECT_EQ(QFileInfo(first.lockFile()).absolutePath(), home.file("runtime"));

    io::SingleInstance sameInProcess("VelmarisRerizu1");
    EXPECT_FALSE(sameInProcess.tryLock());
    io::SingleInstance otherTerminal("VelmarisRerizu2");
    EXPECT_TRUE(otherTerminal.tryLock());

    EXPECT_EQ(exitCodeOf(*otherProcess("VelmarisRerizu1")), refusedExit);
    EXPECT_EQ(exitCodeOf(*otherProcess("Tesvira")), 0);
}

TEST(SingleInstance, LockEndsWithTheObject)
{
    TempHome home;
    {
        io::SingleInstance first("Tesvira");
        ASSERT_TRUE(first.tryLock());
        EXPECT_EQ(exitCodeOf(*otherProcess("Tesvira")), refusedExit);
    }
    io::SingleInstance again("Tesvira");
    EXPECT_TRUE(again.tryLock());
}

TEST(SingleInstance, CrashedHolderDoesNotBlock)
{
    TempHome home;
    auto holder = otherProcess("VelmarisRerizu1", true);
    ASSERT_TRUE(holder->waitForReadyRead(30000));
    ASSERT_TRUE(holder->readAll().contains("locked"));
    io::SingleInstance whileHeld("VelmarisRerizu1");
    EXPECT_FALSE(whileHeld.tryLock());

    holder->kill(); // no clean-up runs: the lock file stays behind
    ASSERT_TRUE(holder->waitForFinished(30000));
    io::SingleInstance afterCrash("VelmarisRerizu1");
    EXPECT_TRUE(QFileInfo::exists(afterCrash.lockFile()));
    EXPECT_TRUE(afterCrash.tryLock());
}

// The other process of the tests above.
TEST(SingleInstanceChild, Run)
{
    const QString name = qEnvironmentVariable("VELMARIS_LOCK_CHILD");
    if (name.isEmpty())
        GTEST_SKIP() << "runs only as a child of the SingleInstance tests";
    io::SingleInstance instance(name);
    if (!instance.tryLock())
        std::_Exit(refusedExit);
    if (!qEnvironmentVariableIsEmpty("VELMARIS_LOCK_CHILD_HOLD")) {
        fputs("locked\n", stdout);
        fflush(stdout);
        QThread::sleep(60);
    }
}

} // namespace
