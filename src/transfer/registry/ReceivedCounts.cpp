/*
 * Moves counts of received rows between three forms: the count tables in the tablet's files, the
 * text kept in the registry, and the operator's words for a shortfall. The kind's name is the key
 * in all of them, so renaming a kind would make the counts already stored under the old name read
 * as zero.
 */
#include "transfer/registry/ReceivedCounts.h"

#include "core/base/FileNames.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/FileTables.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "transfer/walk/Handoff.h"
#include "transfer/walk/TransferSession.h"

#include <QStringList>

namespace transfer {

ReceivedCounts::Counts ReceivedCounts::of(const TransferPaths &paths, const TransferProgress &progress)
{
    Counts counts;
    const QString folder = transferPath(PathKind::LocalFile, paths);
    for (const QString &name : {core::files::kTablet, core::files::kCari}) {
        const QString path = transferPath(PathKind::LocalFile, paths, name);
        if (db::inspectDatabaseFile(path) == db::FileState::Missing)
            continue;
        const TransferSession session(folder, progress);
        const db::Database file = session.open(path);
        if (!db::hasTable(file, QLatin1String(Claims::kCountsTable)))
            continue;
        const QString schema = db::quoteIdentifier(file.alias());
        db::Statement rows = file.connection()->prepare(
            QStringLiteral("SELECT Tur, Sayi FROM %1.%2").arg(schema, QLatin1String(Claims::kCountsTable)), false);
        // Added up rather than set, since both files feed one map: a kind with 12 in one and 5 in
        // the other counts 17.
        while (rows.next())
            counts[rows.value(0).toString()] += rows.value(1).toLongLong();
    }
    return counts;
}

QString ReceivedCounts::toText(const Counts &counts)
{
    QStringList parts;
    // QMap walks its keys in sorted order, so equal counts give equal text, as in "A=3;B=5". A
    // name may hold neither "=" nor ";", because fromText splits on them.
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        parts << it.key() + QLatin1Char('=') + QString::number(it.value());
    return parts.join(QLatin1Char(';'));
}

ReceivedCounts::Counts ReceivedCounts::fromText(const QString &text)
{
    Counts counts;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool number = false;
        // Everything after the first "=" has to be the number: "A=3" gives 3, while "A", "A=x" and
        // "A=1=2" fail to convert and are passed over. A zero is left out too, which changes
        // nothing, as a missing kind reads as 0.
        const qint64 count = part.section(QLatin1Char('='), 1).toLongLong(&number);
        if (number && count > 0)
            counts.insert(part.section(QLatin1Char('='), 0, 0), count);
    }
    return counts;
}

QString ReceivedCounts::lacking(const Counts &registered, const Counts &held)
{
    // The order here is the order in the message, and a kind without an entry would go
    // unmentioned.
    const QList<QPair<RowKind, QString>> words = {
        {RowKind::CustomerMovements, QStringLiteral("Merkez Cari Hareketi")},
        {RowKind::JournalLines, QStringLiteral("Ortak Günlük Satırı")},
        {RowKind::Corrections, QStringLiteral("Düzeltme")},
        {RowKind::LineDeletions, QStringLiteral("Satır Silme")},
        {RowKind::StagedLines, QStringLiteral("İşlenmiş Plasiyer Satırı")},
    };
    QStringList said;
    for (const auto &[kind, word] : words) {
        // A kind missing from either map counts 0: 30 registered and none held lacks 30. Where the
        // folder holds more than was registered the result is negative and nothing is said.
        const qint64 lacks = registered.value(kindName(kind)) - held.value(kindName(kind));
        if (lacks > 0)
            said << QStringLiteral("%1 %2").arg(lacks).arg(word);
    }
    return said.join(QStringLiteral(", "));
}

} // namespace transfer
