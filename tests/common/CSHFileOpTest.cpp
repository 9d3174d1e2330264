/*
 * Runs copies, moves, renames and deletes on real files in a temporary home and compares what is
 * left on disk with the answer of the run. Each test queues sources and targets on the operation,
 * sets its options, then starts it; the queues and options outlive a run, so one object can be run
 * again. Message boxes are scripted: a test queues the reply before the run that will ask, and the
 * list of shown boxes tells whether the user was troubled.
 */
#include "common/CSHFileOp.h"

#include "platform/ui/ScriptedMessages.h"
#include "support/HostileNeighbours.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The parent folders come first because QFile::open does not make them. A failed assertion leaves
// only this helper, not the test that called it. The file is closed on return, so its content is
// on disk before an operation reads it.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file that cannot be opened reads as empty, the same as an empty one; tests that care about
// absence ask QFile::exists instead.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GoogleTest builds a new fixture for each test, so neither files nor shown boxes pass from one
// test to the next. Within one test the shown boxes add up until they are cleared.
class CSHFileOpTest : public ::testing::Test
{
protected:
    TempHome home;
    ui::ScriptedMessages boxes{[](const QString &m) { ADD_FAILURE() << m.toStdString(); }};
};

} // namespace

TEST_F(CSHFileOpTest, CopiesOneFileByWindowsNamesAndNeverTouchesTheSource)
{
    writeFile(home.file("prog/Cari.mdb"), "template");
    // The target folder must stand before the copy, or the question about making it would come up
    // and break the check for no boxes.
    QDir().mkpath(home.file("TabletData"));
    common::CSHFileOp op;
    op.AddSourceFile(home.file("prog/Cari.mdb"));
    // A drive name is mapped into the home: C:\TabletData\Cari.mdb must arrive as
    // TabletData/Cari.mdb below it.
    op.AddDestFile("C:\\TabletData\\Cari.mdb");
    EXPECT_TRUE(op.CopyFiles());
    EXPECT_EQ(readFile(home.file("TabletData/Cari.mdb")), "template");
    EXPECT_EQ(readFile(home.file("prog/Cari.mdb")), "template");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CSHFileOpTest, MissingSourceIsReportedAndAnsweredFalse)
{
    common::CSHFileOp op;
    op.AddSourceFile(home.file("prog/Yok.mdb"));
    op.AddDestFile(home.file("Yok.mdb"));
    // The reply is queued before the run because the box comes up inside CopyFiles.
    boxes.answer(ui::vbOK);
    EXPECT_FALSE(op.CopyFiles());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().prompt.contains("Yok.mdb"));
    EXPECT_FALSE(QFile::exists(home.file("Yok.mdb")));

    // Silent: no box, same answer.
    op.setSilentMode(true);
    EXPECT_FALSE(op.CopyFiles());
    // Still 1: that is the box of the first run, and the silent one added none.
    EXPECT_EQ(boxes.shown().size(), 1);
}

// A FIFO or a link under a source's name is no file to copy: the copy fails at once, said as a failed copy, and
// neither the link's file nor the target is written.
TEST_F(CSHFileOpTest, ASourceThatIsNoRegularFileIsNotCopied)
{
    for (const support::Stranger &stranger : support::kStrangers) {
        if (stranger.kind == support::Stranger::Kind::Folder)
            continue; // a folder is copied as one
        SCOPED_TRACE(stranger.name);
        const QString source = home.file(QStringLiteral("prog/%1.mdb").arg(QString::fromLatin1(stranger.name)));
        QDir().mkpath(home.file("prog"));
        support::plantStranger(stranger, source);
        // Taken before the run, so that the last check can show the file behind a link is
        // unchanged.
        const QByteArray elsewhere = support::stateOf(support::linkTarget(source));
        common::CSHFileOp op;
        op.AddSourceFile(source);
        op.AddDestFile(home.file("Kopya.mdb"));
        boxes.answer(ui::vbOK);
        // Opening a FIFO for reading can wait for a writer without end; the time limit shows that
        // the copy does not wait for one.
        QElapsedTimer took;
        took.start();
        EXPECT_FALSE(op.CopyFiles());
        EXPECT_LT(took.elapsed(), 2000);
        ASSERT_FALSE(boxes.shown().isEmpty());
        // The boxes of earlier rounds are still in the list, so only the last one belongs to this
        // stranger.
        EXPECT_TRUE(boxes.shown().last().prompt.contains(source)) << boxes.shown().last().prompt.toStdString();
        EXPECT_EQ(support::stateOf(home.file("Kopya.mdb")), QByteArray("missing"));
        EXPECT_EQ(support::stateOf(support::linkTarget(source)), elsewhere);
    }
}

