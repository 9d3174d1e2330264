/*
 * Searches a recordset for the first row that meets a criterion, forwards or backwards, and makes
 * it the current row. The four public finds differ only in the direction they pass on, which
 * becomes a start position and a step of 1 or -1. A keyset is searched through the connection's
 * narrowing or the finder, a snapshot by testing its stored rows one at a time. Either way a
 * negative position means no match: the current position then stays, and the failed lookup is
 * noted, which makes Edit and Delete refuse until it is cleared.
 */
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/recordsets/KeysetFinder.h"
#include "platform/db/recordsets/LikeNarrowing.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/db/recordsets/RecordsetInline.h"

namespace db {

namespace {

// A criterion that comes out Null is no match, as in an SQL Where.
bool isTrue(const QVariant &stored)
{
    return isNullValue(stored) ? false : stored.toDouble() != 0.0;
}

} // namespace

bool Recordset::FindFirst(const QString &criteria)
{
    return find(criteria, Direction::First);
}

bool Recordset::FindLast(const QString &criteria)
{
    return find(criteria, Direction::Last);
}

bool Recordset::FindNext(const QString &criteria)
{
    return find(criteria, Direction::Next);
}

bool Recordset::FindPrevious(const QString &criteria)
{
    return find(criteria, Direction::Previous);
}

bool Recordset::find(const QString &criteria, Direction direction)
{
    checkOpen();
    dropWithdrawn();
    const TranslatedCriterion criterion = m_translation.criterion(criteria, m_findScope);
    // The lambda below indexes m_rowids directly, so a list opened only in part must be whole
    // first.
    completeKeyset();
    const int count = positionCount();
    int start = 0;
    int step = 1;
    switch (direction) {
    case Direction::First:
        break;
    case Direction::Last:
        start = count - 1;
        step = -1;
        break;
    case Direction::Next:
        start = m_pos < 0 ? 0 : m_pos + 1;
        break;
    case Direction::Previous:
        // From past the end the last row is tried first; from row 0 the start is -1, which is no
        // position, so nothing matches.
        start = m_pos >= count ? count - 1 : m_pos - 1;
        step = -1;
        break;
    }

    int found = -1;
    if (m_keyset) {
        // Passes over rows still listed but no longer there: the current one once deleted, those a
        // rollback withdrew, and those whose rowid now belongs to another row.
        const auto usable = [this](int at) {
            const qint64 rowid = m_rowids[std::size_t(at)];
            return !(m_pendingDeleted && at == m_pos) && !withdrawn(rowid) && !takenAgain(rowid);
        };
        try {
            // A search list moved to the first name typed: the names its keystroke listed answer.
            const std::shared_ptr<LikeNarrowing> &narrowing = m_connection->likeNarrowing();
            std::optional<int> kept;
            if (narrowing && !m_findScope.isEmpty())
                kept = narrowing->find(*m_connection, m_schemaName, m_keysetSql, m_rowids, criterion, start, step,
                                       usable);
            // An empty kept means the narrowing has no answer and the finder must search; a
            // negative one is an answer, no match.
            found = kept ? *kept : m_finder->find(criterion, start, step, usable);
        } catch (const DatabaseError &e) {
            throw e.inFile(m_file);
        }
    } else {
        found = firstSnapshotMatch(criterion, start, step);
    }
    m_noMatch = found < 0;
    if (m_noMatch)
        m_lookupFailed = true;
    else
        moveTo(found);
    return !m_noMatch;
}

int Recordset::firstSnapshotMatch(const TranslatedCriterion &criterion, int start, int step) const
{
    // A snapshot has no table to ask; each row's values are bound in turn under the field names, after the
    // criterion's literals.
    const int literals = int(criterion.literals.size());
    QStringList fields;
    // With two literals the first field is ?3 and the second ?4.
    for (int i = 0; i < FieldCount(); ++i)
        fields << QStringLiteral("?%1 AS ").arg(literals + i + 1) + quoteIdentifier(m_columns[i].name);
    if (fields.isEmpty())
        return -1;
    const QString sql =
        QStringLiteral("SELECT (%1) FROM (SELECT %2)").arg(criterion.sql, fields.join(QStringLiteral(", ")));
    try {
        Statement test = m_connection->prepare(sql);
        for (int k = 0; k < literals; ++k)
            test.bind(k + 1, criterion.literals.at(k));
        for (int at = start; at >= 0 && at < positionCount(); at += step) {
            // In a snapshot m_rowids holds indexes into m_snapshot, not rowids of a table.
            const QVector<QVariant> &row = m_snapshot[std::size_t(m_rowids[std::size_t(at)])];
            for (int i = 0; i < row.size(); ++i)
                test.bind(literals + i + 1, row[i]);
            const bool match = test.next() && isTrue(test.value(0));
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            test.reset();
            if (match)
                return at;
        }
    } catch (const DatabaseError &e) {
        throw e.inFile(m_file);
    }
    return -1;
}

} // namespace db
