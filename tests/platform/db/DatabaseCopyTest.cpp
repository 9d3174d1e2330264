#include "platform/db/DatabaseCopy.h"

#include "DbTestFolder.h"

#include "platform/io/AtomicFile.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// A copy made under a name in a shared folder is the process's own new file: a symbolic link that someone else
// plants under the name, before or while the copy is made, never leads it into another file.
TEST(DatabaseCopyTest, APreparedCopyNeverWritesThroughALinkPlantedUnderItsName)
{
    DbTestFolder data;
    const QString source = data.createCari({"C1|Ahmet|100"});
    const QString victim = data.create(QStringLiteral("Other.mdb"), QStringLiteral("CREATE TABLE Own (x)"));
    const QByteArray untouched = hashOf(victim);
    const QString target = data.path(QStringLiteral("Tablet.mdb.new"));

    // A folder reached through a link of its own is fine: the copy is a new file, the owner's alone.
    const QString linkedFolder = data.folder() + QStringLiteral("-link");
    ASSERT_TRUE(QFile::link(data.folder(), linkedFolder));
    db::DatabaseCopy::prepare(source, linkedFolder + QStringLiteral("/Tablet.mdb.new"),
                              {QStringLiteral("DELETE FROM CariKartlar")});
    EXPECT_EQ(DbTestFolder::scalar(target, QStringLiteral("SELECT count(*) FROM CariKartlar")).toInt(), 0);
    struct stat made = {};
    ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &made), 0);
    EXPECT_TRUE(S_ISREG(made.st_mode));
    EXPECT_EQ(made.st_mode & 0777, 0600u);

    // Another machine swaps a link in under the name, again and again, while copies are made.
    std::atomic<bool> stop = false;
    std::thread planter([&] {
        const QByteArray to = QFile::encodeName(victim);
        const QByteArray link = QFile::encodeName(data.path(QStringLiteral("planted")));
        const QByteArray name = QFile::encodeName(target);
        while (!stop) {
            ::unlink(link.constData());
            if (::symlink(to.constData(), link.constData()) == 0)
                ::rename(link.constData(), name.constData());
        }
    });
    int refused = 0;
    for (int i = 0; i < 60; ++i) {
        try {
            db::DatabaseCopy::prepare(source, target, {QStringLiteral("DELETE FROM CariKartlar")});
        } catch (const io::FileWriteError &) {
            ++refused;
        }
    }
    stop = true;
    planter.join();
    EXPECT_EQ(hashOf(victim), untouched) << refused << " of 60 copies refused";
}

} // namespace
