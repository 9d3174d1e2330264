// Figures of the database layer on a large data set: 100,000 customers,
// 100,000 products and 1,000,000 journal lines, built once from the shipped
// templates into a cache folder and reused by later runs. Each figure stands
// beside the same work done with raw SQLite.
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kCustomers = 100000;
constexpr int kProducts = 100000;
constexpr int kJournalLines = 1000000;

QString dataFolder()
{
    const QString env = qEnvironmentVariable("VELMARIS_BENCH_DATA");
    return env.isEmpty() ? QDir::temp().filePath(QStringLiteral("velmaris-bench-data")) : env;
}

void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string message = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(message + " in: " + sql);
    }
}

sqlite3 *openRaw(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    return db;
}

// Product and customer names with Turkish letters, so that the search folds.
QString nameFor(const char *kind, int i)
{
    static const QStringList words = {
        QStringLiteral("Çay"), QStringLiteral("Şeker"), QStringLiteral("Ürün"), QStringLiteral("Işık"),
        QStringLiteral("İpek"), QStringLiteral("Gözlük"), QStringLiteral("Kağıt"), QStringLiteral("Sabun"),
        QStringLiteral("Deterjan"), QStringLiteral("Makarna"), QStringLiteral("Pirinç"), QStringLiteral("Zeytin")};
    return QStringLiteral("%1 %2 %3 %4").arg(QString::fromLatin1(kind), words.at(i % words.size()),
                                           words.at((i / 7) % words.size())).arg(i);
}

