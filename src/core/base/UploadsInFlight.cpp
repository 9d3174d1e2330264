/*
 * Keeps rowid ranges in a table inside the tablet file itself, so that they share the file's
 * transactions and outlive the process. An uploader asks lastRowid for the upper end, stores it
 * with record, and finishes with drop or, when some rows still wait, with keepOnly. covers is the
 * reading side: it tests a caller's condition against those ranges and creates nothing.
 */
#include "core/base/UploadsInFlight.h"

#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/FileTables.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"

#include <algorithm>

namespace core {

const QString UploadsInFlight::kTable = QStringLiteral("vr_sending");

namespace {

// Between an upload's name and the first rowid of one of its narrowed records.
const QChar kPart(0x1f);
const QString kFrom = QStringLiteral("IlkSatir");

QString qualified(const db::Database &file, const QString &table)
{
    return db::quoteIdentifier(file.alias()) + QLatin1Char('.') + db::quoteIdentifier(table);
}

// A table made by an earlier version has no lower bound: every record of it covers from the table's first row.
bool hasLowerBound(const db::Database &file)
{
    db::Statement columns = file.connection()->prepare(QStringLiteral("PRAGMA %1.table_info(%2)")
                                                           .arg(db::quoteIdentifier(file.alias()),
                                                                db::quoteIdentifier(UploadsInFlight::kTable)),
                                                       false);
    while (columns.next())
        if (columns.value(1).toString().compare(kFrom, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An older table without IlkSatir is left as it is, so keepOnly checks for the column afterwards.
// The ON CONFLICT in record relies on the primary key.
void ensureRecords(const db::Database &file)
{
    file.connection()->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Aktarim TEXT PRIMARY KEY, Tablo TEXT, "
                                           "SonSatir INTEGER, IlkSatir INTEGER)")
                                .arg(qualified(file, UploadsInFlight::kTable)));
}

} // namespace

bool UploadsInFlight::covers(const db::Database &file, const QString &table, const QString &where,
                             const QVariantList &values)
{
    if (!db::hasTable(file, kTable))
        return false;
    // record leaves IlkSatir null, and BETWEEN with a null bound matches nothing, so coalesce
    // turns it into 0. On a table without the column, naming it would fail the query.
    const QString from = hasLowerBound(file) ? QStringLiteral("coalesce(s.IlkSatir, 0)") : QStringLiteral("0");
    // The parentheses around the caller's condition keep an OR in it from bypassing the EXISTS
    // test.
    db::Statement covered = file.connection()->prepare(
        QStringLiteral("SELECT 1 FROM %1 AS t WHERE (%2) AND EXISTS (SELECT 1 FROM %3 AS s WHERE s.Tablo = ? AND "
                       "t.rowid BETWEEN %4 AND s.SonSatir) LIMIT 1")
            .arg(qualified(file, table), where, qualified(file, kTable), from),
        false);
    // The condition's placeholders stand before the one for Tablo, so its values are bound first:
    // with two values the table name is number 3.
    int at = 0;
    for (const QVariant &value : values)
        covered.bind(++at, value);
    covered.bind(++at, table);
    return covered.next();
}

void UploadsInFlight::record(const db::Database &file, const QString &upload, const QString &table, qint64 lastRowid)
{
    ensureRecords(file);
    db::Statement insert = file.connection()->prepare(
        QStringLiteral("INSERT INTO %1 (Aktarim, Tablo, SonSatir) VALUES (?, ?, ?) ON CONFLICT (Aktarim) DO UPDATE "
                       "SET Tablo = excluded.Tablo, SonSatir = max(SonSatir, excluded.SonSatir)")
            .arg(qualified(file, kTable)));
    insert.bind(1, upload);
    insert.bind(2, table);
    insert.bind(3, lastRowid);
    insert.run();
}

void UploadsInFlight::drop(const db::Database &file, const QString &upload)
{
    if (!db::hasTable(file, kTable))
        return;
    // The prefix is compared with substr because LIKE would treat % and _ in an upload's name as
    // wildcards. The separator in ?2 keeps upload "A" from dropping the records of "AB".
    db::Statement drop = file.connection()->prepare(
        QStringLiteral("DELETE FROM %1 WHERE Aktarim = ?1 OR substr(Aktarim, 1, length(?2)) = ?2")
            .arg(qualified(file, kTable)));
    drop.bind(1, upload);
    drop.bind(2, upload + kPart);
    drop.run();
}

void UploadsInFlight::keepOnly(const db::Database &file, const QString &upload, const QString &table,
                               QList<qint64> rows)
{
    // The wide record has to go too, or it would still cover every row up to its SonSatir.
    drop(file, upload);
    if (rows.isEmpty())
        return;
    ensureRecords(file);
    // Records of other uploads get a null in the added column and so keep covering from the start.
    if (!hasLowerBound(file))
        file.connection()->exec(
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER").arg(qualified(file, kTable), kFrom));
    std::sort(rows.begin(), rows.end());
    db::Statement insert = file.connection()->prepare(
        QStringLiteral("INSERT INTO %1 (Aktarim, Tablo, IlkSatir, SonSatir) VALUES (?, ?, ?, ?)")
            .arg(qualified(file, kTable)));
    const auto recordRun = [&](qint64 first, qint64 last) {
        insert.reset();
        insert.bind(1, upload + kPart + QString::number(first));
        insert.bind(2, table);
        insert.bind(3, first);
        insert.bind(4, last);
        insert.run();
    };
    // Runs of the given rows with no other row of the table between them: a row between two of them that is not
    // one of them (a row that failed alone, or was passed over) stays uncovered.
    db::Statement between = file.connection()->prepare(
        QStringLiteral("SELECT rowid FROM %1 WHERE rowid BETWEEN ? AND ? ORDER BY rowid").arg(qualified(file, table)),
        false);
    between.bind(1, rows.front());
    between.bind(2, rows.back());
    qint64 first = 0;
    qint64 last = 0;
    bool open = false;
    while (between.next()) {
        const qint64 rowid = between.value(0).toLongLong();
        // With table rows 3, 4, 6, 7, 9 and given rows 3, 4, 6, 9, row 7 ends the run 3 to 6 and 9
        // makes its own. The unused rowid 5 splits nothing, as only existing rows are read.
        if (std::binary_search(rows.cbegin(), rows.cend(), rowid)) {
            if (!open)
                first = rowid;
            last = rowid;
            open = true;
        } else if (open) {
            recordRun(first, last);
            open = false;
        }
    }
    if (open)
        recordRun(first, last);
}

qint64 UploadsInFlight::lastRowid(const db::Database &file, const QString &table)
{
    db::Statement highest = file.connection()->prepare(
        QStringLiteral("SELECT max(rowid) FROM %1").arg(qualified(file, table)), false);
    // max over an empty table still returns one row, holding null, which reads as 0.
    return highest.next() ? highest.value(0).toLongLong() : 0;
}

} // namespace core
