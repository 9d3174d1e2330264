// Figures of the database layer on the large benchmark data set
// (BenchDataSet.h). Each figure stands beside the same work done with raw
// SQLite.
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/db/Recordset.h"

#include "BenchDataSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench::kCustomers;
using bench::openRaw;

// What a user types, keystroke by keystroke, into the product search.
const QStringList kTyped = {QStringLiteral("ş"), QStringLiteral("şe"), QStringLiteral("şek"), QStringLiteral("şeke"),
                            QStringLiteral("ÇAY 1")};

// Steps a statement that selects rowids to its end, keeping them as a
// keyset would, and finalizes it.
std::vector<sqlite3_int64> rowidsOf(sqlite3_stmt *st)
{
    std::vector<sqlite3_int64> ids;
    while (sqlite3_step(st) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return ids;
}

QString file(const char *name)
{
    static const QString folder = bench::dataSet();
    return QDir(folder).filePath(QString::fromLatin1(name));
}

// --- open a data control on the whole journal (target under 100 ms) ---

void BM_OpenJournal_DataControl(benchmark::State &state)
{
    db::DataControl control;
    control.setDatabaseName(file("Tablet.mdb"));
    control.setRecordSource(QStringLiteral("Datam"));
    for (auto _ : state) {
        control.Refresh();
        benchmark::DoNotOptimize(control.Recordset()->RecordCount());
    }
}
BENCHMARK(BM_OpenJournal_DataControl)->Unit(benchmark::kMillisecond);

void BM_OpenJournal_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM \"Datam\"", -1, &st, nullptr);
        benchmark::DoNotOptimize(rowidsOf(st).size());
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
        if (!control.Recordset()->FindFirst(QStringLiteral("CariKod='%1'").arg(code)))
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
    int i = 0;
    for (auto _ : state) {
        control.setRecordSource(QStringLiteral("Select * From StokKartlar Where StokAdi Like '*%1*' Order By StokAdi Asc")
                                    .arg(kTyped.at(i++ % kTyped.size())));
        control.Refresh();
        benchmark::DoNotOptimize(control.Recordset()->RecordCount());
    }
}
BENCHMARK(BM_LikeKeystroke_DataControl)->Unit(benchmark::kMillisecond);

void BM_LikeKeystroke_RawSqlite(benchmark::State &state)
{
    // SQLite's own LIKE folds ASCII letters only: the baseline does less work.
    sqlite3 *db = openRaw(file("Stok.mdb"));
    int i = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM \"StokKartlar\" WHERE \"StokAdi\" LIKE ? ORDER BY \"StokAdi\"", -1,
                           &st, nullptr);
        const QByteArray pattern = (QLatin1Char('%') + kTyped.at(i++ % kTyped.size()) + QLatin1Char('%')).toUtf8();
        sqlite3_bind_text(st, 1, pattern.constData(), pattern.size(), SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(rowidsOf(st).size());
    }
    sqlite3_close(db);
}
BENCHMARK(BM_LikeKeystroke_RawSqlite)->Unit(benchmark::kMillisecond);

// --- the posting's inner step: a keyed card update inside a write transaction ---
// The transaction stays open over the repetitions and is rolled back: a commit's syncs cost both sides alike and
// would hide the difference.

void BM_KeyedCardUpdate_Recordset(benchmark::State &state)
{
    db::Database cari(file("Cari.mdb"));
    auto cards = cari.OpenRecordset(QStringLiteral("CariKartlar"));
    db::Transaction posting(cari, db::Transaction::Mode::Immediate);
    auto *rng = QRandomGenerator::global();
    for (auto _ : state) {
        cards->SetAbsolutePosition(rng->bounded(kCustomers));
        cards->Edit();
        cards->setValue(QStringLiteral("Borc"), cards->value(QStringLiteral("Borc")).toDouble() + 1);
        cards->Update();
    }
}
BENCHMARK(BM_KeyedCardUpdate_Recordset)->Unit(benchmark::kMicrosecond);

void BM_KeyedCardUpdate_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Cari.mdb"));
    bench::exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt *read = nullptr;
    sqlite3_stmt *write = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM \"CariKartlar\" WHERE rowid = ?", -1, &read, nullptr);
    sqlite3_prepare_v2(db, "UPDATE \"CariKartlar\" SET \"Borc\" = ? WHERE rowid = ?", -1, &write, nullptr);
    int borcColumn = 0;
    while (borcColumn < sqlite3_column_count(read) && qstrcmp(sqlite3_column_name(read, borcColumn), "Borc") != 0)
        ++borcColumn;
    auto *rng = QRandomGenerator::global();
    for (auto _ : state) {
        const sqlite3_int64 rowid = 1 + rng->bounded(kCustomers);
        sqlite3_bind_int64(read, 1, rowid);
        double borc = 0;
        if (sqlite3_step(read) == SQLITE_ROW)
            borc = sqlite3_column_double(read, borcColumn);
        sqlite3_reset(read);
        sqlite3_bind_double(write, 1, borc + 1);
        sqlite3_bind_int64(write, 2, rowid);
        sqlite3_step(write);
        sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    bench::exec(db, "ROLLBACK");
    sqlite3_close(db);
}
BENCHMARK(BM_KeyedCardUpdate_RawSqlite)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    file("Cari.mdb");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