void fill(const QString &folder)
{
    for (const char *file : {"Cari.mdb", "Stok.mdb", "Tablet.mdb"}) {
        const QString target = QDir(folder).filePath(QString::fromLatin1(file));
        QFile::remove(target);
        if (!QFile::copy(QStringLiteral(VR_BIN_DIR "/") + QString::fromLatin1(file), target))
            throw std::runtime_error(std::string("missing template ") + file);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }

    auto insertRows = [&](const char *file, const char *sql, int count, auto bind) {
        sqlite3 *db = openRaw(QDir(folder).filePath(QString::fromLatin1(file)));
        exec(db, "PRAGMA synchronous=OFF; BEGIN");
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        for (int i = 0; i < count; ++i) {
            bind(st, i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        exec(db, "COMMIT");
        sqlite3_close(db);
    };
    auto bindText = [](sqlite3_stmt *st, int col, const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(st, col, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    };

    insertRows("Cari.mdb", "INSERT INTO \"CariKartlar\" (\"CariKod\", \"Unvan\") VALUES (?, ?)", kCustomers,
               [&](sqlite3_stmt *st, int i) {
                   bindText(st, 1, QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')));
                   bindText(st, 2, nameFor("Müşteri", i));
               });
    insertRows("Stok.mdb", "INSERT INTO \"StokKartlar\" (\"StokKod\", \"StokAdi\", \"Fiyat\") VALUES (?, ?, ?)",
               kProducts, [&](sqlite3_stmt *st, int i) {
                   bindText(st, 1, QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0')));
                   bindText(st, 2, nameFor("Ürün", i));
                   sqlite3_bind_double(st, 3, 1.0 + (i % 1000) / 10.0);
               });
    insertRows("Tablet.mdb",
               "INSERT INTO \"Datam\" (\"DigerId\", \"StokKod\", \"Tarih\", \"CariKod\", \"Fiyat\", \"Miktar\", "
               "\"Tutar\", \"Durum\") VALUES (?, ?, ?, ?, ?, ?, ?, 'Satış')",
               kJournalLines, [&](sqlite3_stmt *st, int i) {
                   bindText(st, 1, QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0')));
                   bindText(st, 2, QStringLiteral("S%1").arg(i % kProducts, 7, 10, QLatin1Char('0')));
                   bindText(st, 3, QStringLiteral("2026-%1-%2 10:00:00")
                                       .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                       .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
                   bindText(st, 4, QStringLiteral("C%1").arg(i % kCustomers, 7, 10, QLatin1Char('0')));
                   sqlite3_bind_double(st, 5, 10.0);
                   sqlite3_bind_double(st, 6, 1 + i % 5);
                   sqlite3_bind_double(st, 7, 10.0 * (1 + i % 5));
               });
}

const QString &data()
{
    static const QString folder = [] {
        const QString f = dataFolder();
        const QString marker = QDir(f).filePath(QStringLiteral("complete"));
        if (!QFile::exists(marker)) {
            std::fprintf(stderr, "building the data set in %s ...\n", qPrintable(f));
            QDir().mkpath(f);
            fill(f);
            QFile m(marker);
            m.open(QIODevice::WriteOnly);
        }
        return f;
    }();
    return folder;
}

QString file(const char *name)
{
    return QDir(data()).filePath(QString::fromLatin1(name));
}

// --- open a data control on the whole journal (target under 100 ms) ---

void BM_OpenJournal_DataControl(benchmark::State &state)
{
    db::DataControl control;
    control.setDatabaseName(file("Tablet.mdb"));
    control.setRecordSource(QStringLiteral("Datam"));
    for (auto _ : state) {
        control.Refresh();
        benchmark::DoNotOptimize(control.Recordset().RecordCount());
    }
}
BENCHMARK(BM_OpenJournal_DataControl)->Unit(benchmark::kMillisecond);

void BM_OpenJournal_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM \"Datam\"", -1, &st, nullptr);
        std::vector<sqlite3_int64> ids;
        while (sqlite3_step(st) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(ids.size());
    }
    sqlite3_close(db);
}
BENCHMARK(BM_OpenJournal_RawSqlite)->Unit(benchmark::kMillisecond);

// --- FindFirst by code over 100,000 cards ---

void BM_FindFirstByCode_Recordset(benchmark::State &state)
{
    db::DataControl control;
    control.setDatabaseName(file("Cari.mdb"));
    control.setRecordSource(QStringLiteral("Select * From CariKartlar Order By Unvan Asc"));
    control.Refresh();
    auto *rng = QRandomGenerator::global();
    for (auto _ : state) {
        const QString code = QStringLiteral("C%1").arg(rng->bounded(kCustomers), 7, 10, QLatin1Char('0'));
        if (!control.Recordset().FindFirst(QStringLiteral("CariKod='%1'").arg(code)))
            state.SkipWithError("not found");
    }
}
BENCHMARK(BM_FindFirstByCode_Recordset)->Unit(benchmark::kMillisecond);

void BM_FindFirstByCode_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Cari.mdb"));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM \"CariKartlar\" WHERE \"CariKod\" = ?", -1, &st, nullptr);
    auto *rng = QRandomGenerator::global();
    for (auto _ : state) {
        const QByteArray code = QStringLiteral("C%1").arg(rng->bounded(kCustomers), 7, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(st, 1, code.constData(), code.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW)
            state.SkipWithError("not found");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_FindFirstByCode_RawSqlite)->Unit(benchmark::kMillisecond);

// --- one keystroke of a Like search over 100,000 names (target under 30 ms) ---

void BM_LikeKeystroke_DataControl(benchmark::State &state)
{
    db::DataControl control;
    control.setDatabaseName(file("Stok.mdb"));
    const QStringList typed = {QStringLiteral("ş"), QStringLiteral("şe"), QStringLiteral("şek"),
                               QStringLiteral("şeke"), QStringLiteral("ÇAY 1")};
    int i = 0;
    for (auto _ : state) {
        control.setRecordSource(QStringLiteral("Select * From StokKartlar Where StokAdi Like '*%1*' Order By StokAdi Asc")
                                    .arg(typed.at(i++ % typed.size())));
        control.Refresh();
        benchmark::DoNotOptimize(control.Recordset().RecordCount());
    }
}
BENCHMARK(BM_LikeKeystroke_DataControl)->Unit(benchmark::kMillisecond);

void BM_LikeKeystroke_RawSqlite(benchmark::State &state)
{
    // SQLite's own LIKE folds ASCII letters only: the baseline does less work.
    sqlite3 *db = openRaw(file("Stok.mdb"));
    const QStringList typed = {QStringLiteral("ş"), QStringLiteral("şe"), QStringLiteral("şek"),
                               QStringLiteral("şeke"), QStringLiteral("ÇAY 1")};
    int i = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM \"StokKartlar\" WHERE \"StokAdi\" LIKE ? ORDER BY \"StokAdi\"", -1,
                           &st, nullptr);
        const QByteArray pattern = (QLatin1Char('%') + typed.at(i++ % typed.size()) + QLatin1Char('%')).toUtf8();
        sqlite3_bind_text(st, 1, pattern.constData(), pattern.size(), SQLITE_TRANSIENT);
        std::vector<sqlite3_int64> ids;
        while (sqlite3_step(st) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(ids.size());
    }
    sqlite3_close(db);
}
BENCHMARK(BM_LikeKeystroke_RawSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
