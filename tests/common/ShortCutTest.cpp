#include "common/ShortCut.h"

#include "support/HostileNeighbours.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <stdexcept>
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

// What stands under the shortcut's name without being a regular file is not read (a FIFO would hold the start for
// ever, a link would be followed): the shortcut takes its place, and the file a link led to is left as it was. A
// folder there is the one thing it cannot replace: an error.
TEST(ShortCut, WhatIsNoRegularFileUnderItsNameIsReplacedUnread)
{
    TempHome home;
    QDir().mkpath(home.file("Desktop"));
    for (const support::Stranger &stranger : support::kStrangers) {
        SCOPED_TRACE(stranger.name);
        const QString name = QStringLiteral("VelmarisRerizu%1").arg(QLatin1String(stranger.name));
        const QString path = home.file("Desktop/" + name + ".desktop");
        support::plantStranger(stranger, path);
        const QByteArray elsewhere = support::stateOf(support::linkTarget(path));
        QElapsedTimer took;
        took.start();
        if (stranger.kind == support::Stranger::Kind::Folder) {
            EXPECT_THROW(common::Create_ShortCut("/prog/x", "Desktop", name, "", 0, 0), std::runtime_error);
        } else {
            common::Create_ShortCut("/prog/x", "Desktop", name, "", 0, 0);
            EXPECT_NE(support::stateOf(path), QByteArray("not a regular file"));
        }
        EXPECT_LT(took.elapsed(), 2000);
        EXPECT_EQ(support::stateOf(support::linkTarget(path)), elsewhere);
    }
}
