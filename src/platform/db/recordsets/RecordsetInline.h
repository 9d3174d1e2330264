#pragma once

// The members of Recordset that a move or a field read calls on every row, defined here so that each of the
// recordset's sources (Recordset*.cpp, the only ones to include this) compiles them in place as one source did.

#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"

namespace db {

inline void Recordset::checkOpen() const
{
    if (!m_open)
        fail(DatabaseError::Code::Closed, QStringLiteral("The recordset is closed"));
    if (!m_connection->isOpen())
        fail(DatabaseError::Code::Closed, QStringLiteral("The database connection is closed"));
    if (m_keyset && m_connection->generation() != m_attachmentSeenAt) {
        if (m_connection->attachmentId(m_alias) != m_attachmentId)
            fail(DatabaseError::Code::Closed, QStringLiteral("The database file was closed; refresh the recordset"));
        m_attachmentSeenAt = m_connection->generation();
    }
}

inline bool Recordset::currentDeleted() const
{
    return m_pendingDeleted && !m_connection->wasRolledBack(m_deleteWork);
}

inline qint64 Recordset::rowidAt(int position, bool reading) const
{
    // A long walk that reads values lists the next rows with the fields it reads, in one pass over the table; a
    // jump far ahead lists the rows it passes over without their values.
    while (position >= int(m_rowids.size()) && m_partialCount >= 0 && m_inRowidOrder)
        listMore(position, reading && m_window.walking() && position - int(m_rowids.size()) < m_window.stretchRows());
    if (position >= int(m_rowids.size()))
        completeKeyset();
    return m_rowids[std::size_t(position)];
}

inline bool Recordset::withdrawn(qint64 rowid) const
{
    return !m_appendedIn.isEmpty() && appendedAndWithdrawn(rowid);
}

inline bool Recordset::takenAgain(qint64 rowid) const
{
    if (!m_keyset)
        return false;
    // Callers ask Connection::changeStamp first, which notices other programs' commits.
    readCuts();
    if (rowid > m_cutLevel && !m_appendedRows.contains(rowid))
        return true;
    return m_connection->reinsertedSince(m_watchKey, rowid, m_appendMoment.value(rowid, m_openMoment));
}

inline void Recordset::readCuts() const
{
    // Asked for every row read: no other program's commit noticed since, to any file, settles it at once.
    if (m_connection->foreignCommitsToAny() != m_cutsForeignToAnySeen)
        readNewCuts();
}

} // namespace db
