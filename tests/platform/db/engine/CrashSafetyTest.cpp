#include "platform/db/DbTestFolder.h"
#include "platform/db/KillingVfs.h"
#include "platform/db/PostingNumbers.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "support/SelfProcess.h"

#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

// A posting touches several files of the data folder; a process killed anywhere in its commit must leave it in all of
// them or in none, once the files are opened again.

namespace {

class CrashSafety : public ::testing::Test
{
protected:
    DbTestFolder data;
    QString cari = data.create("Cari.mdb", "CREATE TABLE Posting (n INTEGER, Tutar REAL);");
    QString stok = data.create("Stok.mdb", "CREATE TABLE Posting (n INTEGER, Miktar REAL);");

    // Runs the posting child until it dies; returns how it ended.
    QProcess::ExitStatus runChild(long killAt, int killAfterMs)
    {
        auto child = startSelf("CommitChild.Run", {{"VELMARIS_COMMIT_CHILD", data.folder()},
                                                   {"VELMARIS_COMMIT_KILL_AT", QString::number(killAt)}});
        EXPECT_TRUE(child->waitForStarted());
        if (killAfterMs > 0) {
            // Long enough for the child to be posting, short enough to land anywhere in a commit.
            child->waitForReadyRead(10000);
            QThread::msleep(ulong(killAfterMs));
            child->kill();
        }
        EXPECT_TRUE(child->waitForFinished(30000));
        return child->exitStatus();
    }

    void expectAllOrNothing(const std::string &when)
    {
        const std::set<qlonglong> inCari = postingNumbers(cari);
        const std::set<qlonglong> inStok = postingNumbers(stok);
        EXPECT_EQ(inCari, inStok) << when;
    }
};

TEST_F(CrashSafety, AKillAtEveryStepOfATwoFileCommitLeavesBothFilesAlike)
{
    // A two-file commit takes a few dozen file operations: eighty cover every step of the first commit and of
    // the ones that follow it.
    for (long step = 1; step <= 80; ++step) {
        EXPECT_EQ(runChild(step, 0), QProcess::CrashExit) << "step " << step;
        expectAllOrNothing("killed at step " + std::to_string(step));
        if (HasFailure())
            return;
    }
    EXPECT_GT(postingNumbers(cari).size(), 10u); // the kills fell between commits too, not only into the first one
}

TEST_F(CrashSafety, KillsAtRandomMomentsLeaveBothFilesAlike)
{
    for (int round = 0; round < 120; ++round) {
        runChild(0, 1 + int(QRandomGenerator::global()->bounded(40)));
        expectAllOrNothing("round " + std::to_string(round));
        if (HasFailure())
            return;
    }
    EXPECT_GT(postingNumbers(cari).size(), 0u);
}

// The child: posts to both files in a loop until it is killed (or the killing layer kills it).
TEST(CommitChild, Run)
{
    const QString folder = qEnvironmentVariable("VELMARIS_COMMIT_CHILD");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the crash tests";
    const long killAt = qEnvironmentVariable("VELMARIS_COMMIT_KILL_AT").toLong();
    if (killAt > 0)
        killingvfs::install();
    db::Database cari(folder + "/Cari.mdb");
    db::Database stok(folder + "/Stok.mdb");
    // Opening the files may write to them once; the count starts with the postings.
    killingvfs::arm(killAt);
    qlonglong n = postingNumbers(folder + "/Cari.mdb").empty() ? 0 : *postingNumbers(folder + "/Cari.mdb").rbegin();
    fputs("posting\n", stdout);
    fflush(stdout);
    for (;;) {
        ++n;
        db::Transaction posting(cari);
        cari.Execute("Insert Into Posting (n, Tutar) Values (?, ?)", {n, 12.5});
        stok.Execute("Insert Into Posting (n, Miktar) Values (?, ?)", {n, 1.0});
        posting.commit();
    }
}

} // namespace
