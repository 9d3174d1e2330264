#include "transfer/share/ShareTemporary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A path of the share may hold a % and digits: the name is the target's own path with the tags after it.
TEST(ShareTemporaryTest, ANameKeepsAPercentSignInTheSharesPath)
{
    for (const QString &target :
         {QStringLiteral("/mnt/srv/Data %1 %2/Tablet.mdb"), QStringLiteral("/mnt/srv/%3%4%L1/Tablet.mdb")}) {
        EXPECT_EQ(transfer::ShareTemporary::nameFor(target, QStringLiteral("new")),
                  target + u'.' + transfer::ShareTemporary::bootId() + u'.'
                      + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".new"));
    }
}

class NoBootIdTest : public ::testing::Test
{
protected:
    void SetUp() override { transfer::ShareTemporary::setBootIdForTests(QStringLiteral("noboot")); }
    void TearDown() override { transfer::ShareTemporary::setBootIdForTests({}); }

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