// A target alone is not enough to run. Unlike a missing source file, which is answered with false
// and a box, an empty source list throws, so callers need a handler for it.
TEST_F(CSHFileOpTest, EmptySourceListIsTheOneErrorRaisedToTheCaller)
{
    common::CSHFileOp op;
    op.AddDestFile(home.file("x"));
    try {
        op.CopyFiles();
        FAIL() << "no error";
    } catch (const common::FileOpError &e) {
        EXPECT_EQ(e.number(), 0x800403E8u);
        EXPECT_STREQ(e.what(), "No source files specified file operation");
    }
}

// The flags are worked out from the present options and targets. A confirmation that is switched
// off sets a bit, so a new object with its confirmations on gives 0.
TEST_F(CSHFileOpTest, FlagsFollowTheOptions)
{
    common::CSHFileOp op;
    EXPECT_EQ(op.flags(), 0u);
    op.setConfirmOperation(false);
    op.setSilentMode(true);
    // 0x10 for the confirmation switched off and 0x4 for silent mode make 0x14.
    EXPECT_EQ(op.flags(), 0x14u);
    op.AddDestFile("a");
    // The lowest bit follows the number of targets, not an option: it is clear with one target and
    // set from the second on.
    EXPECT_EQ(op.flags() & 0x1u, 0u);
    op.AddDestFile("b");
    EXPECT_EQ(op.flags() & 0x1u, 0x1u);
    op.setCustomText("Kopyalanıyor");
    op.setIncludeDirectories(false);
    op.setConfirmMakeDir(false);
    op.setAllowUndo(true);
    op.setRenameOnCollision(true);
    EXPECT_EQ(op.flags(), 0x1u | 0x4u | 0x8u | 0x10u | 0x40u | 0x80u | 0x100u | 0x200u);
}

// The target is the folder "out", so the file keeps its own name there and meets the old
// out/a.txt. The same object runs three times, with only the reply or an option changed between
// runs.
TEST_F(CSHFileOpTest, ExistingTargetIsReplacedOnlyWhenTheUserAgrees)
{
    writeFile(home.file("a.txt"), "new");
    writeFile(home.file("out/a.txt"), "old");
    common::CSHFileOp op;
    op.AddSourceFile(home.file("a.txt"));
    op.AddDestFile(home.file("out"));

    boxes.answer(ui::vbNo);
    EXPECT_FALSE(op.CopyFiles());
    EXPECT_EQ(readFile(home.file("out/a.txt")), "old");

    boxes.answer(ui::vbYes);
    EXPECT_TRUE(op.CopyFiles());
    EXPECT_EQ(readFile(home.file("out/a.txt")), "new");

    // No reply is queued here: a collision is now solved by a free name, "a (2).txt", instead of a
    // question.
    op.setRenameOnCollision(true);
    EXPECT_TRUE(op.CopyFiles());
    EXPECT_EQ(readFile(home.file("out/a (2).txt")), "new");
}

