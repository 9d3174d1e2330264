#include "common/CSHFileOp.h"

#include "platform/ui/ScriptedMessages.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    QDir().mkpath(home.file("TabletData"));
    common::CSHFileOp op;
    op.AddSourceFile(home.file("prog/Cari.mdb"));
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
    boxes.answer(ui::vbOK);
    EXPECT_FALSE(op.CopyFiles());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().prompt.contains("Yok.mdb"));
    EXPECT_FALSE(QFile::exists(home.file("Yok.mdb")));

    // Silent: no box, same answer.
    op.setSilentMode(true);
    EXPECT_FALSE(op.CopyFiles());
    EXPECT_EQ(boxes.shown().size(), 1);
}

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

TEST_F(CSHFileOpTest, FlagsFollowTheOptions)
{
    common::CSHFileOp op;
    EXPECT_EQ(op.flags(), 0u);
    op.setConfirmOperation(false);
    op.setSilentMode(true);
    EXPECT_EQ(op.flags(), 0x14u);
    op.AddDestFile("a");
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

    op.setRenameOnCollision(true);
    EXPECT_TRUE(op.CopyFiles());
    EXPECT_EQ(readFile(home.file("out/a (2).txt")), "new");
}

TEST_F(CSHFileOpTest, MissingTargetFolderIsMadeWithoutAskingWhenTold)
{
    writeFile(home.file("a.txt"), "x");
    common::CSHFileOp op;
    op.setConfirmMakeDir(false);
    op.AddSourceFile(home.file("a.txt"));
    op.AddDestFile(home.file("deep/er/b.txt"));
    EXPECT_TRUE(op.CopyFiles());
    EXPECT_EQ(readFile(home.file("deep/er/b.txt")), "x");
}

TEST_F(CSHFileOpTest, WildcardsMovesRenamesAndDeletes)
{
    writeFile(home.file("src/one.mdb"), "1");
    writeFile(home.file("src/two.mdb"), "2");
    writeFile(home.file("src/note.txt"), "n");
    QDir().mkpath(home.file("dst"));

    common::CSHFileOp op;
    op.setConfirmOperation(false);
    op.AddSourceFile(home.file("src/*.mdb"));
    op.AddDestFile(home.file("dst"));
    EXPECT_TRUE(op.MoveFiles());
    EXPECT_EQ(readFile(home.file("dst/one.mdb")), "1");
    EXPECT_EQ(readFile(home.file("dst/two.mdb")), "2");
    EXPECT_FALSE(QFile::exists(home.file("src/one.mdb")));
    EXPECT_TRUE(QFile::exists(home.file("src/note.txt")));

    op.ClearSourceFiles();
    op.ClearDestFiles();
    op.AddSourceFile(home.file("dst/one.mdb"));
    op.AddDestFile("bir.mdb");
    EXPECT_TRUE(op.RenameFiles());
    EXPECT_EQ(readFile(home.file("dst/bir.mdb")), "1");

    op.ClearSourceFiles();
    op.ClearDestFiles();
    op.AddSourceFile(home.file("dst/*.mdb"));
    EXPECT_TRUE(op.DeleteFiles());
    EXPECT_TRUE(QDir(home.file("dst")).isEmpty());
}
