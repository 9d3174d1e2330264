#pragma once

#include "platform/db/Transaction.h"
#include "transfer/TransferProgress.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

namespace db {
class Connection;
class Recordset;
}

namespace transfer {

// Writes rows as units in batches. A batch is one write transaction (BEGIN IMMEDIATE, so the write lock is held
// from its start and another tablet's upload waits rather than failing half-way) over every file of the
// connection; each row runs under its own savepoint inside it. A row that fails rolls back alone and the batch goes
// on; a process that dies loses only the open batch, on every file alike, and its rows stay new on the tablet.
// A batch is committed after maxRows rows or maxMs milliseconds, whichever comes first, and by finish().
class RowBatch
{
public:
    explicit RowBatch(db::Connection &connection, int maxRows = 300, int maxMs = 100);
    // Commits an open batch that finish() did not (an exception passing through); a failing commit rolls back.
    ~RowBatch();
    RowBatch(const RowBatch &) = delete;
    RowBatch &operator=(const RowBatch &) = delete;

    // Runs one row's writes under its savepoint. True when they were kept; false when the row threw and was rolled
    // back. A failure to begin or commit the batch itself throws.
    bool row(const std::function<void()> &writes);
    void finish();

    int rowsKept() const { return m_kept; }
    // For failure tests: runs after each row's writes, before its savepoint is released; a check that throws fails
    // that row as any failing write would. Empty (the default) checks nothing.
    static void setRowCheck(std::function<void()> check);
    int rowsFailed() const { return m_failed; }
    // Why the first row that failed failed, in the operator's words ("" while none has).
    const QString &firstCause() const { return m_firstCause; }

private:
    void commitBatch();

    db::Connection &m_connection;
    int m_maxRows;
    int m_maxMs;
    std::optional<db::Transaction> m_batch;
    int m_inBatch = 0;
    QElapsedTimer m_since;
    int m_kept = 0;
    int m_failed = 0;
    QString m_firstCause;
};

// Walks the rows a select chose at its start, each as one unit of a batch on the connection: the progress bar's
// range is minimum to the row count plus 1 and its value the row's position; a unit that fails leaves the
// recordsets it wrote through without an open AddNew or Edit. Yields to the window after each row when asked.
// A unit reads its row through rows.Edit() (one read of the row as the file holds it now), not through the walk's
// cache: every write of the batch before it makes the cache read the rows around it again, which over a long walk
// costs far more than the writes themselves.
struct RowWalk
{
    int kept = 0;
    int failed = 0;
    QString firstCause; // of the first row that failed
};
RowWalk walkRows(db::Recordset &rows, db::Connection &connection, const TransferProgress &progress, int minimum,
                 bool yieldEachRow, std::initializer_list<db::Recordset *> writers,
                 const std::function<void()> &unit);

} // namespace transfer
