/*
 * Rewrites a folder's identity in the records it left in the far files. In each file that exists,
 * one transaction applies all moves: claims change their Terminal column, while sent keys, which
 * begin with the identity, are copied under the new one and then deleted under the old. A failure
 * midway leaves the earlier files done and the later ones untouched, so the caller must keep its
 * moves until handOver has returned.
 */
#include "transfer/registry/RecordsHandover.h"

#include "core/base/FileNames.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/FileTables.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "transfer/walk/Handoff.h"
#include "transfer/walk/TransferSession.h"

namespace transfer {

namespace {

// What separates a key's parts (see Handoff), and the character after it: every key of a folder sorts from
// "<folder>␟" up to "<folder> ".
const QChar kSeparator(0x1f);
const QChar kAfterSeparator(0x20);

void run(const db::Database &file, const QString &sql, const QStringList &values)
{
    // The text arrives with %1 still in it for the file's alias. Callers keep it there by passing
    // "%1" as the first value of a single arg() call, which fills all places in one pass.
    db::Statement statement = file.connection()->prepare(sql.arg(db::quoteIdentifier(file.alias())), false);
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i));
    statement.run();
}

void handOverIn(const db::Database &file, const QList<RecordsHandover::Move> &moves)
{
    const QString keyTable = QString::fromLatin1(SentKeys::kTable);
    const QString claimTable = QString::fromLatin1(Claims::kTable);
    const bool keys = db::hasTable(file, keyTable);
    const bool claims = db::hasTable(file, claimTable);
    // A file with neither table is left before the transaction, so it is not locked for writing.
    if (!keys && !claims)
        return;
    db::Transaction transaction(db::Transaction::Lock::WrittenFiles, {file});
    // Moves are applied in list order: A to B followed by B to C ends at C, the other way round at
    // B. The two identities of a move must differ, or the delete below would remove the very keys
    // it should keep.
    for (const auto &[from, to] : moves) {
        if (claims)
            run(file,
                QStringLiteral("UPDATE %1.%2 SET Terminal = ? WHERE Terminal = ?")
                    .arg(QStringLiteral("%1"), claimTable),
                {to, from});
        if (!keys)
            continue;
        // "<from>␟<batch>␟…" becomes "<to>␟<batch>␟…": the rest of the key, separator first, stays as it was.
        const QString lowest = from + kSeparator;
        // For the folder "T1" the range takes every key that starts with "T1" and the separator. A
        // key of "T10" stays out, since "0" sorts after the space that ends the range.
        const QString above = from + kAfterSeparator;
        // substr counts from 1, so for "T1" it starts at 3, the separator. OR IGNORE passes over a
        // key that already stands under the new identity instead of failing the whole file.
        run(file,
            QStringLiteral("INSERT OR IGNORE INTO %1.%3 (Anahtar) SELECT ? || substr(Anahtar, %2) "
                           "FROM %1.%3 WHERE Anahtar >= ? AND Anahtar < ?")
                .arg(QStringLiteral("%1"), QString::number(from.size() + 1), keyTable),
            {to, lowest, above});
        // Has to follow the insert, which reads the same range.
        run(file,
            QStringLiteral("DELETE FROM %1.%2 WHERE Anahtar >= ? AND Anahtar < ?").arg(QStringLiteral("%1"), keyTable),
            {lowest, above});
    }
    transaction.commit();
}

} // namespace

void RecordsHandover::handOver(const TransferPaths &paths, const QList<Move> &moves, const TransferProgress &progress)
{
    if (moves.isEmpty())
        return;
    namespace files = core::files;
    // A far file that keeps sent keys or claims must be listed here, or its records would go on
    // naming the former folder.
    const QList<QPair<PathKind, QString>> farFiles = {
        {PathKind::CompanyFile, files::kCari},     {PathKind::CompanyFile, files::kStok},
        {PathKind::CompanyFile, files::kFatura},   {PathKind::CompanyFile, files::kSeriNo},
        {PathKind::CompanyFile, files::kPlasiyer}, {PathKind::ExchangeFile, files::kTablet},
    };
    const QString folder = transferPath(PathKind::LocalFile, paths);
    for (const auto &[kind, name] : farFiles) {
        const QString path = transferPath(kind, paths, name);
        if (db::inspectDatabaseFile(path) == db::FileState::Missing)
            continue;
        // A session of its own: the file's commit is of this file alone.
        const TransferSession session(folder, progress);
        handOverIn(session.open(path), moves);
    }
}

} // namespace transfer
