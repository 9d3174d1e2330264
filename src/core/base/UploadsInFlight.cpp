#include "core/base/UploadsInFlight.h"

#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"

namespace common {

const QString UploadsInFlight::kTable = QStringLiteral("vr_sending");

namespace {

QString qualified(const db::Database &file, const QString &table)
{
    return db::quoteIdentifier(file.alias()) + QLatin1Char('.') + db::quoteIdentifier(table);
}

bool hasRecords(const db::Database &file)
{
    db::Statement exists = file.connection()->prepare(
        QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name=?")
            .arg(db::quoteIdentifier(file.alias())),
        false);
    exists.bind(1, UploadsInFlight::kTable);
    return exists.next();
}

} // namespace

std::optional<qint64> UploadsInFlight::reach(const db::Database &file, const QString &table)
{
    if (!hasRecords(file))
        return std::nullopt;
    db::Statement highest = file.connection()->prepare(
        QStringLiteral("SELECT max(SonSatir) FROM %1 WHERE Tablo = ?").arg(qualified(file, kTable)), false);
    highest.bind(1, table);
    if (!highest.next() || highest.value(0).isNull())
        return std::nullopt;
    return highest.value(0).toLongLong();
}

bool UploadsInFlight::covers(const db::Database &file, const QString &table, const QString &where,
                             const QVariantList &values)
{
    const std::optional<qint64> last = reach(file, table);
    if (!last)
        return false;
    db::Statement covered = file.connection()->prepare(
        QStringLiteral("SELECT 1 FROM %1 WHERE rowid <= ? AND (%2) LIMIT 1").arg(qualified(file, table), where), false);
    covered.bind(1, *last);
    for (int i = 0; i < values.size(); ++i)
        covered.bind(i + 2, values.at(i));
    return covered.next();
}

void UploadsInFlight::record(const db::Database &file, const QString &upload, const QString &table, qint64 lastRowid)
{
    file.connection()->exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Aktarim TEXT PRIMARY KEY, Tablo TEXT, SonSatir INTEGER)")
            .arg(qualified(file, kTable)));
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
    if (!hasRecords(file))
        return;
    db::Statement drop = file.connection()->prepare(
        QStringLiteral("DELETE FROM %1 WHERE Aktarim = ?").arg(qualified(file, kTable)));
    drop.bind(1, upload);
    drop.run();
}

qint64 UploadsInFlight::lastRowid(const db::Database &file, const QString &table)
{
    db::Statement highest = file.connection()->prepare(
        QStringLiteral("SELECT max(rowid) FROM %1").arg(qualified(file, table)), false);
    return highest.next() ? highest.value(0).toLongLong() : 0;
}

} // namespace common
