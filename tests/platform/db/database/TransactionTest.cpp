/*
 * Runs postings over several files and checks what is left after a commit, a rollback, a lost
 * transaction or a clash with a second writer. A Transaction works on the connection of the
 * database it is given and so covers the other files attached there. Without a commit its
 * destructor undoes the work, which is why the tests end transactions with blocks and thrown
 * errors. One opened inside another is a savepoint: it can be undone alone, but its commit reaches
 * the files only with the outer one.
 */
#include "platform/db/database/Transaction.h"

#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

using db::Transaction;

namespace {

// cari and stok lie in one folder and so share a connection. data is declared first because the
// files are made in it and the databases must be gone before it is.
class Transactions : public ::testing::Test
{
protected:
    DbTestFolder data;
    QString cariFile = data.createCari({"C1|Ahmet|10"});
    QString stokFile = data.createStok();
    db::Database cari{cariFile};
    db::Database stok{stokFile};

    // Reads through DbTestFolder and not through the fixture's connection, so rows of a
    // transaction that is still open do not show up.
    static qlonglong count(const QString &file, const QString &table)
    {
        return DbTestFolder::scalar(file, "SELECT count(*) FROM " + table).toLongLong();
    }
    // A posting that touches both files. KalanB is lowered before the insert, so the new stock row
    // keeps its value, and on an empty table the update changes nothing.
    void postBoth(const QString &code)
    {
        cari.Execute("Insert Into CariHareket (CariKod, Tutar) Values (?, ?)", {code, 12.5});
        stok.Execute("Update StokKartlar Set KalanB = KalanB - 1");
        stok.Execute("Insert Into StokKartlar (StokKod) Values (?)", {code});
    }
};

TEST_F(Transactions, OneConnectionHoldsEveryFileOfTheFolder)
{
    EXPECT_EQ(cari.connection(), stok.connection());
    EXPECT_NE(cari.alias(), stok.alias());
}

// The transaction names cari alone, yet the stock insert is undone with it because both files hang
// on the same connection. The second block then posts and commits, which shows that the rollback
// left the connection usable.
TEST_F(Transactions, AFailureInTheMiddleRollsBackBothFiles)
{
    try {
        Transaction posting(cari);
        cari.Execute("Insert Into CariHareket (CariKod, Tutar) Values ('C1', 5)");
        stok.Execute("Insert Into StokKartlar (StokKod) Values ('S1')");
        throw std::runtime_error("printer jammed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(count(cariFile, "CariHareket"), 0);
    EXPECT_EQ(count(stokFile, "StokKartlar"), 0);

    {
        Transaction posting(cari);
        postBoth("S2");
        posting.commit();
    }
    EXPECT_EQ(count(cariFile, "CariHareket"), 1);
    EXPECT_EQ(count(stokFile, "StokKartlar"), 1);
}

TEST_F(Transactions, FilesOfTwoFoldersOnOneConnectionRollBackTogether)
{
    QTemporaryDir centralFolder;
    const QString central = centralFolder.filePath("01Cari.mdb");
    DbTestFolder::exec(central, "CREATE TABLE CariKartlar (CariKod TEXT);");
    // Passing cari's connection attaches the central file to it. Opened by name alone, the file
    // would get the connection of its own folder and stay outside the transaction below.
    db::Database centralCari(central, cari.connection());
    EXPECT_EQ(centralCari.connection(), cari.connection());
    try {
        Transaction row(cari);
        centralCari.Execute("Insert Into CariKartlar (CariKod) Values ('C1')");
        cari.Execute("Update CariKartlar Set Bakiye = 0");
        throw std::runtime_error("connection lost");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(count(central, "CariKartlar"), 0);
    EXPECT_EQ(DbTestFolder::scalar(cariFile, "SELECT Bakiye FROM CariKartlar"), QVariant(10.0));
}

// The recordset is not requeried or moved: it must show 99 inside the posting and return to 10
// once the destructor has rolled back.
TEST_F(Transactions, ARollbackIsSeenByAnOpenRecordset)
{
    auto rs = cari.OpenRecordset("CariKartlar");
    EXPECT_EQ(rs->value("Bakiye"), QVariant(10.0));
    {
        Transaction posting(cari);
        cari.Execute("Update CariKartlar Set Bakiye = 99");
        EXPECT_EQ(rs->value("Bakiye"), QVariant(99.0));
    }
    EXPECT_EQ(rs->value("Bakiye"), QVariant(10.0));
}

// The stranger ends up under the very rowid that the recordset got for its lost row. A recordset
// that went by the rowid alone would show, edit or delete a card that its Where Bakiye > 5 never
// selected.
TEST_F(Transactions, ARowAddedByARolledBackPostingNeverReadsAsTheRowThatReusesItsId)
{
    auto rs = cari.OpenRecordset("Select * From CariKartlar Where Bakiye > 5");
    {
        Transaction posting(cari);
        rs->AddNew();
        rs->Fields("CariKod") = QString("lost");
        rs->Fields("Bakiye") = 50.0;
        rs->Update();
        rs->MoveLast();
        ASSERT_EQ(rs->value("CariKod"), QVariant("lost"));
    }
    // The engine hands the freed rowid to the next insert, a row this recordset never selected.
    cari.Execute("Insert Into CariKartlar (CariKod, Bakiye) Values ('stranger', 0)");
    // SQLite normally hands out the highest rowid plus one, so the stranger gets 2 just as the
    // lost row did. If it did not, the checks below would prove nothing.
    ASSERT_EQ(DbTestFolder::scalar(cariFile, "SELECT rowid FROM CariKartlar WHERE CariKod='stranger'"),
              QVariant(qlonglong(2)));

    // Reading by position gives an empty value for the withdrawn row, while using it as the
    // current record throws RecordDeleted.
    EXPECT_EQ(rs->valueAt(1, 0), QVariant());
    for (const auto &use : std::initializer_list<std::function<void()>>{
             [&] { rs->value("CariKod"); }, [&] { rs->LastModified(); }, [&] { rs->Edit(); }}) {
        try {
            use();
            ADD_FAILURE() << "the withdrawn row was used";
        } catch (const db::DatabaseError &e) {
            EXPECT_EQ(e.code(), db::DatabaseError::Code::RecordDeleted);
        }
    }
    // A Delete let through here would remove the stranger's row.
    EXPECT_THROW(rs->Delete(), db::DatabaseError);
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->value("CariKod"), QVariant("C1"));
    EXPECT_EQ(DbTestFolder::scalar(cariFile, "SELECT Bakiye FROM CariKartlar WHERE CariKod='stranger'"), QVariant(0.0));
}

// The deleted row leaves the count at once. The rollback must bring it back and make it current
// without a move or a Requery, and the walk to C2 and back shows that C1 has its old place in the
// list.
TEST_F(Transactions, ARowDeletedByARolledBackPostingIsCurrentAgain)
{
    cari.Execute("Insert Into CariKartlar (CariKod, Bakiye) Values ('C2', 20)");
    auto rs = cari.OpenRecordset("CariKartlar");
    {
        Transaction posting(cari);
        rs->Delete();
        EXPECT_EQ(rs->RecordCount(), 1);
    }
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->value("CariKod"), QVariant("C1"));
    rs->MoveNext();
    rs->MovePrevious();
    EXPECT_EQ(rs->value("CariKod"), QVariant("C1"));
    EXPECT_EQ(count(cariFile, "CariKartlar"), 2);
}

// A row added in the inner transaction stays only if both transactions commit. After a rollback
// retry takes the rowid that new had, so a recordset that kept its entry for new could list the
// same row twice.
TEST_F(Transactions, RowsAddedInsideNestedTransactionsLiveAndDieWithThem)
{
    struct Case
    {
        const char *name;
        bool innerCommits;
        bool outerCommits;
        QString codes; // what the recordset walks after one more row added outside any transaction
    };
    const Case cases[] = {
        {"both commit", true, true, "C1,new,retry"},
        {"inner rolled back", false, true, "C1,retry"},
        {"outer rolled back", true, false, "C1,retry"},
    };
    auto add = [](db::Recordset &rs, const QString &code) {
        rs.AddNew();
        rs.Fields("CariKod") = code;
        rs.Update();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears new and retry left by the case before, so that the recordset starts with C1
        // alone.
        cari.Execute("Delete * From CariKartlar Where CariKod<>'C1'");
        auto rs = cari.OpenRecordset("CariKartlar");
        {
            Transaction outer(cari);
            {
                Transaction inner(cari);
                add(*rs, "new");
                if (c.innerCommits)
                    inner.commit();
            }
            if (c.outerCommits)
                outer.commit();
        }
        add(*rs, "retry"); // takes the rowid a rollback freed
        QStringList walked;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            walked << rs->value("CariKod").toString();
        EXPECT_EQ(walked.join(','), c.codes);
        EXPECT_EQ(rs->RecordCount(), walked.size());
        EXPECT_EQ(count(cariFile, "CariKartlar"), walked.size());
    }
}

// outer is opened on cari and inner on stok; they nest because nesting goes by the connection and
// not by the database.
TEST_F(Transactions, NestedTransactionsJoinTheOuterOne)
{
    {
        Transaction outer(cari);
        EXPECT_TRUE(outer.isOuter());
        cari.Execute("Insert Into CariHareket (CariKod) Values ('kept')");
        {
            Transaction inner(stok);
            EXPECT_FALSE(inner.isOuter());
            stok.Execute("Insert Into StokKartlar (StokKod) Values ('undone')");
        } // rolled back: only its own part
        {
            Transaction inner(stok, Transaction::Mode::Immediate);
            stok.Execute("Insert Into StokKartlar (StokKod) Values ('joined')");
            inner.commit();
        }
        // Nothing reaches the files before the outer commit.
        EXPECT_EQ(count(stokFile, "StokKartlar"), 0);
        outer.commit();
        // A transaction commits once; calling it again is an error and is not passed over in
        // silence.
        EXPECT_THROW(outer.commit(), db::DatabaseError);
    }
    EXPECT_EQ(count(cariFile, "CariHareket"), 1);
    EXPECT_EQ(DbTestFolder::scalar(stokFile, "SELECT group_concat(StokKod) FROM StokKartlar"), QVariant("joined"));

    // An outer rollback takes the committed inner part with it.
    {
        Transaction outer(cari);
        // outer is declared first and so destroyed last. It is not committed, and its rollback
        // undoes the insert that inner had already committed.
        Transaction inner(stok);
        stok.Execute("Insert Into StokKartlar (StokKod) Values ('lost')");
        inner.commit();
    }
    EXPECT_EQ(count(stokFile, "StokKartlar"), 1);
}

// After SQLITE_FULL, SQLITE_IOERR or SQLITE_NOMEM the engine may roll the whole transaction back by itself. The work
// still open on the connection must then fail, not carry on in autocommit with each step committing alone.
TEST_F(Transactions, OnceTheEngineEndedTheTransactionNothingMoreRunsInIt)
{
    // Sends ROLLBACK past the Connection class straight to SQLite, so the open Transaction objects
    // are not told, just as when the engine gives up by itself.
    const auto engineRollsBack = [&] {
        sqlite3_exec(cari.connection()->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    };
    // True only for the code RolledBack; a step that succeeds or fails with another DatabaseError
    // gives false.
    const auto rolledBack = [](const std::function<void()> &step) {
        try {
            step();
        } catch (const db::DatabaseError &error) {
            return error.code() == db::DatabaseError::Code::RolledBack;
        }
        return false;
    };
    {
        Transaction outer(cari);
        cari.Execute("Insert Into CariHareket (CariKod) Values ('gone')");
        {
            Transaction row(stok);
            stok.Execute("Insert Into StokKartlar (StokKod) Values ('gone')");
            engineRollsBack();
        } // its savepoint went with the transaction: nothing left to undo
        // The connection counts as lost while outer still exists. Beginning, writing, reading and
        // committing are all refused: a write let through would run in autocommit, and the row
        // alone would be kept without the rest of its posting.
        EXPECT_TRUE(cari.connection()->transactionLost());
        EXPECT_TRUE(rolledBack([&] { Transaction next(stok); }));
        EXPECT_TRUE(rolledBack([&] { cari.Execute("Insert Into CariHareket (CariKod) Values ('alone')"); }));
        EXPECT_TRUE(rolledBack([&] { stok.OpenRecordset("Select * From StokKartlar"); }));
        EXPECT_TRUE(rolledBack([&] { outer.commit(); }));
    }
    EXPECT_EQ(count(cariFile, "CariHareket"), 0);
    EXPECT_EQ(count(stokFile, "StokKartlar"), 0);

    // The connection works again once the lost transaction is gone.
    EXPECT_FALSE(cari.connection()->transactionLost());
    // With outer destroyed, new work can begin and commit. The one row counted at the end is kept;
    // gone and alone have left no trace.
    Transaction again(cari);
    cari.Execute("Insert Into CariHareket (CariKod) Values ('kept')");
    again.commit();
    EXPECT_EQ(count(cariFile, "CariHareket"), 1);
}

// Two threads draw 25 numbers each from the same row. Immediate takes the write lock before the
// read, so the read, the addition and the write of one draw cannot mix with those of the other.
// With the lock taken only at the write, both could read the same number.
TEST_F(Transactions, ImmediateDrawsOnTwoConnectionsNeverCollide)
{
    const QString index = data.create("Index.mdb", "CREATE TABLE Mdbindex (Tarih TEXT, Indexi TEXT);"
                                                   "CREATE TABLE Cekilen (No INTEGER);"
                                                   "INSERT INTO Mdbindex VALUES ('2026', '260');");
    constexpr int kDraws = 25;
    // Each tablet has its own connection to the shared file, as two processes would.
    auto drawMany = [&] {
        // Made directly, since opening a Database would give both threads the shared connection of
        // the folder.
        const auto shared = std::make_shared<db::Connection>(data.folder());
        db::Connection &connection = *shared;
        const QString alias = connection.attach(index);
        const QString table = QStringLiteral("\"%1\".Mdbindex").arg(alias);
        for (int i = 0; i < kDraws; ++i) {
            Transaction draw(connection, Transaction::Mode::Immediate);
            qlonglong last = 0;
            {
                // The inner block ends the read statement before the row is updated and the draw
                // committed.
                db::Statement read = connection.prepare("SELECT Indexi FROM " + table + " WHERE Tarih='2026'");
                ASSERT_TRUE(read.next());
                // Drops the first two characters and counts with the rest: 260 stands at 0 and
                // gives 261, and 269 is followed by 2610. After 2 * 25 draws the row holds 2650.
                last = read.value(0).toString().mid(2).toLongLong();
            }
            const QString next = QStringLiteral("26%1").arg(last + 1);
            db::Statement write = connection.prepare("UPDATE " + table + " SET Indexi=? WHERE Tarih='2026'");
            write.bind(1, next);
            write.run();
            db::Statement log = connection.prepare(QStringLiteral("INSERT INTO \"%1\".Cekilen VALUES (?)").arg(alias));
            log.bind(1, next.toLongLong());
            log.run();
            draw.commit();
        }
    };
    std::thread first(drawMany);
    std::thread second(drawMany);
    first.join();
    second.join();
    EXPECT_EQ(DbTestFolder::scalar(index, "SELECT count(DISTINCT No) FROM Cekilen"), QVariant(qlonglong(2 * kDraws)));
    EXPECT_EQ(DbTestFolder::scalar(index, "SELECT Indexi FROM Mdbindex"), QVariant(QString("26%1").arg(2 * kDraws)));
}

TEST_F(Transactions, AnImmediateTransactionHoldsOffAnotherWriter)
{
    const auto shared = std::make_shared<db::Connection>(data.folder());
    db::Connection &other = *shared;
    const QString alias = other.attach(cariFile);
    // draw stays open on this same thread, so waiting longer could not help; the short timeout
    // lets the second writer fail quickly.
    other.setBusyTimeout(50);
    Transaction draw(cari, Transaction::Mode::Immediate);
    try {
        Transaction second(other, Transaction::Mode::Immediate);
        FAIL() << "two writers at once";
    } catch (const db::DatabaseError &e) {
        EXPECT_EQ(e.code(), db::DatabaseError::Code::Busy);
    }
    // Readers still read.
    db::Statement read = other.prepare(QStringLiteral("SELECT count(*) FROM \"%1\".CariKartlar").arg(alias));
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.value(0), QVariant(qlonglong(1)));
}

// Only the files named as written are locked at once: another program still writes the others meanwhile, and the
// named file refuses it until the commit.
TEST_F(Transactions, WrittenFilesLockOnlyTheNamedFiles)
{
    // Tries to lock one file from a connection that has no other file attached, as another program
    // would. If the lock is granted, second is destroyed on return and the file is free again.
    const auto busyFor = [this](const QString &file) {
        const auto other = std::make_shared<db::Connection>(data.folder());
        other->attach(file);
        other->setBusyTimeout(50);
        try {
            Transaction second(*other, Transaction::Mode::Immediate);
            return false;
        } catch (const db::DatabaseError &e) {
            EXPECT_EQ(e.code(), db::DatabaseError::Code::Busy);
            return true;
        }
    };
    {
        Transaction posting(Transaction::Lock::WrittenFiles, {cari});
        EXPECT_TRUE(stok.OpenRecordset("StokKartlar")->Eof()); // read only: the file stays out of the commit
        EXPECT_TRUE(busyFor(cariFile));
        EXPECT_FALSE(busyFor(stokFile));
        cari.Execute("Insert Into CariHareket (CariKod, Tutar) Values ('C1', 5)");
        posting.commit();
    }
    EXPECT_EQ(count(cariFile, "CariHareket"), 1);
    EXPECT_FALSE(busyFor(cariFile));
    EXPECT_THROW(Transaction(Transaction::Lock::WrittenFiles, {}), db::DatabaseError);
}

// Locking every attached file is a write lock as BEGIN IMMEDIATE takes it (a row read under it needs no check when
// written back); leaving one attached file unlocked is not, since another program may still write that file: an
// edit of that file is then written only where the row still holds what Edit read, and no other program's change to
// it is lost, whichever of the two gets to the file first.
TEST_F(Transactions, WrittenFilesAreAWriteLockOnlyWhenTheyAreEveryAttachedFile)
{
    stok.Execute("Insert Into StokKartlar (StokKod, KalanB) Values ('S1', 10)");
    const auto locked = [this] { return cari.connection()->writeLockedWork() != 0; };
    const auto kalan = [this] {
        return DbTestFolder::scalar(stokFile, "SELECT KalanB FROM StokKartlar WHERE StokKod='S1'").toDouble();
    };
    // With the stock file unlocked the row starts at 10 and either side may win: it ends at 110 if
    // the other program wrote and Update reported the conflict, or at 9 if this one wrote. With
    // both files locked the other program runs into its timeout, and this one takes 1 off.
    for (const bool everyFile : {false, true}) {
        SCOPED_TRACE(everyFile ? "every attached file locked" : "the stock file left unlocked");
        const double before = kalan();
        auto cards = stok.OpenRecordset("StokKartlar");
        std::vector<std::reference_wrapper<const db::Database>> written{cari};
        if (everyFile)
            written.push_back(stok);
        Transaction posting(Transaction::Lock::WrittenFiles, written);
        EXPECT_EQ(locked(), everyFile);
        // Edit reads the row before the other program gets its turn, which sets up the conflict
        // that Update has to notice.
        cards->Edit();
        cards->setValue("KalanB", before - 1);
        // Another program that waits a moment for the file (false: the file is held, it waits for this one).
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(stokFile).constData(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 100);
        const bool otherWrote =
            sqlite3_exec(other, "UPDATE StokKartlar SET KalanB = KalanB + 100", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(other);
        bool thisWrote = true;
        try {
            cards->Update();
        } catch (const db::DatabaseError &e) {
            EXPECT_EQ(e.code(), db::DatabaseError::Code::WriteConflict) << e.what();
            thisWrote = false;
        }
        posting.commit();
        EXPECT_NE(otherWrote, thisWrote) << "both wrote the row: one change is lost";
        EXPECT_EQ(kalan(), otherWrote ? before + 100 : before - 1);
        if (everyFile) {
            EXPECT_TRUE(thisWrote);
        }
    }
    EXPECT_FALSE(locked());
}

} // namespace

// A walk over one file keeps its cached rows while the loop writes another file: this program's writes move only
// the stamp of the file they went to (a whole-table delete included); a rollback moves every file's stamp.
TEST_F(Transactions, OwnWritesMoveOnlyTheirFilesChangeStamp)
{
    // The reference stays valid because cari holds the connection throughout the test.
    const auto &connection = *cari.connection();
    const auto stamps = [&] {
        return std::pair{connection.changeStamp(cari.alias()), connection.changeStamp(stok.alias())};
    };
    auto [cariBefore, stokBefore] = stamps();
    stok.Execute("Insert Into StokKartlar (StokKod) Values ('S1')");
    auto [cariAfter, stokAfter] = stamps();
    EXPECT_EQ(cariAfter, cariBefore);
    EXPECT_NE(stokAfter, stokBefore);

    // Both stamps are read anew before the next write, so a comparison covers that one write
    // alone.
    std::tie(cariBefore, stokBefore) = stamps();
    cari.Execute("Update CariKartlar Set Bakiye = 1");
    std::tie(cariAfter, stokAfter) = stamps();
    EXPECT_NE(cariAfter, cariBefore);
    EXPECT_EQ(stokAfter, stokBefore);

    std::tie(cariBefore, stokBefore) = stamps();
    // SQLite empties a table without a Where in one stroke and does not call the update hook for
    // the rows, so this delete gets a check of its own.
    cari.Execute("Delete From CariKartlar");
    std::tie(cariAfter, stokAfter) = stamps();
    EXPECT_NE(cariAfter, cariBefore);
    EXPECT_EQ(count(cariFile, "CariKartlar"), 0);

    std::tie(cariBefore, stokBefore) = stamps();
    // The posting writes cari alone, yet the stock stamp must move as well, because a rollback can
    // undo rows in the other files of the connection too.
    try {
        Transaction posting(cari);
        cari.Execute("Insert Into CariKartlar (CariKod) Values ('C2')");
        throw std::runtime_error("printer jammed");
    } catch (const std::runtime_error &) {
    }
    std::tie(cariAfter, stokAfter) = stamps();
    EXPECT_NE(cariAfter, cariBefore);
    EXPECT_NE(stokAfter, stokBefore);
}