TEST_F(CSHFileOpTest, MissingTargetFolderIsMadeWithoutAskingWhenTold)
{
    writeFile(home.file("a.txt"), "x");
    // Either option spares the question: no confirmations at all means yes to every question.
    for (auto quiet : {&common::CSHFileOp::setConfirmMakeDir, &common::CSHFileOp::setConfirmOperation}) {
        // Each round must start without the folder, or the second option would be tested against
        // the one made in the first round.
        QDir(home.file("deep")).removeRecursively();
        common::CSHFileOp op;
        (op.*quiet)(false);
        op.AddSourceFile(home.file("a.txt"));
        // Two levels are missing here, "deep" and "er"; both have to be made before the file can
        // be written.
        op.AddDestFile(home.file("deep/er/b.txt"));
        EXPECT_TRUE(op.CopyFiles());
        EXPECT_EQ(readFile(home.file("deep/er/b.txt")), "x");
    }
    EXPECT_TRUE(boxes.shown().isEmpty());

    // With both on, the user is asked, and a refusal leaves no folder behind.
    QDir(home.file("deep")).removeRecursively();
    common::CSHFileOp op;
    op.AddSourceFile(home.file("a.txt"));
    op.AddDestFile(home.file("deep/er/b.txt"));
    boxes.answer(ui::vbNo);
    EXPECT_FALSE(op.CopyFiles());
    // One question covers both missing levels.
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(home.file("deep")));
}

TEST_F(CSHFileOpTest, WildcardsMovesRenamesAndDeletes)
{
    writeFile(home.file("src/one.mdb"), "1");
    writeFile(home.file("src/two.mdb"), "2");
    writeFile(home.file("src/note.txt"), "n");
    QDir().mkpath(home.file("dst"));

    common::CSHFileOp op;
    op.setConfirmOperation(false);
    // The pattern takes one.mdb and two.mdb and must leave note.txt where it is.
    op.AddSourceFile(home.file("src/*.mdb"));
    op.AddDestFile(home.file("dst"));
    EXPECT_TRUE(op.MoveFiles());
    EXPECT_EQ(readFile(home.file("dst/one.mdb")), "1");
    EXPECT_EQ(readFile(home.file("dst/two.mdb")), "2");
    EXPECT_FALSE(QFile::exists(home.file("src/one.mdb")));
    EXPECT_TRUE(QFile::exists(home.file("src/note.txt")));

    // The lists are not emptied by a run. Without these calls the rename would also take up the
    // old pattern and its target folder.
    op.ClearSourceFiles();
    op.ClearDestFiles();
    op.AddSourceFile(home.file("dst/one.mdb"));
    // A bare name stays in the folder of the source, so dst/one.mdb becomes dst/bir.mdb.
    op.AddDestFile("bir.mdb");
    EXPECT_TRUE(op.RenameFiles());
    EXPECT_EQ(readFile(home.file("dst/bir.mdb")), "1");

    op.ClearSourceFiles();
    op.ClearDestFiles();
    // After the rename the folder holds bir.mdb and two.mdb. The pattern takes both, and a delete
    // needs no target.
    op.AddSourceFile(home.file("dst/*.mdb"));
    EXPECT_TRUE(op.DeleteFiles());
    EXPECT_TRUE(QDir(home.file("dst")).isEmpty());
}

