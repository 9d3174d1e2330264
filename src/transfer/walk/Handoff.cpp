#include "transfer/walk/Handoff.h"

#include "core/base/TableNames.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/FileTables.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/rows/RowChecks.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <exception>
#include <stdexcept>

namespace transfer {

namespace {

const QChar kSeparator(0x1f);
// The character after the separator: every key that starts with a prefix ending in the separator sorts below the
// prefix with this in its place.
const QChar kAfterSeparator(0x20);

QString table(const db::Database &file, const char *name)
{
    return db::quoteIdentifier(file.alias()) + QLatin1Char('.') + QLatin1String(name);
}

// A table of the layer's own, made when the file lacks it (a write of its own, so before any transaction on it).
void ensureTable(const db::Database &file, const char *name, const QString &definition, const QString &index = {})
{
    if (db::hasTable(file, QLatin1String(name)))
        return;
    file.connection()->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table(file, name), definition));
    if (!index.isEmpty())
        file.connection()->exec(index);
}

void ensureReceived(const db::Database &file)
{
    ensureTable(file, SentKeys::kTable, QStringLiteral("Anahtar TEXT PRIMARY KEY"));
}

// The keys of SentKeys::kTable that start with a prefix (which ends in the separator).
QStringList keysUnder(const db::Database &file, const QString &prefix)
{
    db::Statement select = file.connection()->prepare(
        QStringLiteral("SELECT Anahtar FROM %1 WHERE Anahtar >= ? AND Anahtar < ?").arg(table(file, SentKeys::kTable)),
        false);
    select.bind(1, prefix);
    select.bind(2, prefix.left(prefix.size() - 1) + kAfterSeparator);
    QStringList keys;
    while (select.next())
        keys << select.value(0).toString();
    return keys;
}

void dropKeysUnder(const db::Database &file, const QString &prefix)
{
    db::Statement drop = file.connection()->prepare(
        QStringLiteral("DELETE FROM %1 WHERE Anahtar >= ? AND Anahtar < ?").arg(table(file, SentKeys::kTable)));
    drop.bind(1, prefix);
    drop.bind(2, prefix.left(prefix.size() - 1) + kAfterSeparator);
    drop.run();
}

void insertKey(const db::Database &file, const QString &key)
{
    db::Statement insert = file.connection()->prepare(
        QStringLiteral("INSERT OR IGNORE INTO %1 (Anahtar) VALUES (?)").arg(table(file, SentKeys::kTable)));
    insert.bind(1, key);
    insert.run();
}

bool hasKey(const db::Database &file, const QString &key)
{
    db::Statement select = file.connection()->prepare(
        QStringLiteral("SELECT 1 FROM %1 WHERE Anahtar = ?").arg(table(file, SentKeys::kTable)), false);
    select.bind(1, key);
    return select.next();
}

void dropKey(const db::Database &file, const QString &key)
{
    db::Statement drop = file.connection()->prepare(
        QStringLiteral("DELETE FROM %1 WHERE Anahtar = ?").arg(table(file, SentKeys::kTable)));
    drop.bind(1, key);
    drop.run();
}

} // namespace

QString kindName(RowKind kind)
{
    namespace tables = core::tables;
    switch (kind) {
    case RowKind::CustomerCards:
        return tables::kCariKartlar;
    case RowKind::CustomerMovements:
        return tables::kCariHareket;
    case RowKind::InvoiceHeaders:
        return tables::kFaturalar;
    case RowKind::InvoiceLines:
        return tables::kFatHareket;
    case RowKind::StockMovements:
        return tables::kStokHareket;
    case RowKind::StockTotals:
        return tables::kGirenCikan;
    case RowKind::Serials:
        return tables::kSeriNo;
    case RowKind::JournalLines:
        return tables::kDatam;
    case RowKind::StagedLines:
        return tables::kPlasiyer;
    case RowKind::LineDeletions:
        return QStringLiteral("SatirSil");
    case RowKind::Corrections:
        return QStringLiteral("Duzelt");
    }
    throw std::logic_error("a handoff carries rows of a known kind");
}

