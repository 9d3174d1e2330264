#include "transfer/walk/RowBatch.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "transfer/failures/DamagedFiles.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/walk/BusyWait.h"
#include "transfer/walk/Handoff.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <exception>
#include <utility>

namespace transfer {

namespace {

// After a batch that held its files for its full time: long enough for a waiting tablet's poll to find them free.
constexpr int kPauseMs = 2 * BusyWait::kPollMs;

int rowsRunning = 0;

std::function<void()> &rowCheck()
{
    static std::function<void()> check;
    return check;
}

std::function<void(RowBatch::FaultForTests::Step, const QString &)> &stepFault()
{
    static std::function<void(RowBatch::FaultForTests::Step, const QString &)> fault;
    return fault;
}

} // namespace

RowBatch::FaultForTests::FaultForTests(std::function<void(Step step, const QString &file)> fault)
    : m_before(std::exchange(stepFault(), std::move(fault)))
{
}

RowBatch::FaultForTests::~FaultForTests()
{
    stepFault() = std::move(m_before);
}

RowBatch::RowCheckForTests::RowCheckForTests(std::function<void()> check)
    : m_before(std::exchange(rowCheck(), std::move(check)))
{
}

RowBatch::RowCheckForTests::~RowCheckForTests()
{
    rowCheck() = std::move(m_before);
}

bool RowBatch::rowRunning()
{
    return rowsRunning > 0;
}

RowBatch::RowBatch(db::Connection &connection, int maxRows, int maxMs)
    : m_sides{{connection.shared_from_this(), {}}}, m_maxRows(maxRows), m_maxMs(maxMs)
{
}

RowBatch::RowBatch(const WrittenFiles &written, int maxRows, int maxMs) : m_maxRows(maxRows), m_maxMs(maxMs)
{
    for (const db::Database &file : written) {
        const std::shared_ptr<db::Connection> connection = file.connection();
        auto side = std::find_if(m_sides.begin(), m_sides.end(),
                                 [&](const Side &s) { return s.connection == connection; });
        if (side == m_sides.end())
            m_sides.push_back({connection, {file}});
        else
            side->files.push_back(file);
    }
}

RowBatch::~RowBatch()
{
    try {
        finish();
    } catch (const std::exception &) {
        m_batch.clear();
    }
}

QString RowBatch::nameOf(const Side &side)
{
    return side.files.empty() ? side.connection->folder() : side.files.front().get().path();
}

void RowBatch::beginBatch()
{
    try {
        for (const Side &side : m_sides) {
            if (const auto &fault = stepFault())
                fault(FaultForTests::Step::Begin, nameOf(side));
            m_batch.push_back(
                side.files.empty()
                    ? std::make_unique<db::Transaction>(*side.connection, db::Transaction::Mode::Immediate)
                    : std::make_unique<db::Transaction>(db::Transaction::Lock::WrittenFiles, side.files));
        }
    } catch (...) {
        m_batch.clear();
        throw;
    }
    m_inBatch = 0;
    m_keptInBatch = 0;
    // A number no batch had before, on any tablet: the far records of this batch carry it.
    const QString id =
        QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
    for (Handoff *handoff : m_handoffs)
        handoff->begin(id);
    m_since.start();
}

void RowBatch::abandonBatch()
{
    m_batch.clear();
    for (Handoff *handoff : m_handoffs)
        handoff->abandoned();
    m_failed += m_keptInBatch;
    m_keptInBatch = 0;
}

bool RowBatch::sideLost() const
{
    return std::any_of(m_sides.begin(), m_sides.end(),
                       [](const Side &side) { return side.connection->transactionLost(); });
}

void RowBatch::requireSidesKept(const QString &cause)
{
    for (const Side &side : m_sides) {
        if (!side.connection->transactionLost())
            continue;
        const QString file = nameOf(side);
        abandonBatch();
        throw db::DatabaseError(db::DatabaseError::Code::RolledBack, cause, {}, file);
    }
}

void RowBatch::undoBatch()
{
    m_batch.clear();
    for (Handoff *handoff : m_handoffs)
        handoff->undone();
    m_keptInBatch = 0;
    m_ahead = false;
}

RowEnd RowBatch::row(const std::function<void()> &writes)
{
    if (m_batch.empty())
        beginBatch();
    RowEnd end = RowEnd::Failed;
    try {
        std::vector<std::unique_ptr<db::Transaction>> units;
        if (!m_ahead)
            for (const Side &side : m_sides)
                units.push_back(std::make_unique<db::Transaction>(*side.connection));
        {
            ++rowsRunning;
            const auto ran = qScopeGuard([] { --rowsRunning; });
            writes();
            if (const auto &check = rowCheck())
                check();
        }
        for (const auto &unit : units)
            unit->commit();
        end = RowEnd::Kept;
        ++m_keptInBatch;
    } catch (const std::exception &error) {
        noteDamaged(error);
        // A file found damaged is written no further, and the other failures that end a batch would fail every row
        // after it the same way (a stopped statement each after the whole wait, holding the files meanwhile): the
        // batch goes on every side and the phase stops, naming the file.
        const bool ends = endsBatch(error);
        if (m_ahead && !ends && !sideLost()) {
            // The row's first writes have no savepoint to go back to: the whole batch goes, and its rows run
            // again, this one too (it is counted then).
            undoBatch();
            return RowEnd::BatchUndone;
        }
        ++m_failed;
        const QString cause = failureCause(error);
        if (m_firstCause.isEmpty())
            m_firstCause = cause;
        if (ends) {
            abandonBatch();
            throw;
        }
        // The rows after this one would run outside the batch, each committing on its own ahead of the other
        // sides: the whole batch goes instead, and the phase stops.
        requireSidesKept(cause);
    }
    ++m_inBatch;
    if (m_since.elapsed() >= m_maxMs) {
        commitBatch();
        // Another tablet waiting for these files polls for them (BusyWait); a batch begun at once after this commit
        // would take the lock again before it looks, and it would wait for the whole phase and then give up. The
        // pause lets it in between two batches; it costs a few per cent of a batch's second.
        QThread::msleep(kPauseMs);
    } else if (m_inBatch >= m_maxRows) {
        commitBatch();
    }
    return end;
}

void RowBatch::finish()
{
    if (!m_batch.empty())
        commitBatch();
}

void RowBatch::commitBatch()
{
    // In order: a commit that fails leaves the transactions after it rolled back (their rows stay to do) and the
    // batch over either way.
    try {
        for (Handoff *handoff : m_handoffs)
            handoff->seal();
        for (std::size_t side = 0; side < m_batch.size(); ++side) {
            if (const auto &fault = stepFault())
                fault(FaultForTests::Step::Commit, nameOf(m_sides[side]));
            m_batch[side]->commit();
        }
    } catch (...) {
        // A side committed before the failing one keeps its rows: the far records it holds let the rerun finish
        // them. Either way the batch's rows stay for the next transfer.
        abandonBatch();
        throw;
    }
    m_batch.clear();
    for (Handoff *handoff : m_handoffs)
        handoff->committed();
}

} // namespace transfer