// A file given as its own target, or a folder copied into itself, is refused before anything is removed: replacing
// the target first would delete the only copy, and a folder copied below itself would never stop growing.
TEST_F(CSHFileOpTest, SourceAsItsOwnTargetIsRefusedAndKeepsTheFile)
{
    writeFile(home.file("data/Cari.mdb"), "only copy");
    writeFile(home.file("data/sub/x.txt"), "x");
    struct Case
    {
        const char *name;
        QString source;
        QString dest;
        // A pointer to the method lets one loop run copies and moves alike.
        bool (common::CSHFileOp::*run)();
    };
    // The target may name the file itself, its folder, or the same file in other letters:
    // "data/./CARI.MDB" still means data/Cari.mdb, so comparing the plain text of the paths would
    // not be enough.
    const Case cases[] = {
        {"copy onto itself", home.file("data/Cari.mdb"), home.file("data/Cari.mdb"), &common::CSHFileOp::CopyFiles},
        {"copy into its folder", home.file("data/Cari.mdb"), home.file("data"), &common::CSHFileOp::CopyFiles},
        {"copy by another spelling", home.file("data/Cari.mdb"), home.file("data/./CARI.MDB"),
         &common::CSHFileOp::CopyFiles},
        {"move onto itself", home.file("data/Cari.mdb"), home.file("data/Cari.mdb"), &common::CSHFileOp::MoveFiles},
        {"folder into itself", home.file("data"), home.file("data/sub"), &common::CSHFileOp::CopyFiles},
        {"folder moved below itself", home.file("data"), home.file("data/sub/data"), &common::CSHFileOp::MoveFiles},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        common::CSHFileOp op;
        // With confirmations off no question can be mixed in, so the one box counted below is the
        // refusal.
        op.setConfirmOperation(false);
        op.AddSourceFile(c.source);
        op.AddDestFile(c.dest);
        boxes.answer(ui::vbOK);
        EXPECT_FALSE((op.*c.run)());
        ASSERT_EQ(boxes.shown().size(), 1);
        // Emptied in each round so that the count of 1 holds for every case.
        boxes.clearShown();
        EXPECT_EQ(readFile(home.file("data/Cari.mdb")), "only copy");
        // Only x.txt may be there: a refused folder copy must not leave a half-made "data" inside
        // its own subfolder.
        EXPECT_EQ(QDir(home.file("data/sub")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"x.txt"});
    }
}

// Where a target is a folder, nothing in it is lost: a file goes into it, a folder merges into it, and a file and a
// folder never replace each other.
TEST_F(CSHFileOpTest, FolderTargetsReceiveAndMergeButAreNeverReplaced)
{
    writeFile(home.file("src/a.txt"), "new a");
    writeFile(home.file("src/b.txt"), "b");
    writeFile(home.file("backup/src/a.txt"), "old a");
    writeFile(home.file("backup/src/keep.txt"), "keep");
    writeFile(home.file("backup/one/note.txt"), "note");

    common::CSHFileOp op;
    op.setConfirmOperation(false);
    // With two targets the lists pair up by position: the folder src goes to backup/src, and
    // src/b.txt goes to backup/one. The folder's content lands directly in backup/src, not in a
    // further src below it.
    op.AddSourceFile(home.file("src"));
    op.AddSourceFile(home.file("src/b.txt"));
    op.AddDestFile(home.file("backup/src"));
    op.AddDestFile(home.file("backup/one"));
    EXPECT_TRUE(op.CopyFiles());
    // Files of the same name are replaced without a question because confirmations are off;
    // keep.txt, which the source lacks, stays.
    EXPECT_EQ(readFile(home.file("backup/src/a.txt")), "new a");
    EXPECT_EQ(readFile(home.file("backup/src/b.txt")), "b");
    EXPECT_EQ(readFile(home.file("backup/src/keep.txt")), "keep");
    EXPECT_EQ(readFile(home.file("backup/one/b.txt")), "b");
    EXPECT_EQ(readFile(home.file("backup/one/note.txt")), "note");
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A file renamed onto a folder's name, or a folder copied onto a file, is refused and changes nothing.
    struct Case
    {
        QString source;
        QString dest;
        bool (common::CSHFileOp::*run)();
    };
    const Case refused[] = {
        {home.file("src/a.txt"), home.file("backup/one"), &common::CSHFileOp::RenameFiles},
        {home.file("backup/one"), home.file("src/a.txt"), &common::CSHFileOp::CopyFiles},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.source.toStdString());
        op.ClearSourceFiles();
        op.ClearDestFiles();
        op.AddSourceFile(c.source);
        op.AddDestFile(c.dest);
        boxes.answer(ui::vbOK);
        EXPECT_FALSE((op.*c.run)());
        EXPECT_EQ(readFile(home.file("backup/one/note.txt")), "note");
        EXPECT_EQ(readFile(home.file("src/a.txt")), "new a");
    }
    // One box for each refusal; the merge before them showed none.
    EXPECT_EQ(boxes.shown().size(), 2);
}
