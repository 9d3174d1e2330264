/*
 * Records which tablet folder holds which terminal number and refuses a folder whose claim does
 * not stand. Both writing calls pass through change(), which makes the file when it is missing,
 * checks its table, opens it on a session of its own and runs the caller's rules inside one write
 * transaction; a rule that throws leaves before the commit. The rules are built from small SQL
 * helpers that share the alias-qualified table name. Reading for a handoff uses the same helpers
 * on a registry the caller has already opened, and writes nothing.
 */
#include "transfer/walk/TerminalRegistry.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/engine/StoredObject.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/io/RegularFile.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/share/FilePlacement.h"
#include "transfer/share/FolderIdentity.h"
#include "transfer/share/ShareTemporary.h"
#include "transfer/walk/FolderNumbers.h"
#include "transfer/walk/TransferSession.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace transfer {

namespace {

const QString kSuffix = QStringLiteral("new");
// %1 is the schema prefix: empty while the file is made by itself, the quoted alias and a dot once
// it is attached. UNIQUE allows many rows with a NULL Terminal, so folders that lost their number
// stay listed.
const QString kDefinition = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS %1vr_tablets (Kimlik TEXT PRIMARY KEY, Terminal TEXT UNIQUE, "
    "Devralan TEXT)");

QString table(const db::Database &registry)
{
    return db::quoteIdentifier(registry.alias()) + QStringLiteral(".vr_tablets");
}

bool hasTable(const db::Database &registry)
{
    // Asked of the registry's own schema through its alias, so a table of that name in another
    // attached file does not count.
    db::Statement exists = registry.connection()->prepare(
        QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name='vr_tablets'")
            .arg(db::quoteIdentifier(registry.alias())),
        false);
    return exists.next();
}

// The first column of every row of a statement on the registry, its placeholders bound to texts.
QStringList texts(const db::Database &registry, const QString &sql, const QStringList &values)
{
    db::Statement select = registry.connection()->prepare(sql.arg(table(registry)), false);
    for (int i = 0; i < values.size(); ++i)
        select.bind(i + 1, values.at(i));
    QStringList found;
    while (select.next())
        found << select.value(0).toString();
    return found;
}

void run(const db::Database &registry, const QString &sql, const QStringList &values)
{
    db::Statement statement = registry.connection()->prepare(sql.arg(table(registry)));
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i));
    statement.run();
}

// Empty when no folder holds the number, since value(0) of an empty list is an empty string.
// UNIQUE on Terminal leaves at most one row to find.
QString holderOf(const db::Database &registry, const QString &terminal)
{
    return texts(registry, QStringLiteral("SELECT Kimlik FROM %1 WHERE Terminal = ?"), {terminal}).value(0);
}

bool takenOver(const db::Database &registry, const QString &id)
{
    return !texts(registry, QStringLiteral("SELECT Devralan FROM %1 WHERE Kimlik = ? AND Devralan IS NOT NULL"), {id})
                .isEmpty();
}

// Refuses a folder that may not transfer as `terminal`: one another folder took over, or one whose number another
// folder holds.
void requireFree(const db::Database &registry, const QString &id, const QString &terminal)
{
    // Asked before the holder: once a successor holds the number, the second test would refuse a
    // taken-over folder with the other message.
    if (takenOver(registry, id))
        throw TransferRefused(QStringLiteral("Bu Tablet Başka Bir Tablete Devredilmiş, Aktarım Yapılmadı.\n"
                                             "Yönetici \"Terminal Devral\" İle %1 Numaralı Terminali Bu Tablete "
                                             "Geri Alabilir.")
                                  .arg(terminal));
    const QString holder = holderOf(registry, terminal);
    if (!holder.isEmpty() && holder != id)
        throw TransferRefused(QStringLiteral("%1 Numaralı Terminal Başka Bir Tablete Kayıtlı, Aktarım Yapılmadı.\n"
                                             "Bu Tablet Onun Yerine Kurulduysa Yönetici \"Terminal Devral\" İle "
                                             "Numarayı Bu Tablete Alabilir.")
                                  .arg(terminal));
}

void hold(const db::Database &registry, const QString &id, const QString &terminal)
{
    // The insert gives a new folder its row and leaves an existing one alone, so the update finds
    // a row either way. Writing Terminal replaces a number held before, and clearing Devralan
    // readmits a folder that had been taken over. Another folder still holding the number would
    // break UNIQUE here, so its row has to be cleared first.
    run(registry, QStringLiteral("INSERT OR IGNORE INTO %1 (Kimlik) VALUES (?)"), {id});
    run(registry, QStringLiteral("UPDATE %1 SET Terminal = ?, Devralan = NULL WHERE Kimlik = ?"), {terminal, id});
}

} // namespace

