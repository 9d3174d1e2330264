/*
 * Builds and inspects database files through plain SQLite calls, so a test can prepare a file or
 * check a result without the database layer under test. Every exec and scalar call opens its own
 * connection and closes it before returning, so no handle or lock outlives the call. Path building
 * runs from the temporary home through folder and path, and create, createCari and createStok end
 * in exec. SQL errors are thrown as runtime_error.
 */
#include "platform/db/DbTestFolder.h"

#include "platform/db/jet/JetFunctions.h"

#include <QDir>

#include <sqlite3.h>

#include <stdexcept>

namespace {

struct RawDb
{
    explicit RawDb(const QString &file)
    {
        if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.toStdString());
        // Another connection may hold a lock on the same file; the engine retries for up to 5
        // seconds before it reports busy.
        sqlite3_busy_timeout(db, 5000);
        db::registerJetFunctions(db);
    }
    ~RawDb() { sqlite3_close(db); }
    sqlite3 *db = nullptr;
};

} // namespace

DbTestFolder::DbTestFolder()
{
    QDir(home_.path()).mkpath(QStringLiteral("TabletData"));
}

QString DbTestFolder::folder() const
{
    return home_.file(QStringLiteral("TabletData"));
}

QString DbTestFolder::path(const QString &fileName) const
{
    return folder() + QLatin1Char('/') + fileName;
}

QString DbTestFolder::create(const QString &fileName, const QString &script) const
{
    const QString file = path(fileName);
    exec(file, script);
    return file;
}

void DbTestFolder::exec(const QString &file, const QString &sql)
{
    RawDb raw(file);
    char *error = nullptr;
    if (sqlite3_exec(raw.db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases the engine's buffer.
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message + " in " + sql.toStdString());
    }
}

QVariant DbTestFolder::scalar(const QString &file, const QString &sql)
{
    RawDb raw(file);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(raw.db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(raw.db));
    QVariant result;
    // No row, a Null and a blob all leave the result an invalid QVariant, so a caller cannot tell
    // them apart.
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_INTEGER:
            result = qlonglong(sqlite3_column_int64(stmt, 0));
            break;
        case SQLITE_FLOAT:
            result = sqlite3_column_double(stmt, 0);
            break;
        case SQLITE_TEXT:
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            break;
        default:
            break;
        }
    }
    sqlite3_finalize(stmt);
    return result;
}

QString DbTestFolder::createCari(const QStringList &rows) const
{
    QString script = QStringLiteral(
        "CREATE TABLE CariKartlar (CariKod TEXT DEFAULT '', Unvan TEXT DEFAULT '', Bakiye REAL DEFAULT 0, "
        "HesKullan BOOLEAN DEFAULT 0, Tarih DATETIME, Adet INTEGER DEFAULT 0, Gurup TEXT DEFAULT 'Müşteri');"
        "CREATE TABLE CariHareket (CariKod TEXT DEFAULT '', Tutar REAL DEFAULT 0);");
    for (const QString &row : rows) {
        const QStringList parts = row.split(QLatin1Char('|'));
        // "C1|Ahmet|100" gives ('C1', 'Ahmet', 100). A missing third part becomes 0, and the
        // balance stands unquoted, so it must be a numeric literal.
        script += QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Bakiye) VALUES ('%1', '%2', %3);")
                      .arg(parts.value(0), parts.value(1), parts.value(2, QStringLiteral("0")));
    }
    return create(QStringLiteral("Cari.mdb"), script);
}

QString DbTestFolder::createStok() const
{
    return create(QStringLiteral("Stok.mdb"),
                  QStringLiteral("CREATE TABLE StokKartlar (StokKod TEXT DEFAULT '', StokAdi TEXT DEFAULT '', "
                                 "Fiyat REAL DEFAULT 0, KalanB REAL DEFAULT 0);"));
}
