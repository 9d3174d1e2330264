#include "platform/db/files/DatabaseCopy.h"

#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/io/AtomicFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <functional>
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

// A prepared copy runs its statements on the source's schema: a source whose schema holds what the programs do not
// run (here an index's condition, which a deletion would evaluate on every row) is refused, named, before any of it
// runs, and no copy is made.
TEST(DatabaseCopyTest, APreparedCopyOfASourceHoldingAnExpressionIsRefusedBeforeItRuns)
{
    DbTestFolder data;
    const QString source = data.create(QStringLiteral("Tablet.mdb"),
                                       QStringLiteral("CREATE TABLE Datam (DigerId TEXT, Aciklama TEXT);"
                                                      "INSERT INTO Datam VALUES ('1', 'a'), ('2', 'b');"
                                                      "CREATE INDEX HostileCondition ON Datam (DigerId) "
                                                      "WHERE Aciklama GLOB '*a*';"));
    const QByteArray before = hashOf(source);
    const QString target = data.path(QStringLiteral("Tablet.mdb.new"));

    try {
        db::DatabaseCopy::prepare(source, target, {QStringLiteral("DELETE FROM Datam")});
        ADD_FAILURE() << "the copy was made";
    } catch (const db::DatabaseError &refused) {
        EXPECT_EQ(refused.code(), db::DatabaseError::Code::Refused);
        EXPECT_EQ(refused.file(), source);
        EXPECT_TRUE(refused.message().contains(QStringLiteral("HostileCondition"))) << refused.what();
    }
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(hashOf(source), before);
}

// A watcher on the share swaps a hard link to another file in under the name of a copy's new file, at the last
// moment: after the copy made the file, before the engine opens it by name. Stood in for by a file system layer
// that does the swap just as the engine opens the file.
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_swapping;
QByteArray g_victim;
std::atomic<bool> g_armed = false;

int swappingOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *out)
{
    // The copy's new file: the prepared copy's given name, or the temporary a created copy writes first.
    const QByteArray opened(name ? name : "");
    const bool made = opened.endsWith(".new") || opened.endsWith(".tmp");
    if (made && (flags & SQLITE_OPEN_MAIN_DB) != 0 && g_armed.exchange(false)) {
        const QByteArray planted = QByteArray(name) + ".planted";
        if (::link(g_victim.constData(), planted.constData()) == 0)
            ::rename(planted.constData(), name);
    }
    return g_real->xOpen(g_real, name, file, flags, out);
}

TEST(DatabaseCopyTest, ACopyNeverWritesIntoAFileSwappedInUnderItsNewName)
{
    DbTestFolder data;
    const QString source = data.createCari({"C1|Ahmet|100"});
    const QString victim = data.create(QStringLiteral("01Stok.mdb"), QStringLiteral("CREATE TABLE Own (x)"));
    const QByteArray untouched = hashOf(victim);
    g_victim = QFile::encodeName(victim);
    g_real = sqlite3_vfs_find(nullptr);
    g_swapping = *g_real;
    g_swapping.zName = "velmaris-test-swapping";
    g_swapping.pNext = nullptr;
    g_swapping.xOpen = swappingOpen;
    ASSERT_EQ(sqlite3_vfs_register(&g_swapping, 1), SQLITE_OK);
    struct Copy
    {
        const char *name;
        std::function<void()> make;
    };
    const Copy copies[] = {
        {"prepared",
         [&] { db::DatabaseCopy::prepare(source, data.path("Tablet.mdb.new"), {"DELETE FROM CariKartlar"}); }},
        {"created", [&] { db::DatabaseCopy::createFrom(source, data.path("Kopya.mdb")); }},
    };
    for (const Copy &copy : copies) {
        SCOPED_TRACE(copy.name);
        g_armed = true;
        EXPECT_THROW(copy.make(), io::FileWriteError);
        EXPECT_FALSE(g_armed) << "no swap was made";
        EXPECT_EQ(hashOf(victim), untouched) << "the copy wrote into the swapped-in file";
    }
    sqlite3_vfs_unregister(&g_swapping);
    // The engine makes the next layer in its list the default, which may be one the program put over the swapping
    // one: the real layer is made the default again, for the tests after this one.
    ASSERT_EQ(sqlite3_vfs_register(g_real, 1), SQLITE_OK);
    EXPECT_FALSE(QFileInfo::exists(data.path("Kopya.mdb"))) << "a refused copy took its name";
}

} // namespace
