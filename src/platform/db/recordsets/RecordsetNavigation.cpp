/*
 * Moves the cursor of a recordset by position, bookmark or step, and keeps the list of rows in
 * line with deletions and rollbacks. The public moves check that the recordset is open, call
 * dropWithdrawn, validate the target and hand it to moveTo, which changes m_pos. A deleted current
 * row keeps its place in m_rowids until moveTo leaves it, so callers count targets in the list
 * that still holds it and moveTo corrects them. Position -1 stands before the first row and
 * positionCount() after the last.
 */
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/db/recordsets/RecordsetInline.h"

#include <algorithm>

namespace db {

bool Recordset::Bof() const
{
    checkOpen();
    return positionCount() == 0 || m_pos < 0;
}

bool Recordset::Eof() const
{
    checkOpen();
    return atEnd();
}

int Recordset::RecordCount() const
{
    checkOpen();
    // A deleted current row still has a position but is no longer counted: five listed rows with
    // the current one deleted give 4.
    return positionCount() - (currentDeleted() ? 1 : 0);
}

int Recordset::AbsolutePosition() const
{
    checkOpen();
    return hasCurrent() ? m_pos : -1;
}

void Recordset::SetAbsolutePosition(int position)
{
    checkOpen();
    dropWithdrawn();
    if (position < 0 || position >= RecordCount())
        fail(DatabaseError::Code::InvalidArgument, QStringLiteral("No record at position %1").arg(position));
    // Callers count without the deleted row, the list still has it. With row 2 of five deleted,
    // position 2 becomes list index 3, which moveTo lowers to 2 again once the row is erased.
    moveTo(m_pendingDeleted && position >= m_pos ? position + 1 : position);
}

Recordset::BookmarkId Recordset::Bookmark() const
{
    checkOpen();
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    return rowidAt(m_pos);
}

void Recordset::SetBookmark(BookmarkId bookmark)
{
    checkOpen();
    dropWithdrawn();
    completeKeyset();
    // From the end: a row appended under a reused rowid comes after the deleted row that had it.
    const auto it = std::find(m_rowids.rbegin(), m_rowids.rend(), bookmark);
    // Turns the reverse iterator into a forward index: a match at index 3 of five is one step from
    // rbegin, so 4 - 1 = 3. No match gives -1, refused before it is used.
    const int position = int(m_rowids.rend() - it) - 1;
    if (it == m_rowids.rend() || (m_pendingDeleted && position == m_pos))
        fail(DatabaseError::Code::InvalidArgument, QStringLiteral("Not a bookmark of this recordset"));
    moveTo(position);
}

Recordset::BookmarkId Recordset::LastModified() const
{
    checkOpen();
    if (m_lastModified < 0)
        fail(DatabaseError::Code::InvalidArgument, QStringLiteral("No record was written yet"));
    if (m_connection->wasRolledBack(m_lastModifiedWork))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record last added was withdrawn by a rollback"));
    return m_lastModified;
}

void Recordset::moveTo(int target)
{
    // Leaving a row abandons its pending edit, as moving off an edited record always did.
    dropEdit();
    m_lookupFailed = false;
    if (m_pendingDeleted) {
        // The list is completed before its length is taken, so that before and the later
        // positionCount() differ by just the erased row.
        completeKeyset();
        const int deleted = m_pos;
        const int before = positionCount();
        // Listeners hear of the removal while the row is still listed, and again once the list is
        // shorter and the flag is down.
        notify(Change::AboutToRemove, deleted);
        m_rowids.erase(m_rowids.begin() + deleted);
        positionsChanged();
        m_pendingDeleted = false;
        notify(Change::Removed, deleted);
        // A target past the end stays past the end of the shortened list, and one behind the
        // deleted row moves up by one. With row 2 of five deleted, MoveNext asks for 3 and lands
        // on 2, the row that followed.
        if (target >= before)
            target = positionCount();
        else if (target > deleted)
            --target;
    }
    m_pos = std::clamp(target, -1, positionCount());
    notify(Change::Moved, m_pos);
}

void Recordset::MoveFirst()
{
    checkOpen();
    dropWithdrawn();
    if (RecordCount() == 0)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    // Index 1 exists here, since RecordCount() leaves out the deleted row and was not 0; moveTo
    // brings it down to 0.
    moveTo(m_pendingDeleted && m_pos == 0 ? 1 : 0);
}

void Recordset::MoveLast()
{
    checkOpen();
    dropWithdrawn();
    if (RecordCount() == 0)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    const int last = positionCount() - 1;
    moveTo(m_pendingDeleted && m_pos == last ? last - 1 : last);
}

void Recordset::MoveNext()
{
    checkOpen();
    dropWithdrawn();
    // Before the first row this is allowed and leads from -1 to 0; from the last row it leads to
    // the end, where the next call fails.
    if (atEnd())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    moveTo(m_pos + 1);
}

void Recordset::MovePrevious()
{
    checkOpen();
    dropWithdrawn();
    if (Bof())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    moveTo(m_pos - 1);
}

void Recordset::Move(int rows)
{
    checkOpen();
    dropWithdrawn();
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    // A step of 0 would otherwise erase the deleted row and land on its successor.
    if (rows == 0 && m_pendingDeleted)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    // The deleted row sits at m_pos itself, so counting from it skips it in both directions.
    const qint64 target = qint64(m_pos) + rows;
    // The sum is made in 64 bits, so position 3 plus 2147483647 becomes the end position instead
    // of overflowing an int.
    moveTo(target < 0 ? -1 : target >= positionCount() ? positionCount() : int(target));
}

void Recordset::settleWithdrawn()
{
    if (m_pendingDeleted && m_connection->wasRolledBack(m_deleteWork)) {
        // The deletion was rolled back: the row is there again.
        m_pendingDeleted = false;
        m_deleteWork = 0;
        notify(Change::RowChanged, m_pos);
    }
    if (m_appendedIn.isEmpty())
        return;
    // The appended rows are gone through just when the connection has counted another rollback
    // since the last pass.
    if (m_connection->rollbackCount() != m_rollbacksSeen) {
        m_rollbacksSeen = m_connection->rollbackCount();
        for (auto it = m_appendedIn.begin(); it != m_appendedIn.end();) {
            if (!m_connection->wasRolledBack(*it)) {
                ++it;
                continue;
            }
            // The key is read before erase, which invalidates the iterator.
            const qint64 rowid = it.key();
            it = m_appendedIn.erase(it);
            // Appended rows sit at the end, so the search from there is short.
            for (int at = positionCount() - 1; at >= 0; --at) {
                if (rowidAt(at) != rowid)
                    continue;
                if (at == m_pos) {
                    // The current row is gone: it leaves at the next move, as a deleted one does.
                    if (!m_pendingDeleted || m_deleteWork != 0) {
                        // The edit is dropped with the row it belonged to. A zero m_deleteWork
                        // marks a row lost by the rollback of its own append, and such a row is
                        // not marked twice.
                        dropEdit();
                        m_pendingDeleted = true;
                        m_deleteWork = 0;
                        notify(Change::RowChanged, at);
                    }
                } else {
                    removeListed(at);
                }
                break;
            }
        }
    }
    // Outside any transaction, what was not rolled back has been committed for good.
    if (!m_connection->inTransaction())
        m_appendedIn.clear();
}

} // namespace db
