#include "common/ShortCut.h"

#include "support/TempHome.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(ShortCut, RewrittenAtEveryCallAsAnExecutableDesktopEntry)
{
    TempHome home;
    const QString target = home.file("my progs/VelmarisRerizu3");
    common::Create_ShortCut("/old/target", "Desktop", "VelmarisRerizu3", "", 0, 0);
    common::Create_ShortCut(target, "Desktop", "VelmarisRerizu3", "", 0, 0);

    const QString path = home.file("Desktop/VelmarisRerizu3.desktop");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(QFile::permissions(path) & QFile::ExeOwner);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(text.contains("/old/target"));
    EXPECT_TRUE(text.contains("Exec=\"" + target + "\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("X-Velmaris-IconLocation=" + target + ",0\n"));
    EXPECT_TRUE(text.contains("Name=VelmarisRerizu3\n"));
}

// A start writes the shortcut every time: one that already reads so is not rewritten, even when someone took its
// execute bit away.
TEST(ShortCut, AnEntryThatAlreadyReadsSoIsLeftInPlace)
{
    TempHome home;
    const QString path = home.file("Desktop/VelmarisRerizu1.desktop");
    const auto inode = [&path] {
        struct stat st
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    common::Create_ShortCut("/prog/VelmarisRerizu1", "Desktop", "VelmarisRerizu1", "", 0, 0);
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    common::Create_ShortCut("/prog/VelmarisRerizu1", "Desktop", "VelmarisRerizu1", "", 0, 0);
    EXPECT_EQ(inode(), first);
    EXPECT_TRUE(QFile::permissions(path) & QFile::ExeOwner);

    common::Create_ShortCut("/prog2/VelmarisRerizu1", "Desktop", "VelmarisRerizu1", "", 0, 0);
    EXPECT_NE(inode(), first);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("/prog2/VelmarisRerizu1"));
}

TEST(ShortCut, ExecQuotesCharactersTheLauncherWouldExpand)
{
    TempHome home;
    common::Create_ShortCut(home.file("a$b\"c"), "Desktop", "x", "", 0, 0);
    QFile f(home.file("Desktop/x.desktop"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("a\\\\$b\\\\\"c\"")) << text.toStdString();
}
