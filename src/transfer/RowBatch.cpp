/*
 * Commits row writes in batches, so that a long walk does not pay for a commit per row and a bad
 * row does not cost its neighbours. RowBatch::row opens the outer transaction when none is open,
 * runs the row in a nested one, and commits the outer one once a row or time limit is reached.
 * walkRows drives it over a recordset, one call per row, and must call finish for the rows left in
 * the last batch.
 */
#include "transfer/RowBatch.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "transfer/FailureCause.h"
#include "transfer/TransferSession.h"

#include <exception>

namespace transfer {

namespace {

// One check for the whole process, shared by every RowBatch and built on first use.
std::function<void()> &rowCheck()
{
    static std::function<void()> check;
    return check;
}

} // namespace

void RowBatch::setRowCheck(std::function<void()> check)
{
    rowCheck() = std::move(check);
}

RowBatch::RowBatch(db::Connection &connection, int maxRows, int maxMs)
    : m_connection(connection), m_maxRows(maxRows), m_maxMs(maxMs)
{
}

RowBatch::~RowBatch()
{
    // A destructor must not throw, least of all while another exception is passing through, so a
    // failed commit is dropped here; callers who need to know call finish themselves.
    try {
        finish();
    } catch (const std::exception &) {
        m_batch.reset();
    }
}

bool RowBatch::row(const std::function<void()> &writes)
{
    // Opened only when a row arrives, so a walk without rows takes no write lock.
    if (!m_batch) {
        m_batch.emplace(m_connection, db::Transaction::Mode::Immediate);
        m_inBatch = 0;
        m_since.start();
    }
    bool kept = false;
    try {
        // An exception from the writes or the check leaves this block before the commit, which
        // undoes this row and leaves the batch open.
        db::Transaction unit(m_connection);
        writes();
        if (const auto &check = rowCheck())
            check();
        unit.commit();
        kept = true;
        ++m_kept;
    } catch (const std::exception &error) {
        ++m_failed;
        if (m_firstCause.isEmpty())
            m_firstCause = failureCause(error);
    }
    ++m_inBatch;
    // Failed rows count towards the limit too. Time is looked at only between rows: with the
    // defaults a batch ends at row 300, or after the first row that finishes at 100 ms or later.
    if (m_inBatch >= m_maxRows || m_since.elapsed() >= m_maxMs)
        commitBatch();
    return kept;
}

void RowBatch::finish()
{
    if (m_batch)
        commitBatch();
}

void RowBatch::commitBatch()
{
    // A batch whose commit fails is rolled back whole (its rows stay new) and over either way.
    try {
        m_batch->commit();
    } catch (...) {
        m_batch.reset();
        throw;
    }
    m_batch.reset();
}

RowWalk walkRows(db::Recordset &rows, db::Connection &connection, const TransferProgress &progress, int minimum,
                 bool yieldEachRow, std::initializer_list<db::Recordset *> writers,
                 const std::function<void()> &unit)
{
    progress.setRange(minimum, rows.RecordCount() + 1);
    RowBatch batch(connection);
    RowWalk walk;
    int position = 0;
    for (; !rows.Eof(); rows.MoveNext()) {
        progress.setValue(++position);
        if (batch.row(unit)) {
            ++walk.kept;
        } else {
            ++walk.failed;
            cancelEdits(writers);
        }
        if (yieldEachRow)
            progress.doEvents();
    }
    // A commit that fails throws from here, so the counts are returned only when the last batch is
    // in the file.
    batch.finish();
    walk.firstCause = batch.firstCause();
    return walk;
}

} // namespace transfer
