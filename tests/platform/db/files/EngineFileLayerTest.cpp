#include "platform/db/files/EngineFileLayer.h"

#include "platform/db/DbTestFolder.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/recordsets/Recordset.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <vector>

// The journal's writes are gathered in memory and handed on in pieces: a transaction whose journal runs to many
// pieces must still commit, and roll back (a savepoint alone, or the whole) to exactly the rows it started from.
namespace {

class JournalPieces : public ::testing::Test
{
protected:
    DbTestFolder data;
    QString cariFile = data.createCari();
    db::Database cari{cariFile};

    // Read through the transaction's own connection, which sees its uncommitted rows.
    QString contents()
    {
        const auto rows = cari.OpenRecordset("Select Count(*) As n, Sum(Tutar) As t, Sum(Len(CariKod)) As l "
                                             "From CariHareket");
        return rows->value(0).toString() + ':' + rows->value(1).toString() + ':' + rows->value(2).toString();
    }
    // Rewrites every row with a long code: some 4,000 pages journaled, far beyond one piece.
    void rewriteAll(int round)
    {
        cari.Execute("Update CariHareket Set CariKod = ?, Tutar = Tutar + 1", {QString(600 + round, QChar(u'ş'))});
    }
};

TEST_F(JournalPieces, LargeTransactionsRollBackAndCommitWhole)
{
    {
        db::Transaction fill(cari);
        for (int i = 0; i < 20000; ++i)
            cari.Execute("Insert Into CariHareket (CariKod, Tutar) Values (?, ?)", {QStringLiteral("C%1").arg(i), i});
        fill.commit();
    }
    const QString before = contents();

    {
        db::Transaction outer(cari);
        rewriteAll(1);
        const QString rewritten = contents();
        {
            db::Transaction inner(cari);
            rewriteAll(2);
            cari.Execute("Delete From CariHareket Where Tutar > 5000");
        } // rolled back alone
        EXPECT_EQ(contents(), rewritten);
    } // rolled back whole
    EXPECT_EQ(contents(), before);

    db::Transaction kept(cari);
    rewriteAll(3);
    const QString rewritten = contents();
    kept.commit();
    EXPECT_EQ(contents(), rewritten);
    cari.Close();
    EXPECT_EQ(DbTestFolder::scalar(cariFile, "PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    EXPECT_NE(rewritten, before);
}

// A layer under the engine's file layer that refuses every write while the disk is "full", as a full disk does: the
// real layer's files with their write method replaced.
namespace fulldisk {

bool full = false;
sqlite3_vfs *real = nullptr;
sqlite3_vfs layer{};
sqlite3_io_methods methods{};
int (*realWrite)(sqlite3_file *, const void *, int, sqlite3_int64) = nullptr;

int write(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    return full ? SQLITE_FULL : realWrite(f, buffer, amount, offset);
}

int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    const int rc = real->xOpen(real, name, f, flags, outFlags);
    if (rc != SQLITE_OK || !f->pMethods)
        return rc;
    if (!realWrite) {
        methods = *f->pMethods;
        realWrite = methods.xWrite;
        methods.xWrite = write;
    }
    f->pMethods = &methods;
    return rc;
}

// The engine's file layer over this layer (registered as the default only while the file layer is made).
const char *bufferOverFullDisk()
{
    static const char *name = [] {
        real = sqlite3_vfs_find(nullptr);
        layer = *real;
        layer.zName = "velmaris-test-full-disk";
        layer.xOpen = open;
        sqlite3_vfs_register(&layer, 1);
        const char *buffer = db::engineFileLayer();
        sqlite3_vfs_register(real, 1);
        return buffer;
    }();
    return name;
}

} // namespace fulldisk

// A journal write the buffer accepted and could not hand on (the disk full) is never dropped: the call that failed
// says so, and once there is room again the journal holds every byte it was given, where it was given.
TEST(JournalBuffer, AWriteThatCouldNotReachTheDiskIsKeptAndHandedOnLater)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    sqlite3_vfs *vfs = sqlite3_vfs_find(fulldisk::bufferOverFullDisk());
    ASSERT_NE(vfs, nullptr);
    // The engine's file layer gives a journal the mode of its database file, which must be there.
    QFile database(dir.filePath(QStringLiteral("x.mdb")));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.close();
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("x.mdb-journal")));
    std::vector<char> storage(std::size_t(vfs->szOsFile));
    auto *file = reinterpret_cast<sqlite3_file *>(storage.data());
    int outFlags = 0;
    ASSERT_EQ(vfs->xOpen(vfs, path.constData(), file,
                         SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &outFlags),
              SQLITE_OK);
    const auto *io = file->pMethods;

    // A journal's record: page number, page, checksum, as the engine writes them; two records, then a third that
    // does not follow on (which hands the first two on).
    QByteArray expected;
    const auto put = [&](sqlite3_int64 offset, const QByteArray &bytes) {
        if (expected.size() < offset + bytes.size())
            expected.resize(offset + bytes.size(), '\0');
        std::memcpy(expected.data() + offset, bytes.constData(), std::size_t(bytes.size()));
        return io->xWrite(file, bytes.constData(), int(bytes.size()), offset);
    };
    EXPECT_EQ(put(0, QByteArray(512, 'h')), SQLITE_OK);
    EXPECT_EQ(put(512, QByteArray(4, '1')), SQLITE_OK);
    EXPECT_EQ(put(516, QByteArray(4096, 'a')), SQLITE_OK);
    fulldisk::full = true;
    EXPECT_EQ(io->xSync(file, SQLITE_SYNC_NORMAL), SQLITE_FULL);
    EXPECT_EQ(io->xSync(file, SQLITE_SYNC_NORMAL), SQLITE_FULL); // still not there: still failing
    fulldisk::full = false;
    EXPECT_EQ(io->xSync(file, SQLITE_SYNC_NORMAL), SQLITE_OK);
    EXPECT_EQ(put(4612, QByteArray(4, '2')), SQLITE_OK);
    EXPECT_EQ(io->xClose(file), SQLITE_OK);

    QFile written(QFile::decodeName(path));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);
}

} // namespace
