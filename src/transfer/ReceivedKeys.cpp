/*
 * Keeps, in a one-column table inside the receiving file, the keys of rows that file has already
 * taken, and builds those keys. Each key is a string that opens with a table name and the
 * separator 0x1f, so keys of several tables can share the one table and still be pruned apart.
 * rowKey and waitingKey make the key of one row, contains and add ask for it and record it, and
 * keysOf gathers the keys of the rows still waiting into the kind of set keepOnly needs to drop
 * the rest. The constructor must run first, since the other methods expect the table to be there.
 */
#include "transfer/ReceivedKeys.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlIdentifier.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>
#include <QStringList>

namespace transfer {

ReceivedKeys::ReceivedKeys(const db::Database &file)
    : m_file(file), m_table(db::quoteIdentifier(file.alias()) + QStringLiteral(".vr_received"))
{
    const std::shared_ptr<db::Connection> connection = m_file.connection();
    bool there = false;
    {
        // The block ends the read of sqlite_master before the table is made, and looking first
        // means a file that already has the table is not written to.
        db::Statement exists = connection->prepare(
            QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name='vr_received'")
                .arg(db::quoteIdentifier(file.alias())),
            false);
        there = exists.next();
    }
    if (!there)
        connection->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Anahtar TEXT PRIMARY KEY)").arg(m_table));
}

bool ReceivedKeys::contains(const QString &key) const
{
    db::Statement find = m_file.connection()->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE Anahtar=?").arg(m_table));
    find.bind(1, key);
    const bool found = find.next();
    // A SELECT standing on a row keeps its read open in SQLite, so it is ended as soon as the
    // answer is known.
    find.reset();
    return found;
}

void ReceivedKeys::add(const QString &key) const
{
    // OR IGNORE makes adding a key twice harmless: the primary key keeps one copy and no error is
    // raised.
    db::Statement insert = m_file.connection()->prepare(
        QStringLiteral("INSERT OR IGNORE INTO %1 (Anahtar) VALUES (?)").arg(m_table));
    insert.bind(1, key);
    insert.run();
}

void ReceivedKeys::keepOnly(const QString &table, const QSet<QString> &keys) const
{
    // The separator belongs to the prefix: without it, pruning table "Har" would also take the
    // keys of a table "Harf".
    const QString own = table + QChar(0x1f);
    db::Transaction prune(db::Transaction::Lock::WrittenFiles, {m_file});
    // Keys are collected first and deleted once the read has ended, so the table does not change
    // under its own walk.
    QStringList gone;
    {
        db::Statement all = m_file.connection()->prepare(QStringLiteral("SELECT Anahtar FROM %1").arg(m_table), false);
        while (all.next()) {
            const QString key = all.value(0).toString();
            if (key.startsWith(own) && !keys.contains(key))
                gone << key;
        }
    }
    for (const QString &key : gone) {
        db::Statement remove = m_file.connection()->prepare(
            QStringLiteral("DELETE FROM %1 WHERE Anahtar=?").arg(m_table));
        remove.bind(1, key);
        remove.run();
    }
    prune.commit();
}

QString rowKey(const QString &table, const db::Recordset &row, std::initializer_list<const char *> identifiers)
{
    const QChar separator(0x1f);
    QStringList values{table};
    // The first identifier alone decides. With "Har" and identifiers holding 57 and "A1" the key
    // is Har, 57, A1 joined by 0x1f; a later identifier that is empty still keeps its place.
    if (identifiers.size() > 0 && !row.value(QLatin1String(*identifiers.begin())).toString().isEmpty()) {
        for (const char *identifier : identifiers)
            values << row.value(QLatin1String(identifier)).toString();
        return values.join(separator);
    }
    // An empty second part marks a key made of values. It cannot equal a key made of identifiers,
    // whose second part is never empty.
    values << QString();
    // Marks that change while the row waits are left out: its new-row flag and the tablets' delivery columns.
    static const QRegularExpression mark(QStringLiteral("^(yeni|tablet[0-9]+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored at both ends, so "Tablet12" is skipped while "TabletNo" stays in the
    // key. Values go in without their field names, so the order of the columns is part of the key.
    for (int field = 0; field < row.FieldCount(); ++field)
        if (!mark.match(row.FieldName(field)).hasMatch())
            values << row.value(field).toString();
    return values.join(separator);
}

QString waitingKey(const QString &table, const db::Recordset &row)
{
    return rowKey(table, row, {}) + QChar(0x1f) + QString::number(row.Bookmark());
}

QSet<QString> keysOf(db::Recordset &rows, const std::function<QString()> &keyOf)
{
    QSet<QString> keys;
    for (; !rows.Eof(); rows.MoveNext())
        keys.insert(keyOf());
    // The walk started at the current row and ended past the last one; an empty recordset has no
    // first row to go back to.
    if (rows.RecordCount() > 0)
        rows.MoveFirst();
    return keys;
}

} // namespace transfer
