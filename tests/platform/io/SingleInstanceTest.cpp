/*
 * Checks a per-name lock that lets one copy of a program run at a time, inside this process and
 * against real second processes. The parent starts this same test binary again with the lock name
 * in the environment, and the child test at the end takes the lock and answers through its exit
 * code or a line on its output. Most tests begin with their own temporary home, so lock files do
 * not pass from one to the next. A lock that is merely held makes tryLock return false, while a
 * lock path or folder that cannot be accepted raises LockError.
 */
#include "platform/io/SingleInstance.h"

#include "support/SelfProcess.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Differs from 0 and from the 1 that gtest returns for failed tests, so a refusal cannot be
// mistaken for a broken child.
constexpr int refusedExit = 3;

// Another process trying the lock `name`: exit code 0 when it got the lock, refusedExit when refused. With `hold`
// set it keeps the lock, after saying so on its output, until it is killed.
std::unique_ptr<QProcess> otherProcess(const QString &name, bool hold = false)
{
    // Without `hold` the second variable is set but empty, which the child reads as not set.
    return startSelf("SingleInstanceChild.Run",
                     {{"VELMARIS_LOCK_CHILD", name}, {"VELMARIS_LOCK_CHILD_HOLD", hold ? "1" : ""}});
}

int exitCodeOf(QProcess &process)
{
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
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

    // A lock owned by the process as a whole, such as an fcntl record lock, would let this second
    // object in.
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
        // The inner scope destroys the holder before the next attempt; the refused child shows
        // that the lock was really held until then.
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
    // The child must report before the next attempt, or this process could get the lock first.
    ASSERT_TRUE(holder->waitForReadyRead(30000));
    ASSERT_TRUE(holder->readAll().contains("locked"));
    io::SingleInstance whileHeld("VelmarisRerizu1");
    EXPECT_FALSE(whileHeld.tryLock());

    holder->kill(); // no clean-up runs: the lock file stays behind
    // Waiting until the process is gone makes sure the system has closed its files, and with them
    // dropped its lock.
    ASSERT_TRUE(holder->waitForFinished(30000));
    io::SingleInstance afterCrash("VelmarisRerizu1");
    // The leftover file must exist here, to show that a file without a living holder does not
    // count as a lock.
    EXPECT_TRUE(QFileInfo::exists(afterCrash.lockFile()));
    EXPECT_TRUE(afterCrash.tryLock());
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SingleInstance, APlantedLinkOrFolderIsAnErrorAndNothingIsWritten)
{
    TempHome home;
    QFile victim(home.file("victim"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep me");
    victim.close();
    // Built by hand, so it must match the path that lockFile() gives for this name.
    const QString lock = io::SingleInstance::runtimeFolder() + "/VelmarisRerizu1.lock";
    ASSERT_TRUE(QFile::link(home.file("victim"), lock));
    io::SingleInstance linked("VelmarisRerizu1");
    EXPECT_THROW(linked.tryLock(), io::LockError);
    EXPECT_EQ(contentOf(home.file("victim")), "keep me");

    QDir().mkpath(io::SingleInstance::runtimeFolder() + "/Tesvira.lock");
    io::SingleInstance folder("Tesvira");
    // Written out instead of EXPECT_THROW because the message is checked too: it must name the
    // path in the way.
    try {
        folder.tryLock();
        ADD_FAILURE() << "a folder in place of the lock file was taken for a lock";
    } catch (const io::LockError &error) {
        EXPECT_TRUE(QString::fromStdString(error.what()).contains(folder.lockFile()));
    }
}

// Without a usable session runtime folder the lock goes to a folder of the user's own in the temporary folder.
TEST(SingleInstance, TheFallbackFolderIsPrivateAndAForeignOneIsRefused)
{
    TempHome home;
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(home.file("tmp")));
    // Declared after the home, so the variable is unset before the home is destroyed.
    const auto restore = qScopeGuard([] { qunsetenv("TMPDIR"); });
    QDir().mkpath(home.file("tmp"));
    // For user id 1000 this is tmp/velmaris-1000.
    const QString fallback = home.file("tmp/velmaris-%1").arg(::getuid());

    io::SingleInstance fresh("VelmarisRerizu1");
    EXPECT_EQ(QFileInfo(fresh.lockFile()).absolutePath(), fallback);
    // The mask keeps the owner, user, group and other bits, so equality also proves that group and
    // others have no rights.
    EXPECT_EQ(QFileInfo(fallback).permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                              | QFileDevice::ExeOwner | QFileDevice::ReadUser
                                                              | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_TRUE(fresh.tryLock());

    // Writable by others: whoever can write there could plant the link of the test above.
    ::chmod(QFile::encodeName(fallback).constData(), 0777);
    // The folder is judged in the constructor, before any tryLock.
    EXPECT_THROW(io::SingleInstance("VelmarisRerizu2"), io::LockError);
    // Giving the folder to another user needs root. The mode goes back to 0700 first, so the owner
    // is the one thing left to refuse.
    if (::getuid() == 0) {
        ::chmod(QFile::encodeName(fallback).constData(), 0700);
        ASSERT_EQ(::chown(QFile::encodeName(fallback).constData(), 65534, 65534), 0);
        EXPECT_THROW(io::SingleInstance("VelmarisRerizu2"), io::LockError);
    }
}

// The other process of the tests above.
TEST(SingleInstanceChild, Run)
{
    const QString name = qEnvironmentVariable("VELMARIS_LOCK_CHILD");
    if (name.isEmpty())
        GTEST_SKIP() << "runs only as a child of the SingleInstance tests";
    io::SingleInstance instance(name);
    // _Exit ends the process at once, so gtest cannot replace the code with its own.
    if (!instance.tryLock())
        std::_Exit(refusedExit);
    if (!qEnvironmentVariableIsEmpty("VELMARIS_LOCK_CHILD_HOLD")) {
        fputs("locked\n", stdout);
        // Output to a pipe is buffered; without the flush the parent would wait in vain. The sleep
        // keeps `instance` alive, and ends by itself if nobody kills the child.
        fflush(stdout);
        QThread::sleep(60);
    }
}

} // namespace
