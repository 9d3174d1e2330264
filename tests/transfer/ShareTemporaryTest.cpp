#include "transfer/share/ShareTemporary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A path of the share may hold a % and digits: the temporary still lands beside its target, and the next run reads
// its name back as this process's own (kept while it runs) or a dead one's of this machine (removed at once).
TEST(ShareTemporaryTest, ANameKeepsAPercentSignInTheSharesPath)
{
    QTemporaryDir root;
    for (const QString &folderName : {QStringLiteral("Data %1 %2"), QStringLiteral("%3%4%L1")}) {
        const QString folder = root.filePath(folderName);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/Tablet.mdb");
        const QString own = transfer::ShareTemporary::nameFor(target, QStringLiteral("new"));
        ASSERT_TRUE(own.startsWith(target + u'.')) << own.toStdString();
        ASSERT_TRUE(own.endsWith(QStringLiteral(".new"))) << own.toStdString();

        // The same name with a process id that runs nowhere here: a writer of this machine that is gone.
        QString dead = own;
        const QString pid = u'.' + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".new");
        ASSERT_TRUE(dead.endsWith(pid)) << own.toStdString();
        dead.replace(dead.size() - pid.size(), pid.size(), QStringLiteral(".999999999.new"));
        for (const QString &name : {own, dead}) {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
            file.write("half-made copy");
        }

        transfer::ShareTemporary::removeDead(target, QStringLiteral("new"));
        EXPECT_TRUE(QFile::exists(own)) << own.toStdString();
        EXPECT_FALSE(QFile::exists(dead)) << dead.toStdString();
    }
}

class NoBootIdTest : public ::testing::Test
{
protected:
    const transfer::ShareTemporary::BootIdForTests m_noBootId{QStringLiteral("noboot")};

    QString temporary(const QString &pid, bool aged) const
    {
        const QString name = folder.filePath(QStringLiteral("Tablet.mdb.noboot.") + pid + QStringLiteral(".new"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half-made copy");
        file.close();
        if (aged) {
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(
                -2 * transfer::ShareTemporary::kStaleAfterSeconds);
            EXPECT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        return name;
    }

    QTemporaryDir folder;
};

// Every machine without a boot id tags its temporaries alike, so a pid that runs nowhere here may be running on
// another such tablet: its temporary waits as another machine's does, however this machine's processes stand.
TEST_F(NoBootIdTest, ATemporaryTaggedNobootWaitsAsAnotherMachinesDoes)
{
    // A pid beyond any this machine hands out: no process of it runs here.
    const QString fresh = temporary(QStringLiteral("999999999"), false);
    const QString settled = temporary(QStringLiteral("999999998"), true);

    transfer::ShareTemporary::removeDead(folder.filePath(QStringLiteral("Tablet.mdb")), QStringLiteral("new"));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_FALSE(QFile::exists(settled));
}

} // namespace
