#include "common/ShortCut.h"

#include "support/TempHome.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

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

TEST(ShortCut, ExecQuotesCharactersTheLauncherWouldExpand)
{
    TempHome home;
    common::Create_ShortCut(home.file("a$b\"c"), "Desktop", "x", "", 0, 0);
    QFile f(home.file("Desktop/x.desktop"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("a\\\\$b\\\\\"c\"")) << text.toStdString();
}
