#include "transfer/walk/FarRows.h"

#include "platform/db/base/FieldValue.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/recordsets/Recordset.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace transfer {

namespace postingKeys {

const PostingKey kSharedJournal{
    QStringLiteral("Datam"),
    {QStringLiteral("DigerId")},
    // What a line is posted with and no later change of it touches; the central side's deletions and corrections
    // of a line carry its identifier with another product or kind.
    {QStringLiteral("CariKod"), QStringLiteral("StokKod"), QStringLiteral("Tarih"), QStringLiteral("Durum")},
    {}};
const PostingKey kCustomerMovements{QStringLiteral("CariHareket"),
                                    {QStringLiteral("DigerId"), QStringLiteral("CariHarKod")},
                                    {},
                                    {QStringLiteral("yeni"), QStringLiteral("Bakiye"), QStringLiteral("Server"),
                                     QStringLiteral("SeriNoDiger")}};
const PostingKey kStockMovements{QStringLiteral("StokHareket"),
                                 {QStringLiteral("DigerId"), QStringLiteral("StokHarKod")},
                                 {},
                                 {QStringLiteral("yeni"), QStringLiteral("xMiktar")}};
const PostingKey kSerials{
    QStringLiteral("SeriNo"), {QStringLiteral("DigerId"), QStringLiteral("barcode")}, {}, {QStringLiteral("yeni")}};
const PostingKey kInvoiceHeaders{QStringLiteral("Faturalar"),
                                 {QStringLiteral("FaturaNo"), QStringLiteral("DigerId")},
                                 {},
                                 {QStringLiteral("Yeni"), QStringLiteral("FatTablet")}};
// The line's own identifier, and its product for lines of an earlier version that carry none.
const PostingKey kInvoiceLines{QStringLiteral("FatHareket"),
                               {QStringLiteral("FatHarNo"), QStringLiteral("SeriNoDiger"), QStringLiteral("FatStok")},
                               {},
                               {QStringLiteral("Yeni")}};
const PostingKey kStagedLines{QStringLiteral("Plasiyer"),
                              {QStringLiteral("Diger")},
                              {},
                              // The salesman's code is the sender's, not the line's.
                              {QStringLiteral("Yeni"), QStringLiteral("Plasiyer"), QStringLiteral("Guncel")}};
const PostingKey kSalesmanCards{QStringLiteral("CariKartlar"),
                                {QStringLiteral("CariKod")},
                                {},
                                // The balances are the central side's own, and so is the card's use.
                                {QStringLiteral("yeni"), QStringLiteral("Hesap"), QStringLiteral("Borc"),
                                 QStringLiteral("Alacak"), QStringLiteral("Bakiye"), QStringLiteral("dBorc"),
                                 QStringLiteral("dAlacak"), QStringLiteral("dBakiye"), QStringLiteral("eBorc"),
                                 QStringLiteral("eAlacak"), QStringLiteral("eBakiye"), QStringLiteral("HesKullan")}};
const PostingKey *const kAll[8] = {&kSharedJournal,  &kCustomerMovements, &kStockMovements, &kSerials,
                                   &kInvoiceHeaders, &kInvoiceLines,      &kStagedLines,    &kSalesmanCards};

} // namespace postingKeys