Handoff::Handoff(const db::Database &far, const db::Database &near, HandoffOwner owner, QString routine, RowKind kind)
    : m_far(far), m_near(near), m_owner(std::move(owner)), m_routine(std::move(routine)), m_kind(kindName(kind))
{
    if (m_far.connection() == m_near.connection())
        throw std::logic_error("a handoff's two files commit apart: each is on a session of its own");
    ensureReceived(m_near);
}

QString Handoff::nearName() const
{
    return QStringList{direction(), m_routine, m_kind, QFileInfo(m_far.path()).fileName()}.join(kSeparator);
}

QString Handoff::nearPrefix() const
{
    return nearName() + kSeparator;
}

QString Handoff::earlierPrefix() const
{
    return m_kind + kSeparator + QFileInfo(m_far.path()).fileName() + kSeparator;
}

void Handoff::begin(const QString &batch)
{
    m_batch = batch;
    m_wrote = false;
    batchBegun();
}

const QString &Handoff::batch() const
{
    if (m_batch.isEmpty())
        throw std::logic_error("a handoff's far records are written in a batch");
    return m_batch;
}

void Handoff::recordDone(const QString &batch) const
{
    insertKey(m_near, nearPrefix() + batch);
}

void Handoff::seal()
{
    if (m_wrote)
        recordDone(batch());
}

void Handoff::committed()
{
    if (!m_wrote)
        return;
    m_wrote = false;
    // Both commits are done: the records only a failure between them needed go. A failure here (a full disk, a
    // busy file) leaves them to the next settle, which finds this batch marked done.
    try {
        committedIn(m_far, [&] { dropFar(m_batch); });
        committedIn(m_near, [&] { dropKey(m_near, nearPrefix() + m_batch); });
    } catch (const std::exception &error) {
        qWarning() << "Left for the next transfer to clear:" << error.what();
    }
}

void Handoff::abandoned()
{
    m_wrote = false;
}

void Handoff::undone()
{
    m_wrote = false;
    batchUndone();
}

void Handoff::committedIn(const db::Database &file, const std::function<void()> &work)
{
    db::Transaction transaction(db::Transaction::Lock::WrittenFiles, {file});
    work();
    transaction.commit();
}

QStringList Handoff::batchesUnder(const QString &prefix) const
{
    QStringList batches;
    for (const QString &key : keysUnder(m_near, prefix))
        batches << key.mid(prefix.size());
    return batches;
}

bool Handoff::done(const QString &batch) const
{
    return hasKey(m_near, nearPrefix() + batch) || hasKey(m_near, earlierPrefix() + batch);
}

void Handoff::dropDoneBatches()
{
    const QStringList done = batchesUnder(nearPrefix());
    // A record of an earlier version names only the kind and the far file, which another handoff of the same far
    // file may share: it is this handoff's while the far file holds this handoff's records of that batch (a batch
    // number is never drawn twice), and otherwise it is left to the other.
    QStringList earlier;
    for (const QString &batch : batchesUnder(earlierPrefix()))
        if (hasFar(batch))
            earlier << batch;
    if (done.isEmpty() && earlier.isEmpty())
        return;
    committedIn(m_far, [&] {
        for (const QString &batch : done + earlier)
            dropFar(batch);
    });
    committedIn(m_near, [&] {
        dropKeysUnder(m_near, nearPrefix());
        for (const QString &batch : std::as_const(earlier))
            dropKey(m_near, earlierPrefix() + batch);
    });
}

// --- SentKeys

SentKeys::SentKeys(const db::Database &far, const db::Database &near, HandoffOwner owner, QString routine, RowKind kind,
                   std::optional<PostingKey> key)
    : Handoff(far, near, std::move(owner), std::move(routine), kind)
{
    ensureReceived(m_far);
    if (key)
        m_rows = std::make_unique<FarRows>(m_far, std::move(*key));
}

QString SentKeys::keyPrefix(const QString &batch, const QString &owner) const
{
    return (owner.isEmpty() ? m_owner.id : owner) + kSeparator + batch + kSeparator;
}

QHash<QString, QString> SentKeys::keysOf(const QString &owner) const
{
    QHash<QString, QString> keys;
    const QString kind = m_kind + kSeparator;
    for (const QString &key : keysUnder(m_far, owner + kSeparator)) {
        // <owner>␟<batch>␟<kind>␟<identity>; the identity may hold separators of its own.
        const qsizetype afterBatch = key.indexOf(kSeparator, owner.size() + 1);
        if (afterBatch < 0 || !QStringView(key).mid(afterBatch + 1).startsWith(kind))
            continue;
        keys.insert(key.mid(afterBatch + 1 + kind.size()), key);
    }
    return keys;
}

