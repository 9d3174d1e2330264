// The bookkeeping of transactions: a frame per open transaction or savepoint, what a rollback undid, and whether
// the engine ended a transaction by itself.
#include "platform/db/base/DatabaseError.h"
#include "platform/db/engine/Connection.h"

#include <sqlite3.h>

namespace db {

bool Connection::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

bool Connection::transactionLost() const
{
    return !m_frames.isEmpty() && m_db && sqlite3_get_autocommit(m_db);
}

void Connection::requireTransactionKept() const
{
    if (transactionLost())
        throw DatabaseError(DatabaseError::Code::RolledBack,
                            QStringLiteral("The engine rolled the transaction back after a failed statement"));
}

quint64 Connection::beginWork()
{
    if (m_frames.isEmpty()) {
        m_checkedInTransaction.clear();
        m_writeLocked = false;
    }
    m_frames.append(Frame{m_nextWork++, {}});
    return m_frames.back().serial;
}

void Connection::commitWork()
{
    if (m_frames.isEmpty())
        return;
    const Frame done = m_frames.takeLast();
    // Released into the enclosing transaction: its rows live or die with that one.
    if (!m_frames.isEmpty()) {
        m_frames.back().committedInside << done.serial << done.committedInside;
    }
}

void Connection::rollBackWork()
{
    if (m_frames.isEmpty())
        return;
    const Frame done = m_frames.takeLast();
    m_rolledBack.insert(done.serial);
    for (const quint64 inner : done.committedInside)
        m_rolledBack.insert(inner);
    ++m_generation;
}

} // namespace db
