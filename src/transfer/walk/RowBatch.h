#pragma once

#include "platform/db/database/Transaction.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Database;
class Recordset;
}

namespace transfer {

// The files a batch writes, in the order their transactions begin and commit. Files on one connection (the
// tablet's own, all in its data folder) share one transaction; a central file has a connection of its own, so that
// its transaction is of that file alone: a commit over several files goes through a super-journal in the tablet's
// folder, which no other machine sees, and that machine would take the central file's journal for stale and tear
// the file. An upload names the central files first and the tablet's last, a download the tablet's first: a
// process dying between two commits then leaves the other side to be recognised by the rerun, never a row the
// tablet marked done that the other side lacks. Central files come in one order everywhere (the company's Cari,
// Stok, Fatura and SeriNo files, then the shared journal), so two tablets never wait on each other.
using WrittenFiles = std::vector<std::reference_wrapper<const db::Database>>;

// Writes rows as units in batches. A batch is one write transaction per connection of its files, each taking the
// write lock of exactly the files it writes from its start (another tablet's upload waits rather than failing
// half-way); each row runs under a savepoint on every one of them. A row that fails rolls back alone, on every
// file, and the batch goes on; a process that dies loses the open batch of each file not yet committed.
// A batch is committed after maxRows rows or maxMs milliseconds, whichever comes first, and by finish(); a commit
// that fails rolls back the transactions after it.
// A batch that runs ahead (runAhead) runs its rows without their savepoints, which cost the engine a copy of every
// page a row writes: the first row that fails undoes the whole batch instead, on every side, and its caller runs
// the batch's rows again from its first, each under its savepoints as above. Either way a row is kept whole or not
// at all.
class Handoff;

// How a row ended (see RowBatch::row).
enum class RowEnd {
    Kept,
    Failed,      // rolled back alone; the batch goes on
    BatchUndone, // a row of a batch run ahead failed: the batch was rolled back whole, to be run again row by row
};

class RowBatch
{
public:
    // The batch rule. A batch is bounded by time: each commit syncs every file it wrote, which on a slow or busy disk
    // costs tens of milliseconds, and a batch of about a second keeps those syncs a small part of the run whatever
    // the disk. A rerun recognises every row a commit already took, so a crash costs a larger batch nothing but the
    // time to do it again. A batch holds the write lock of the files it writes for about this long, well within the
    // time another tablet waits for them (BusyWait). The row bound only keeps a batch of very fast rows from growing
    // without end.
    static constexpr int kMaxRows = 20000;
    static constexpr int kMaxMs = 1000;

    // One transaction over every file of the connection, its write lock on all of them (the tablet's own files).
    explicit RowBatch(db::Connection &connection, int maxRows = kMaxRows, int maxMs = kMaxMs);
    explicit RowBatch(const WrittenFiles &written, int maxRows = kMaxRows, int maxMs = kMaxMs);
    // Commits an open batch that finish() did not (an exception passing through); a failing commit rolls back.
    ~RowBatch();
    RowBatch(const RowBatch &) = delete;
    RowBatch &operator=(const RowBatch &) = delete;

    // The handoffs whose far records the rows write (see Handoff): told when a batch begins, seals, commits or is
    // rolled back. Before the first row.
    void follow(Handoff &handoff) { m_handoffs.push_back(&handoff); }

    // Rows run without their savepoints until one fails (see above). Only for a caller that can run a batch's rows
    // again: it notes where each batch begins (open()) and, told BatchUndone, puts back what its rows changed
    // outside the files and starts again from the batch's first row. Every row after that runs under savepoints.
    void runAhead() { m_ahead = true; }
    // Whether a batch is open: the next row is not the first of one.
    bool open() const { return !m_batch.empty(); }

    // Runs one row's writes under its savepoints. Kept when they were kept; Failed when the row threw and was rolled
    // back; BatchUndone when it threw in a batch run ahead. A failure to begin or commit the batch itself throws. So
    // does a row that failed in a way that made the engine end a side's whole transaction (a full disk, an I/O error,
    // no memory): the batch is then rolled back on every side, its rows counted as failed, and
    // DatabaseError(RolledBack) names the file and the cause. A row whose error ends a batch (see endsBatch: a file
    // found damaged, a statement stopped for running too long ...) rolls the batch back the same way and throws that
    // error; a file found damaged is noted (see noteDamaged).
    RowEnd row(const std::function<void()> &writes);
    void finish();

    // For failure tests: while one lives, `check` runs after each row's writes, before its savepoints (when it runs
    // under them) are released; a check that throws fails that row as any failing write would, a row run ahead
    // included (its batch is undone and the row runs again). Its end puts back the check before it. None (the
    // default) checks nothing. Not for use by the programs.
    class RowCheckForTests
    {
    public:
        explicit RowCheckForTests(std::function<void()> check);
        ~RowCheckForTests();
        RowCheckForTests(const RowCheckForTests &) = delete;
        RowCheckForTests &operator=(const RowCheckForTests &) = delete;

    private:
        std::function<void()> m_before;
    };

    // For failure tests: while one lives, `fault` runs as each side's transaction of a batch is about to begin and
    // about to commit, told which and the side's first file (the tablet's folder for all of the tablet's files); a
    // fault that throws fails that step as the engine's failure there would (a file held past the wait at the
    // batch's start, a commit refused). Its end puts back the fault before it. Not for use by the programs.
    class FaultForTests
    {
    public:
        enum class Step { Begin, Commit };
        explicit FaultForTests(std::function<void(Step step, const QString &file)> fault);
        ~FaultForTests();
        FaultForTests(const FaultForTests &) = delete;
        FaultForTests &operator=(const FaultForTests &) = delete;

    private:
        std::function<void(Step, const QString &)> m_before;
    };

    // For tests: whether a row's writes (or the row check after them) are running now, in any batch.
    static bool rowRunning();

    int rowsFailed() const { return m_failed; }
    // Why the first row that failed failed, in the operator's words ("" while none has).
    const QString &firstCause() const { return m_firstCause; }

private:
    struct Side
    {
        std::shared_ptr<db::Connection> connection;
        WrittenFiles files; // none: every file of the connection
    };
    // The side's first file, or the folder of a connection written whole: what its failures name.
    static QString nameOf(const Side &side);
    void beginBatch();
    void commitBatch();
    void abandonBatch();
    // A row of a batch run ahead failed: the batch goes, to be run again row by row.
    void undoBatch();
    // Whether the engine ended a side's transaction after a row failed.
    bool sideLost() const;
    // After a row failed with `cause`: throws when the engine ended a side's transaction.
    void requireSidesKept(const QString &cause);

    std::vector<Side> m_sides;
    int m_maxRows;
    int m_maxMs;
    bool m_ahead = false;
    std::vector<std::unique_ptr<db::Transaction>> m_batch; // one per side while a batch is open
    std::vector<Handoff *> m_handoffs;
    int m_inBatch = 0;
    int m_keptInBatch = 0;
    QElapsedTimer m_since;
    int m_failed = 0;
    QString m_firstCause;
};

} // namespace transfer
