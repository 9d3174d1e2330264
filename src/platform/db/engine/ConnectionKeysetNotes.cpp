// What the keysets keep on the connection: notes on their selects, their layouts, and the tallies offered to them.
#include "platform/db/engine/Connection.h"

#include <sqlite3.h>

namespace db {

void Connection::noteKeys(const QString &keysetSql, KeysNote note)
{
    // Selects with their values written in come in endless variety: the notes start over rather than grow.
    if (m_keysNotes.size() >= kMaxCachedStatements * 4 && !m_keysNotes.contains(keysetSql))
        m_keysNotes.clear();
    m_keysNotes.insert(keysetSql, note);
}

void Connection::keepKeysetLayout(const TableSchema *table, std::shared_ptr<const KeysetLayout> layout)
{
    // Each layout holds its file's stored schema: schemas read again leave theirs behind, so the kept ones are few.
    if (m_keysetLayouts.size() >= kMaxCachedStatements && !m_keysetLayouts.contains(table))
        m_keysetLayouts.clear();
    m_keysetLayouts.insert(table, std::move(layout));
}

void Connection::offerTally(const QString &alias, const QString &table, const TableTally &tally)
{
    m_tallies.insert(alias + QLatin1Char('.') + table.toCaseFolded(),
                     OfferedTally{tally, sqlite3_total_changes64(handle()), m_generation});
}

std::optional<TableTally> Connection::offeredTally(const QString &alias, const QString &table)
{
    const auto found = m_tallies.find(alias + QLatin1Char('.') + table.toCaseFolded());
    if (found == m_tallies.end())
        return std::nullopt;
    const std::optional<quint32> counter = found->generation == m_generation
                                                   && found->writesSoFar == sqlite3_total_changes64(handle())
                                               ? fileChangeCounter(handle(), alias.toUtf8())
                                               : std::nullopt;
    if (!counter || *counter != found->tally.changeCounter) {
        m_tallies.erase(found);
        return std::nullopt;
    }
    return found->tally;
}

} // namespace db
