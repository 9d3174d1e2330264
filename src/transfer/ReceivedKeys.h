#pragma once

#include "platform/db/Database.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace db {
class Recordset;
}

namespace transfer {

// The rows of another file that a file has taken in, each by a key made of the row's own identifiers, kept in a
// table of its own in that file ("vr_received"), which the programs that know the file's other tables never read.
// A transfer commits the two sides of a row in two transactions, one per side (see WrittenFiles); a process dying
// between them leaves a row done on the side committed first and still to do on the other. Where doing the row
// again would post it twice (an amount added, a row appended that has no identifier of its own, a correction taken
// off), the side committed first records the row's key in the same transaction, and the rerun looks for it.
class ReceivedKeys
{
public:
    // Makes the table when the file lacks it (a write of its own, so before any transaction on the file).
    explicit ReceivedKeys(const db::Database &file);

    bool contains(const QString &key) const;
    // Within the transaction that writes the row's effects.
    void add(const QString &key) const;
    // Forgets every key of a table (keys made for that table name, see below) but those still to be looked for:
    // the rows still waiting on the other side. Other tables' keys in the file stay.
    void keepOnly(const QString &table, const QSet<QString> &keys) const;

private:
    db::Database m_file;
    QString m_table;
};

// The key of a tablet row by its identifiers, in order: the first is one of the tablet's running numbers, unique
// across tablets and years (DigerId: a movement's posting, whose movements are one per card, so the card code
// follows it; SeriNoDiger: an invoice line). A row whose first identifier is empty is known by every value it holds
// but its new-row flag and delivery columns instead (also the key of a row that has no identifier at all: none
// named).
QString rowKey(const QString &table, const db::Recordset &row, std::initializer_list<const char *> identifiers);
// The key of a row of another file still waiting to be taken: every value it holds but its marks, and its place in
// its table (which stays while it waits), so that two rows alike are two rows.
QString waitingKey(const QString &table, const db::Recordset &row);
// The keys of every row a walk is about to take (keyOf reads the current row); the walk then starts at its first
// row again.
QSet<QString> keysOf(db::Recordset &rows, const std::function<QString()> &keyOf);

} // namespace transfer
