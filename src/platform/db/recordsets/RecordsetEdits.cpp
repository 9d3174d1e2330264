#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/db/recordsets/RecordsetInline.h"

#include <sqlite3.h>

namespace db {

// Edit and Delete act on the current row only when there truly is one: never
// after a find that matched nothing, never on a row already deleted.
void Recordset::requireWritableCurrent()
{
    dropWithdrawn();
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    if (m_lookupFailed)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("The last find matched no record"));
    if (m_pendingDeleted)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
}

void Recordset::Edit()
{
    checkOpen();
    checkUpdatable();
    requireWritableCurrent();
    const qint64 rowid = rowidAt(m_pos);
    const qint64 stamp = m_connection->changeStamp(m_schemaName);
    if (takenAgain(rowid))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    // The row as it is in the file now, not as the cache last saw it: an edit must start from what another
    // program may have committed meanwhile. Only a row the cache read under the write lock held since, with
    // nothing written through this connection after, is that row already (a find, then its edit, in a transfer).
    std::optional<QVector<QVariant>> row = rowReadUnderThisLock(rowid, stamp);
    try {
        if (!row)
            row = fetchRow(rowid);
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    if (!row)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    m_edit.beginEdit(std::move(*row), m_connection->writeLockedWork());
}

bool Recordset::EditWhere(const QString &condition, const QVariantList &parameters)
{
    checkOpen();
    checkUpdatable();
    requireWritableCurrent();
    const qint64 rowid = rowidAt(m_pos);
    m_connection->changeStamp(m_schemaName); // notices other programs' commits before the row is read
    std::optional<QVector<QVariant>> row;
    try {
        Statement read = m_connection->prepare(m_statements.fetchWhereSql(condition));
        int at = 0;
        for (const QVariant &value : parameters)
            read.bind(++at, value);
        read.bind(++at, qlonglong(rowid));
        row = fetchRow(read);
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    if (!row)
        return false;
    if (takenAgain(rowid))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    m_edit.beginEdit(std::move(*row), m_connection->writeLockedWork());
    return true;
}

void Recordset::AddNew()
{
    checkOpen();
    checkUpdatable();
    dropWithdrawn();
    try {
        m_edit.beginAdd(m_statements.defaultRow(*m_connection));
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    // The new, still unsaved row is the current record until Update or CancelUpdate.
    notify(Change::Moved, m_pos);
}

void Recordset::Update()
{
    checkOpen();
    if (m_edit.state() == EditState::None)
        fail(DatabaseError::Code::NoEdit, QStringLiteral("Update without Edit or AddNew"));
    dropWithdrawn();
    if (m_edit.state() == EditState::None) // the edited row was withdrawn by a rollback
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The edited record was withdrawn by a rollback"));
    try {
        if (m_edit.state() == EditState::Editing) {
            const qint64 rowid = rowidAt(m_pos);
            m_connection->changeStamp(m_schemaName);
            if (takenAgain(rowid)) {
                dropEdit();
                fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The edited record was deleted"));
            }
            // Written only where the row still holds what Edit read, in the same statement, so that nothing
            // another program commits can slip in between the check and the write. When Edit read the row under
            // the write lock this transaction still holds, no other program can have written since: the check
            // (a comparison of every column on each write) is left out.
            const bool locked = m_edit.lockedWork() != 0 && m_edit.lockedWork() == m_connection->writeLockedWork();
            const RowStatements::WritePlan &plan = m_statements.writePlan(
                locked ? RowStatements::WriteKind::LockedUpdate : RowStatements::WriteKind::CheckedUpdate, m_edit);
            if (!plan.fields.empty()) {
                Statement update = m_connection->prepare(plan.sql);
                int at = 0;
                for (const int field : plan.fields)
                    update.bind(++at, m_edit.value(field));
                update.bind(++at, qlonglong(rowid));
                if (!locked)
                    for (int field = 0; field < FieldCount(); ++field)
                        update.bind(++at, m_edit.original(field));
                update.run();
                if (sqlite3_changes(m_connection->handle()) == 0) {
                    // Deleted meanwhile (an action query, another recordset, another program), or changed.
                    const bool gone = !fetchRow(rowid);
                    dropEdit();
                    if (gone)
                        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The edited record was deleted"));
                    fail(DatabaseError::Code::WriteConflict,
                         QStringLiteral("The edited record was changed by another user since Edit"));
                }
            }
            m_lastModified = rowid;
            m_lastModifiedWork = 0;
            dropEdit();
            notify(Change::RowChanged, m_pos);
            return;
        }
        const RowStatements::WritePlan &plan = m_statements.writePlan(RowStatements::WriteKind::Insert, m_edit);
        Statement insert = m_connection->prepare(plan.sql);
        int at = 0;
        for (const int field : plan.fields)
            insert.bind(++at, m_edit.value(field));
        insert.run();
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    const qint64 rowid = sqlite3_last_insert_rowid(m_connection->handle());
    completeKeyset();
    if (m_connection->reinsertedSince(m_watchKey, rowid, m_openMoment)) {
        // The rowid was given out again: where this recordset still lists its old row, that row is gone.
        for (int at = positionCount() - 1; at >= 0; --at) {
            if (m_rowids[std::size_t(at)] != rowid)
                continue;
            if (at == m_pos) {
                if (!m_pendingDeleted) {
                    m_pendingDeleted = true;
                    m_deleteWork = 0;
                    notify(Change::RowChanged, at);
                }
                continue;
            }
            removeListed(at);
        }
        m_appendMoment.insert(rowid, m_connection->writeMoment());
    }
    m_appendedRows.insert(rowid);
    m_lastModified = rowid;
    m_lastModifiedWork = m_connection->currentWork();
    if (m_lastModifiedWork != 0)
        m_appendedIn.insert(rowid, m_lastModifiedWork);
    dropEdit();
    const bool wasEmpty = positionCount() == 0;
    const bool atEnd = m_pos >= positionCount();
    const int appended = positionCount();
    notify(Change::AboutToAppend, appended);
    m_rowids.push_back(rowid);
    positionsChanged();
    notify(Change::Appended, appended);
    // The row that was current before AddNew is current again; with none before (an empty recordset), the new row
    // is, so that the caller has a record to read.
    if (wasEmpty) {
        m_pos = 0;
        m_lookupFailed = false; // the row just added is the one the caller means
    } else if (atEnd)
        m_pos = positionCount();
    notify(Change::Moved, m_pos);
}

void Recordset::CancelUpdate()
{
    checkOpen();
    const bool adding = m_edit.state() == EditState::Adding;
    dropEdit();
    if (adding)
        notify(Change::Moved, m_pos);
}

void Recordset::Delete()
{
    checkOpen();
    checkUpdatable();
    if (m_edit.state() == EditState::Adding)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("Delete of a record not yet saved"));
    requireWritableCurrent();
    dropEdit();
    const qint64 rowid = rowidAt(m_pos);
    m_connection->changeStamp(m_schemaName);
    if (takenAgain(rowid))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was already deleted"));
    try {
        // Deleted only while it holds what was just read: nothing another program commits in between is deleted
        // in its place.
        const std::optional<QVector<QVariant>> row = fetchRow(rowid);
        if (!row)
            fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was already deleted"));
        Statement remove = m_connection->prepare(
            QStringLiteral("DELETE FROM %1 WHERE rowid = ? AND %2").arg(select().table, m_statements.unchangedSql()));
        QVariantList stored{qlonglong(rowid)};
        for (const QVariant &value : *row)
            stored << value;
        remove.bindAll(stored);
        remove.run();
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    if (sqlite3_changes(m_connection->handle()) == 0)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was already deleted"));
    m_pendingDeleted = true;
    m_deleteWork = m_connection->currentWork();
    notify(Change::RowChanged, m_pos);
}

void Recordset::checkUpdatable() const
{
    if (!m_keyset)
        fail(DatabaseError::Code::NotUpdatable, QStringLiteral("The recordset is not updatable"));
}

std::optional<QVector<QVariant>> Recordset::rowReadUnderThisLock(qint64 rowid, qint64 stamp) const
{
    const quint64 under = m_connection->writeLockedWork();
    if (under == 0 || under != m_windowsUnder || m_windowsEpoch != m_window.epoch() || stamp != m_cacheStamp
        || !m_window.holdsEveryField())
        return std::nullopt;
    const RowCache::Place place = m_window.find(rowid);
    if (place.window < 0)
        return std::nullopt;
    QVector<QVariant> row;
    row.reserve(FieldCount());
    for (int i = 0; i < FieldCount(); ++i)
        row.push_back(m_window.value(place, i));
    return row;
}

void Recordset::noteWindowsRead() const
{
    const quint64 under = m_connection->writeLockedWork();
    if (m_window.epoch() != m_windowsEpoch) {
        // The cache let its rows go since the last note (before this read or during it): it holds this read's.
        m_windowsEpoch = m_window.epoch();
        m_windowsUnder = under;
    } else if (under != m_windowsUnder) {
        m_windowsUnder = 0;
    }
}

std::optional<QVector<QVariant>> Recordset::fetchRow(qint64 rowid) const
{
    m_connection->changeStamp(m_schemaName); // notices other programs' commits before the row is compared
    Statement read = m_connection->prepare(m_statements.fetchSql());
    read.bind(1, qlonglong(rowid));
    return fetchRow(read);
}

std::optional<QVector<QVariant>> Recordset::fetchRow(Statement &read) const
{
    if (!read.next())
        return std::nullopt;
    QVector<QVariant> row;
    row.reserve(FieldCount());
    for (int i = 0; i < FieldCount(); ++i)
        row.push_back(read.value(i));
    return row;
}

} // namespace db
