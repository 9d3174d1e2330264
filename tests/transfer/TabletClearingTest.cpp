/*
 * Kills a child process at each row write of a clearing and checks that the folder is unchanged
 * and that a second clearing completes the work. The parent counts the writes of one uninterrupted
 * clearing on a copy, then starts its own executable once per number, passing folder and number
 * through the environment. Each run starts from an identical copy, or the counted numbers would
 * not fit the child's writes.
 */
#include "transfer/routines/TabletClearing.h"

#include "TabletClearingFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/WriteObserver.h"
#include "platform/io/Clock.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "support/SelfProcess.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

const char *kFolder = "VR_CLEARING_CRASH_FOLDER";
const char *kAt = "VR_CLEARING_CRASH_AT";

TEST(ClearingCrashChild, DiesAtTheNthWrite)
{
    const QString folder = qEnvironmentVariable(kFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    // Set before the clearing starts, because only writes made under the observer are counted.
    TransferFixture::dieAtWrite(qEnvironmentVariableIntValue(kAt));
    transfer::TabletClearing(folder).clear();
}

// A process killed at any row the clearing writes leaves every file as before it; a clearing run afterwards gives
// what one uninterrupted clearing gives.
TEST_F(TabletClearingTest, AKillAtAnyWriteLeavesAllOrNothing)
{
    const QString base = tabletFolder();
    const QStringList before = snapshot(base);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString clean = work.filePath(QStringLiteral("clean/"));
    copyTree(base, clean);
    int writes = 0;
    {
        const db::WriteObserverForTests counting([&] { ++writes; });
        transfer::TabletClearing(clean).clear();
    }
    const QStringList expected = snapshot(clean);
    // With a count of 0 the loop below would pass without a single kill.
    ASSERT_GE(writes, 10);

    for (int n = 1; n <= writes; ++n) {
        const QString folder = work.filePath(QStringLiteral("kill%1/").arg(n));
        copyTree(base, folder);
        auto child = startSelf(QStringLiteral("ClearingCrashChild.DiesAtTheNthWrite"),
                               {{QString::fromLatin1(kFolder), folder},
                                {QString::fromLatin1(kAt), QString::number(n)}});
        ASSERT_TRUE(child->waitForFinished(60000)) << "write " << n;
        // A child that skipped or finished would report a normal exit, so this proves the kill
        // happened.
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit) << "write " << n;
        EXPECT_EQ(snapshot(folder), before) << "killed at write " << n << " of " << writes;
        transfer::TabletClearing(folder).clear();
        EXPECT_EQ(snapshot(folder), expected) << "rerun after write " << n;
    }
}

} // namespace
