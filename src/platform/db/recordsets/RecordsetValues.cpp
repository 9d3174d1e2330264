/*
 * Reads and assigns the fields of a recordset. Reading the current row takes an open edit first,
 * then the stored row: from m_snapshot, or for a keyset from the row cache m_window, which
 * cachedRow fills and checks. Assignments go into m_edit and need an edit begun before. Access by
 * name looks up the index and continues with the overload for it.
 */
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/db/recordsets/RecordsetInline.h"
#include "platform/vb/Conversion.h"

#include <algorithm>

namespace db {

int Recordset::FieldCount() const
{
    return int(m_columns.size());
}

QString Recordset::FieldName(int index) const
{
    checkIndex(index);
    return m_columns[index].name;
}

FieldType Recordset::fieldType(int index) const
{
    checkIndex(index);
    return m_columns[index].type;
}

int Recordset::fieldIndex(const QString &name) const
{
    // A negative result means the name is unknown; the callers here that take a name turn it into
    // UnknownField before using it as an index.
    return m_names.indexOf(name, m_columns);
}

Field Recordset::Fields(int index)
{
    checkIndex(index);
    return Field(*this, index);
}

Field Recordset::Fields(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        fail(DatabaseError::Code::UnknownField, QStringLiteral("Unknown field %1").arg(name));
    return Field(*this, index);
}

void Recordset::checkIndex(int index) const
{
    if (index < 0 || index >= FieldCount())
        fail(DatabaseError::Code::UnknownField, QStringLiteral("No field at position %1").arg(index));
}

QVariant Recordset::value(int index) const
{
    checkOpen();
    checkIndex(index);
    // The edit is asked before the cursor, so assigned values read back at once and a row being
    // added needs no current row.
    if (m_edit.state() != EditState::None)
        return fromStorage(m_edit.value(index), m_columns[index].type);
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    if (currentDeleted())
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    return fieldValue(m_pos, index);
}

QVariant Recordset::value(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        fail(DatabaseError::Code::UnknownField, QStringLiteral("Unknown field %1").arg(name));
    return value(index);
}

// Reads a listed row without moving to it. A bad position or index, a closed recordset, a deleted
// row or a DatabaseError gives an empty QVariant instead of an exception. An open edit is passed
// over: the stored value is returned.
QVariant Recordset::valueAt(int position, int index) const
{
    if (!m_open || !m_connection->isOpen() || position < 0 || position >= positionCount() || index < 0
        || index >= FieldCount() || (currentDeleted() && position == m_pos))
        return {};
    // A changed id means that m_alias now names another attachment than the one this keyset was
    // made on, whose rowids would mean other rows.
    if (m_keyset && m_connection->attachmentId(m_alias) != m_attachmentId)
        return {};
    try {
        return fieldValue(position, index);
    } catch (const DatabaseError &) {
        return {};
    }
}

void Recordset::setValue(int index, const QVariant &value)
{
    checkOpen();
    checkIndex(index);
    if (m_edit.state() == EditState::None)
        fail(DatabaseError::Code::NoEdit, QStringLiteral("Field assignment without Edit or AddNew"));
    // Converted into a local first, so a value that does not fit the field's type throws before
    // the edit is touched.
    QVariant stored;
    try {
        stored = toStorage(value, m_columns[index].type);
    } catch (const vb::ConversionError &e) {
        throw vb::ConversionError(QStringLiteral("Type mismatch in field %1: %2")
                                      .arg(m_columns[index].name, QString::fromUtf8(e.what()))
                                      .toStdString());
    }
    m_edit.assign(index, std::move(stored));
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        fail(DatabaseError::Code::UnknownField, QStringLiteral("Unknown field %1").arg(name));
    setValue(index, value);
}

QVariant Recordset::fieldValue(int position, int index) const
{
    const FieldType type = m_columns[std::size_t(index)].type;
    // Without a keyset, m_rowids holds indexes into m_snapshot, not rowids. If the entries are 0,
    // 2, 3 after a removal, position 1 reads snapshot row 2; the snapshot itself need not shift.
    if (!m_keyset)
        return fromStorage(m_snapshot[std::size_t(m_rowids[std::size_t(position)])][index], type);
    m_window.readField(index);
    // The place is taken after the read: a window read may have narrowed what windows hold.
    const RowCache::Place place = cachedRow(position);
    return m_window.value(place, index, type);
}

// Finds where the cached values of a listed row lie, loading a window around it when needed. The
// way goes from the row checked last, to the row after it, to a search of the windows, to the
// database. It throws RecordDeleted when the row is gone.
RowCache::Place Recordset::cachedRow(int position) const
{
    // The stamp first: a walk forward past the rows listed reads their values as it lists them, and those go into
    // a cache that holds what the file holds now.
    const qint64 stamp = m_connection->changeStamp(m_schemaName);
    // A different stamp means the cached values may be out of date, so the whole cache is emptied
    // before anything is taken from it.
    if (stamp != m_cacheStamp) {
        m_window.clear();
        m_cacheStamp = stamp;
    }
    const qint64 id = rowidAt(position, true);
    // The fields of one row are read one after another: while nothing was written, rolled back or committed by
    // another program since the row passed the checks below, and the cache kept its rows, it passes them again.
    const qsizetype rollbacks = m_connection->rollbackCount();
    // Position and rowid are both compared, because a removal can bring another row to the same
    // position. The epoch guards the place itself, which points into windows the cache may have
    // let go.
    if (m_checkedRow.position == position && m_checkedRow.rowid == id && m_checkedRow.stamp == stamp
        && m_checkedRow.rollbacks == rollbacks && stamp == m_cacheStamp && m_checkedRow.epoch == m_window.epoch())
        return m_checkedRow.place;
    const CheckedRow previous = m_checkedRow;
    // Forgotten before the checks, so that a throw leaves no row marked as checked. The copy in
    // previous still serves the step to the next row.
    m_checkedRow = {};
    if (withdrawn(id))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was withdrawn by a rollback"));
    if (takenAgain(id))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was deleted"));
    // A walk's next row mostly lies right after the one before it.
    RowCache::Place place = previous.position == position - 1 && previous.epoch == m_window.epoch()
                                ? m_window.next(previous.place, id)
                                : RowCache::Place{};
    // The step fails at the end of a window or after a jump, and then the windows are searched.
    if (place.window < 0)
        place = m_window.find(id);
    if (place.window < 0) {
        // A row the engine cannot read (damaged, or larger than it reads) is said with its file.
        try {
            m_window.load(*m_connection, m_rowids, position);
            noteWindowsRead();
        } catch (const DatabaseError &e) {
            throw e.inFile(m_file);
        }
        place = m_window.find(id);
        // The load was asked for this very row, so if it is still not found, the database no
        // longer has it.
        if (place.window < 0)
            fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was deleted"));
    }
    // The epoch is read after the load, which may have emptied the cache and raised it; an earlier
    // value would make the next shortcut fail.
    m_checkedRow = {position, id, stamp, rollbacks, m_window.epoch(), place};
    return place;
}

bool Recordset::appendedAndWithdrawn(qint64 rowid) const
{
    // Answers for appended rows whose rollback has not been settled yet; other rowids give false.
    const auto it = m_appendedIn.constFind(rowid);
    return it != m_appendedIn.constEnd() && m_connection->wasRolledBack(*it);
}

void Recordset::readNewCuts() const
{
    m_cutsForeignToAnySeen = m_connection->foreignCommitsToAny();
    const quint64 foreign = m_connection->foreignCommits(m_schemaName);
    // Without new foreign commits to this schema the cut already known still holds, and the
    // connection is not asked for it.
    if (foreign == m_cutsForeignSeen)
        return;
    m_cutsForeignSeen = foreign;
    const Connection::Cut cut = m_connection->lowestCutSince(m_schemaName, m_tableName, m_cutSeq);
    m_cutSeq = cut.seq;
    // The level can go down but not up: 500 followed by a cut at 320 gives 320, and a later one at
    // 700 leaves it there. m_cutSeq is where the next call goes on from.
    m_cutLevel = std::min(m_cutLevel, cut.level);
}

} // namespace db