TerminalRegistry::TerminalRegistry(TransferPaths paths, TransferProgress progress)
    : m_paths(std::move(paths)), m_progress(std::move(progress))
{
}

void TerminalRegistry::change(const std::function<void(db::Database &, const QString &)> &change) const
{
    const QString id = FolderIdentity::of(transferPath(PathKind::LocalFile, m_paths));
    const QString path = transferPath(PathKind::ExchangeFile, m_paths, QString::fromLatin1(kFileName));
    // Only where nothing at all stands under the name: a link there (even one leading nowhere) is the file, refused
    // by name when opened.
    if (io::RegularFile(path).missing()) {
        // Made whole under a name of this run's own, and given its name only while no other tablet's is there.
        ShareTemporary::removeDead(path, kSuffix);
        const QString temporary = ShareTemporary::nameFor(path, kSuffix);
        try {
            db::DatabaseCopy::prepareNew(temporary, {kDefinition.arg(QString())});
        } catch (...) {
            QFile::remove(temporary);
            throw;
        }
        // A placement that fails while a file now stands under the name means another tablet made
        // the registry in the meantime: that file is used. With no file there either, nothing can
        // be opened and the change stops.
        if (!placeWithoutReplacing(temporary, path) && !QFileInfo::exists(path))
            throw std::runtime_error("the terminal registry could not be placed");
    }
    requireOwnTable(path);
    // Declared before the database and the transaction, so that it is destroyed after both.
    const TransferSession session(transferPath(PathKind::LocalFile, m_paths), m_progress);
    db::Database registry = session.open(path);
    db::Transaction transaction(db::Transaction::Lock::WrittenFiles, {registry});
    // Covers a file that was already there without the table; in the same transaction, so the
    // table and the change are committed together.
    registry.connection()->exec(kDefinition.arg(db::quoteIdentifier(registry.alias()) + QLatin1Char('.')));
    change(registry, id);
    transaction.commit();
}

void TerminalRegistry::enter(const Terminal &terminal) const
{
    change([&](db::Database &registry, const QString &id) {
        requireFree(registry, id, terminal.digit());
        // After requireFree() the holder is this folder or nobody, so a difference means the
        // number is free. A folder that already holds it keeps its row and its counters untouched.
        if (holderOf(registry, terminal.digit()) != id) {
            FolderNumbers::continuePastShare(m_paths, terminal, m_progress);
            hold(registry, id, terminal.digit());
        }
    });
}

void TerminalRegistry::takeOver(const Terminal &terminal) const
{
    change([&](db::Database &registry, const QString &id) {
        const QString old = holderOf(registry, terminal.digit());
        if (old != id)
            FolderNumbers::continuePastShare(m_paths, terminal, m_progress);
        if (!old.isEmpty() && old != id) {
            // Folders the old holder had taken over are passed on before the old holder itself,
            // which keeps every such row pointing at the newest folder. If B took a number from A
            // and A now takes it back, A's own row first changes from B to A, then B loses the
            // number and names A, and hold() clears A's mark.
            run(registry, QStringLiteral("UPDATE %1 SET Devralan = ? WHERE Devralan = ?"), {id, old});
            run(registry, QStringLiteral("UPDATE %1 SET Terminal = NULL, Devralan = ? WHERE Kimlik = ?"), {id, old});
        }
        hold(registry, id, terminal.digit());
    });
}

void TerminalRegistry::requireOwnTable(const QString &path)
{
    if (db::inspectDatabaseFile(path) != db::FileState::Usable)
        return;
    const db::StoredObject registry = db::storedObject(path, QStringLiteral("vr_tablets"));
    // An empty type means the file has no such object yet, which passes: change() creates the
    // table.
    if (!registry.type.isEmpty() && !registry.isPlainTable())
        throw db::DatabaseError(db::DatabaseError::Code::Refused,
                                QStringLiteral("vr_tablets is not a table of the transfers' own: ") + registry.sql, {},
                                path);
}

HandoffOwner TerminalRegistry::ownerOf(const std::optional<db::Database> &registry, const QString &id,
                                       const Terminal &terminal)
{
    HandoffOwner owner{id, {terminal.digit()}, {}};
    if (!registry || !hasTable(*registry))
        return owner;
    requireFree(*registry, id, terminal.digit());
    // One level is enough, because takeOver() repoints earlier take-overs at the newest folder.
    owner.adopted = texts(*registry, QStringLiteral("SELECT Kimlik FROM %1 WHERE Devralan = ?"), {id});
    return owner;
}

} // namespace transfer
