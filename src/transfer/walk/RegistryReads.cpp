/*
 * Answers from the registry whether a tablet folder may transfer under its number, and builds the
 * owner its handoffs work for. The queries go through texts(), which puts in the table's name and
 * binds the values. ownerOf() refuses a folder before it looks for the folders that one took over,
 * while requireOwnTable() works on a path, ahead of any open database.
 */
#include "transfer/walk/RegistryReads.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/FileTables.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/engine/StoredObject.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "transfer/failures/FailureCause.h"

namespace transfer {

QString RegistryReads::table(const db::Database &registry, const char *name)
{
    // Only the alias is quoted: `name` goes into the SQL as it stands, so it has to be a plain
    // identifier like the class's constants.
    return db::quoteIdentifier(registry.alias()) + QLatin1Char('.') + QLatin1String(name);
}

QStringList RegistryReads::texts(const db::Database &registry, const QString &sql, const QStringList &values)
{
    db::Statement select = registry.connection()->prepare(sql.arg(table(registry)), false);
    for (int i = 0; i < values.size(); ++i)
        select.bind(i + 1, values.at(i));
    QStringList found;
    while (select.next())
        found << select.value(0).toString();
    return found;
}

QString RegistryReads::holderOf(const db::Database &registry, const QString &terminal)
{
    // With no row found, value(0) of the empty list gives an empty string, which requireFree()
    // reads as a number nobody holds.
    return texts(registry, QStringLiteral("SELECT Kimlik FROM %1 WHERE Terminal = ?"), {terminal}).value(0);
}

bool RegistryReads::takenOver(const db::Database &registry, const QString &id)
{
    // Without the NOT NULL condition, a folder's row with no Devralan would come back as one empty
    // text, and the folder would count as taken over.
    return !texts(registry, QStringLiteral("SELECT Devralan FROM %1 WHERE Kimlik = ? AND Devralan IS NOT NULL"), {id})
                .isEmpty();
}

void RegistryReads::requireFree(const db::Database &registry, const QString &id, const QString &terminal)
{
    const QString file = QString::fromLatin1(kFileName);
    // Asked before the holder: a folder taken over may also find its number held by another, and
    // would then get the second message instead of this one.
    if (takenOver(registry, id))
        throw TransferRefused(QStringLiteral("Bu Tablet Başka Bir Tablete Devredilmiş (%2), Aktarım Yapılmadı.\n"
                                             "Yönetici \"Terminal Devral\" İle %1 Numaralı Terminali Bu Tablete "
                                             "Geri Alabilir.")
                                  .arg(terminal, file));
    const QString holder = holderOf(registry, terminal);
    if (!holder.isEmpty() && holder != id)
        throw TransferRefused(QStringLiteral("%1 Numaralı Terminal Başka Bir Tablete Kayıtlı (%2), Aktarım Yapılmadı.\n"
                                             "Bu Tablet Onun Yerine Kurulduysa Yönetici \"Terminal Devral\" İle "
                                             "Numarayı Bu Tablete Alabilir.")
                                  .arg(terminal, file));
}

void RegistryReads::requireOwnTable(const QString &path)
{
    if (db::inspectDatabaseFile(path) != db::FileState::Usable)
        return;
    const db::StoredObject registry = db::storedObject(path, QLatin1String(kTable));
    // An empty type means the file has no object of that name, which passes.
    if (!registry.type.isEmpty() && !registry.isPlainTable())
        throw db::DatabaseError(
            db::DatabaseError::Code::Refused,
            QLatin1String(kTable) + QStringLiteral(" is not a table of the transfers' own: ") + registry.sql, {}, path);
}

HandoffOwner RegistryReads::ownerOf(const std::optional<db::Database> &registry, const QString &id,
                                    const Terminal &terminal)
{
    HandoffOwner owner{id, {terminal.digit()}, {}};
    if (!registry || !db::hasTable(*registry, QLatin1String(kTable)))
        return owner;
    requireFree(*registry, id, terminal.digit());
    // If folder A's row has B in Devralan, B gets A in `adopted`, while A itself is refused by
    // requireFree().
    owner.adopted = texts(*registry, QStringLiteral("SELECT Kimlik FROM %1 WHERE Devralan = ?"), {id});
    return owner;
}

} // namespace transfer