namespace {

bool named(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

QString FarRows::indexName(const PostingKey &key)
{
    return QStringLiteral("jx_%1_%2").arg(key.table, key.key.constFirst());
}

FarRows::FarRows(const db::Database &far, PostingKey key) : m_far(far), m_key(std::move(key))
{
    db::Statement columns = m_far.connection()->prepare(QStringLiteral("PRAGMA %1.table_info(%2)")
                                                            .arg(db::quoteIdentifier(m_far.alias()),
                                                                 db::quoteIdentifier(m_key.table)),
                                                        false);
    while (columns.next())
        m_farColumns.append({columns.value(1).toString(), columns.value(2).toString()});
    ensureIndex();
}

FarRows::~FarRows() = default;

void FarRows::ensureIndex()
{
    const QString identifier = m_key.key.constFirst();
    const bool hasColumn = std::any_of(m_farColumns.cbegin(), m_farColumns.cend(), [&](const auto &column) {
        return column.first.compare(identifier, Qt::CaseInsensitive) == 0;
    });
    if (!hasColumn)
        return;
    const QString alias = db::quoteIdentifier(m_far.alias());
    db::Statement exists = m_far.connection()->prepare(
        QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='index' AND name=? COLLATE NOCASE").arg(alias),
        false);
    exists.bind(1, indexName(m_key));
    if (!exists.next()) {
        // The template's own index (a file of an earlier version lacks it): a write of its own, before the walk's.
        m_far.connection()->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2 ON %3 (%4 COLLATE JET)")
                                     .arg(alias, db::quoteIdentifier(indexName(m_key)),
                                          db::quoteIdentifier(m_key.table), db::quoteIdentifier(identifier)));
    }
    // An index of that name on something else (a file of another's making) is left to the engine's choice.
    db::Statement first = m_far.connection()->prepare(
        QStringLiteral("PRAGMA %1.index_info(%2)").arg(alias, db::quoteIdentifier(indexName(m_key))), false);
    m_indexed = first.next() && first.value(2).toString().compare(identifier, Qt::CaseInsensitive) == 0;
}

void FarRows::plan(const FarValues &row)
{
    QList<Column> plan;
    for (const auto &[name, declared] : std::as_const(m_farColumns)) {
        const bool isKey = named(m_key.key, name);
        if (!isKey && (named(m_key.ownThere, name) || (!m_key.compared.isEmpty() && !named(m_key.compared, name))))
            continue;
        Column column{name, -1, -1, int(db::fieldTypeFromDeclared(declared)), isKey};
        for (int at = 0; at < row.set.size(); ++at)
            if (row.set.at(at).first.compare(name, Qt::CaseInsensitive) == 0)
                column.set = at;
        if (column.set < 0)
            column.field = row.row.fieldIndex(name);
        if (column.set < 0 && column.field < 0) {
            if (isKey) {
                m_plan.emplace(); // a key column the row does not write: no look-up
                return;
            }
            continue;
        }
        plan.append(column);
    }
    int keys = 0;
    QStringList same;
    QStringList where;
    for (int at = 0; at < plan.size(); ++at) {
        const QString column = db::quoteIdentifier(plan.at(at).name);
        same << QStringLiteral("(%1 IS ?%2)").arg(column).arg(at + 1);
        if (plan.at(at).isKey) {
            where << QStringLiteral("%1 = ?%2 COLLATE JET").arg(column).arg(at + 1);
            ++keys;
        }
    }
    if (keys != m_key.key.size()) {
        m_plan.emplace();
        return;
    }
    // The identifier first, so that the look-up goes through its index.
    const QString identifier = m_key.key.constFirst();
    std::stable_partition(where.begin(), where.end(), [&](const QString &condition) {
        return condition.startsWith(db::quoteIdentifier(identifier) + QLatin1Char(' '), Qt::CaseInsensitive);
    });
    const QString from = QStringLiteral("FROM %1.%2%3 WHERE %4")
                             .arg(db::quoteIdentifier(m_far.alias()), db::quoteIdentifier(m_key.table),
                                  m_indexed ? QStringLiteral(" INDEXED BY ") + db::quoteIdentifier(indexName(m_key))
                                            : QString(),
                                  where.join(QStringLiteral(" AND ")));
    m_select = QStringLiteral("SELECT rowid, %1 %2").arg(same.join(QStringLiteral(" AND ")), from);
    m_underKey = QStringLiteral("SELECT rowid ") + from;
    m_plan = plan;
}

QVariant FarRows::valueOf(const Column &column, const FarValues &row) const
{
    const QVariant value = column.set >= 0 ? row.set.at(column.set).second : row.row.value(column.field);
    // As the copy stores it in the far column (a date as its text, an amount rounded as the column keeps it).
    try {
        return db::toStorage(value, db::FieldType(column.type));
    } catch (const std::exception &) {
        return db::parameterStorage(value); // refused by the column: the far row cannot hold it
    }
}

bool FarRows::untakenUnderKey(const FarValues &row)
{
    db::Statement under = m_far.connection()->prepare(m_underKey);
    for (int at = 0; at < m_plan->size(); ++at) {
        const Column &column = m_plan->at(at);
        if (!column.isKey)
            continue;
        const QVariant value = valueOf(column, row);
        if (column.name.compare(m_key.key.constFirst(), Qt::CaseInsensitive) == 0
            && (db::isNullValue(value) || value.toString().isEmpty()))
            return false;
        under.bind(at + 1, value);
    }
    while (under.next())
        if (!m_taken.contains(under.int64(0)))
            return true;
    return false;
}

Presence FarRows::presenceOf(const FarValues &row)
{
    if (!m_plan)
        plan(row);
    if (m_plan->isEmpty())
        return Presence::None;
    // Most rows are new to the far file: their key alone finds nothing there, and the values the row writes are
    // neither converted nor bound for the comparison. A row without an identifier is told by nothing.
    if (!untakenUnderKey(row))
        return Presence::None;
    db::Statement under = m_far.connection()->prepare(m_select);
    for (int at = 0; at < m_plan->size(); ++at)
        under.bind(at + 1, valueOf(m_plan->at(at), row));
    bool another = false;
    while (under.next()) {
        const qint64 rowid = under.int64(0);
        if (m_taken.contains(rowid))
            continue;
        if (under.int64(1) != 0) {
            take(rowid);
            return Presence::ThisRow;
        }
        another = true;
    }
    return another ? Presence::AnotherRow : Presence::None;
}

void FarRows::wrote(qint64 rowid)
{
    if (m_plan && !m_plan->isEmpty())
        take(rowid);
}

void FarRows::take(qint64 rowid)
{
    if (m_taken.contains(rowid))
        return;
    m_taken.insert(rowid);
    m_takenInBatch.append(rowid);
}

void FarRows::batchUndone()
{
    for (const qint64 rowid : std::as_const(m_takenInBatch))
        m_taken.remove(rowid);
    m_takenInBatch.clear();
}

QString FarRows::anotherRowWords(const FarValues &row) const
{
    QVariant identifier;
    if (m_plan)
        for (const Column &column : std::as_const(*m_plan))
            if (column.name.compare(m_key.key.constFirst(), Qt::CaseInsensitive) == 0)
                identifier = column.set >= 0 ? row.set.at(column.set).second : row.row.value(column.field);
    // Only the shared journal keeps a Datam among the files the tablets write.
    const QString place = m_key.table == postingKeys::kSharedJournal.table
                              ? QStringLiteral("Ortak Günlükte")
                              : QFileInfo(m_far.path()).fileName() + QStringLiteral(" Dosyasında");
    return QStringLiteral("%1: '%2' Numaralı Satır Gönderilmedi, %3 Bu Numarayla Başka Bir Satır Var")
        .arg(row.row.table(), identifier.toString(), place);
}

} // namespace transfer