std::optional<QList<qint64>> SentKeys::waitingRows() const
{
    QList<qint64> rows;
    for (const QString &owner : m_owner.own()) {
        const QHash<QString, QString> keys = keysOf(owner);
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            // <owner>␟<batch>␟...
            const QString &key = it.value();
            const qsizetype afterBatch = key.indexOf(kSeparator, owner.size() + 1);
            if (done(key.mid(owner.size() + 1, afterBatch - owner.size() - 1)))
                continue;
            // The identity ends with the row's place (see rowIdentity).
            bool place = false;
            rows << it.key().section(kSeparator, -1).toLongLong(&place);
            if (!place)
                return std::nullopt;
        }
    }
    return rows;
}

void SentKeys::settle()
{
    dropDoneBatches();
    m_waiting.clear();
    for (const QString &owner : m_owner.own())
        m_waiting.insert(keysOf(owner));
    // A folder this one took over is gone with the rows its keys stand for: nothing of it is left to mark.
    QStringList gone;
    for (const QString &owner : std::as_const(m_owner.adopted))
        gone += keysOf(owner).values();
    if (!gone.isEmpty())
        committedIn(m_far, [&] {
            for (const QString &key : std::as_const(gone))
                dropKey(m_far, key);
        });
}

void SentKeys::batchBegun()
{
    m_waitingAtBatch = m_waiting;
    if (m_rows)
        m_rows->batchBegun();
}

void SentKeys::batchUndone()
{
    // The keys the batch's rows moved are back in the far file with the rollback: their rows find them again.
    m_waiting = m_waitingAtBatch;
    if (m_rows)
        m_rows->batchUndone();
}

bool SentKeys::sentBefore(const QString &identity) const
{
    return m_waiting.contains(identity);
}

bool SentKeys::send(const QString &identity, const std::function<void()> &copy)
{
    const bool copies = !sentBefore(identity);
    if (copies)
        copy();
    took(identity);
    return copies;
}

bool SentKeys::send(const QString &identity, const FarValues &row, const db::Recordset &added,
                    const std::function<void()> &copy)
{
    if (!m_rows || sentBefore(identity))
        return send(identity, copy);
    bool copies = false;
    switch (m_rows->presenceOf(row)) {
    case Presence::AnotherRow:
        // Marked sent, the row would be lost without a word; sent, its key would name two rows.
        throw MalformedRow(m_rows->anotherRowWords(row));
    case Presence::ThisRow:
        break;
    case Presence::None:
        copy();
        m_rows->wrote(added.LastModified());
        copies = true;
        break;
    }
    took(identity);
    return copies;
}

void SentKeys::took(const QString &identity)
{
    // The mark this row gets in this batch settles the key with the batch's own keys.
    if (const auto it = m_waiting.constFind(identity); it != m_waiting.constEnd()) {
        dropKey(m_far, it.value());
        m_waiting.erase(it);
    }
    insertKey(m_far, keyPrefix(batch()) + m_kind + kSeparator + identity);
    wrote();
}

void SentKeys::finish()
{
    if (m_waiting.isEmpty())
        return;
    committedIn(m_far, [&] {
        for (const QString &key : std::as_const(m_waiting))
            dropKey(m_far, key);
    });
    m_waiting.clear();
}

void SentKeys::dropFar(const QString &batch)
{
    for (const QString &owner : m_owner.own())
        dropKeysUnder(m_far, keyPrefix(batch, owner));
}

bool SentKeys::hasFar(const QString &batch) const
{
    for (const QString &owner : m_owner.own())
        if (!keysUnder(m_far, keyPrefix(batch, owner) + m_kind + kSeparator).isEmpty())
            return true;
    return false;
}

// --- Claims

Claims::Claims(const db::Database &far, const db::Database &near, HandoffOwner owner, QString routine, RowKind kind,
               Apply apply)
    : Handoff(far, near, std::move(owner), std::move(routine), kind), m_apply(std::move(apply))
{
    ensureTable(m_far, kTable, QStringLiteral("Terminal TEXT, Parti TEXT, Tur TEXT, Satir BLOB"),
                QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (Terminal, Parti)")
                    .arg(table(m_far, "vr_claimed_parti"), QLatin1String(kTable)));
    ensureTable(m_near, kCountsTable, QStringLiteral("Tur TEXT PRIMARY KEY, Sayi INTEGER"));
}

void Claims::count()
{
    // In the near side's commit that applies the row: the tablet's own tally of what the share gave it, which a
    // folder put back from a backup holds as it stood then (see ReceivedCounts).
    db::Statement tally = m_near.connection()->prepare(
        QStringLiteral("INSERT INTO %1 (Tur, Sayi) VALUES (?, 1) ON CONFLICT (Tur) DO UPDATE SET Sayi = Sayi + 1")
            .arg(table(m_near, kCountsTable)),
        true);
    tally.bind(1, m_kind);
    tally.run();
}

void Claims::settle()
{
    dropDoneBatches();
    // What is left of this folder's claims of this kind (and of the folders it took over) was claimed in batches
    // whose tablet commit never came.
    QSet<QString> batches;
    committedIn(m_near, [&] {
        db::Statement left = claimsOf(QStringLiteral("SELECT Parti, Satir FROM %1 WHERE Terminal IN (%2) AND Tur = ? "
                                                     "ORDER BY rowid"),
                                      false);
        const QString where = QFileInfo(m_far.path()).fileName() + QLatin1Char(' ') + QLatin1String(kTable);
        while (left.next()) {
            readingRowOf(where, [&] { m_apply(RowValues::fromBytes(left.value(1).toByteArray(), where)); });
            count();
            batches.insert(left.value(0).toString());
        }
        for (const QString &batch : std::as_const(batches))
            recordDone(batch);
    });
    if (!batches.isEmpty())
        dropDoneBatches();
}

void Claims::take(const RowValues &row)
{
    db::Statement insert = m_far.connection()->prepare(
        QStringLiteral("INSERT INTO %1 (Terminal, Parti, Tur, Satir) VALUES (?, ?, ?, ?)").arg(table(m_far, kTable)));
    insert.bind(1, m_owner.id);
    insert.bind(2, batch());
    insert.bind(3, m_kind);
    insert.bind(4, row.toBytes());
    insert.run();
    wrote();
    m_apply(row);
    count();
}

db::Statement Claims::claimsOf(const QString &sql, bool cache, const QString &batch) const
{
    const QStringList owners = m_owner.own() + m_owner.adopted;
    db::Statement statement = m_far.connection()->prepare(
        sql.arg(table(m_far, kTable), QStringList(owners.size(), QStringLiteral("?")).join(QLatin1Char(','))), cache);
    int at = 0;
    for (const QString &owner : owners)
        statement.bind(++at, owner);
    statement.bind(++at, m_kind);
    if (!batch.isEmpty())
        statement.bind(++at, batch);
    return statement;
}

void Claims::dropFar(const QString &batch)
{
    claimsOf(QStringLiteral("DELETE FROM %1 WHERE Terminal IN (%2) AND Tur = ? AND Parti = ?"), true, batch).run();
}

bool Claims::hasFar(const QString &batch) const
{
    return claimsOf(QStringLiteral("SELECT 1 FROM %1 WHERE Terminal IN (%2) AND Tur = ? AND Parti = ? LIMIT 1"), false,
                    batch)
        .next();
}

QString rowIdentity(const db::Recordset &row, std::initializer_list<const char *> identifiers)
{
    QStringList values;
    if (identifiers.size() > 0 && !row.value(QLatin1String(*identifiers.begin())).toString().isEmpty()) {
        for (const char *identifier : identifiers)
            values << row.value(QLatin1String(identifier)).toString();
    } else {
        values << QString();
        // Marks that change while the row waits are left out: its new-row flag and the tablets' delivery columns.
        static const QRegularExpression mark(QStringLiteral("^(yeni|tablet[0-9]+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
        for (int field = 0; field < row.FieldCount(); ++field)
            if (!mark.match(row.FieldName(field)).hasMatch())
                values << row.value(field).toString();
    }
    values << QString::number(row.Bookmark());
    return values.join(kSeparator);
}

} // namespace transfer
