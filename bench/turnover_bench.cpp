// Figures of the turnover panel's six totals on the large benchmark data set (BenchDataSet.h): one day and 30
// days, each beside the same six sums done with raw SQLite on the kind-and-date index.
#include "BenchDataSet.h"
#include "FigureReporter.h"

#include "core/totals/TurnoverTotals.h"
#include "platform/db/database/Database.h"
#include "platform/io/LocalTimeZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

using reports::TurnoverTotals;

// A copy of the data set's journal in a folder of its own: opening a file may write to it, and the data set is
// shared by every benchmark.
QString journalFile()
{
    static QTemporaryDir home;
    static const QString file = [] {
        const QString copy = home.filePath(QStringLiteral("Tablet.mdb"));
        if (!home.isValid() || !QFile::copy(QDir(bench::dataSet()).filePath(QStringLiteral("Tablet.mdb")), copy))
            throw std::runtime_error("cannot copy the journal");
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }();
    return file;
}

const QDate kFirstDay(2026, 3, 1);

void sixTotals(benchmark::State &state, int days)
{
    const QString file = journalFile();
    // The running program holds the journal's folder connection open all along (its journal list is bound to
    // it), so each computation finds the file attached, as here.
    const db::Database window(file);
    for (auto _ : state) {
        const TurnoverTotals::Result result = TurnoverTotals::compute(
            file, TurnoverTotals::wholeDays(kFirstDay, kFirstDay.addDays(days - 1)));
        if (!result.complete())
            throw std::runtime_error(result.error.toStdString());
        benchmark::DoNotOptimize(result.sums);
    }
}

void rawSixTotals(benchmark::State &state, int days)
{
    sqlite3 *db = bench::openRaw(journalFile());
    bench::RawStatements statements(db);
    const char *const queries[] = {
        "SELECT sum(\"Tutar\") FROM \"Datam\" WHERE \"Durum\" = 'Satış' COLLATE JET AND \"Gurup\" <> 'Toptan' "
        "COLLATE JET AND \"Tarih\" >= ?1 AND \"Tarih\" <= ?2",
        "SELECT sum(\"Tahsilat\") FROM \"Datam\" WHERE \"Durum\" = 'Nakit' COLLATE JET AND \"Gurup\" <> 'Toptan' "
        "COLLATE JET AND \"Tarih\" >= ?1 AND \"Tarih\" <= ?2",
        "SELECT sum(\"Tahsilat\") FROM \"Datam\" WHERE \"Durum\" = 'K.Kartı' COLLATE JET AND \"Gurup\" <> 'Toptan' "
        "COLLATE JET AND \"Tarih\" >= ?1 AND \"Tarih\" <= ?2",
        "SELECT sum(\"Tahsilat\") FROM \"Datam\" WHERE \"Durum\" = 'Senet' COLLATE JET AND \"Gurup\" <> 'Toptan' "
        "COLLATE JET AND \"Tarih\" >= ?1 AND \"Tarih\" <= ?2",
        "SELECT sum(\"Tahsilat\") FROM \"Datam\" WHERE \"Durum\" = 'Çek' COLLATE JET AND \"Gurup\" <> 'Toptan' "
        "COLLATE JET AND \"Tarih\" >= ?1 AND \"Tarih\" <= ?2",
        "SELECT sum(\"Tutar\") FROM \"Datam\" WHERE \"Durum\" = 'İade' COLLATE JET AND \"Gurup\" <> 'Toptan' "
        "COLLATE JET AND \"Tarih\" >= ?1 AND \"Tarih\" <= ?2",
    };
    for (const char *query : queries)
        statements.prepare(query);
    const QByteArray from = kFirstDay.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
    const QByteArray to = kFirstDay.addDays(days - 1).toString(QStringLiteral("yyyy-MM-dd 23:59:59")).toUtf8();
    for (auto _ : state) {
        double sums[6] = {};
        int i = 0;
        for (sqlite3_stmt *st : statements.all()) {
            sqlite3_bind_text(st, 1, from.constData(), int(from.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, to.constData(), int(to.size()), SQLITE_STATIC);
            sums[i++] = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(sums);
    }
    sqlite3_close(db);
}

void BM_TurnoverOneDay_Totals(benchmark::State &state)
{
    sixTotals(state, 1);
}
BENCHMARK(BM_TurnoverOneDay_Totals)->Unit(benchmark::kMillisecond)->Repetitions(3);
void BM_TurnoverOneDay_RawSqlite(benchmark::State &state)
{
    rawSixTotals(state, 1);
}
BENCHMARK(BM_TurnoverOneDay_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(3);
void BM_Turnover30Days_Totals(benchmark::State &state)
{
    sixTotals(state, 30);
}
BENCHMARK(BM_Turnover30Days_Totals)->Unit(benchmark::kMillisecond)->Repetitions(3);
void BM_Turnover30Days_RawSqlite(benchmark::State &state)
{
    rawSixTotals(state, 30);
}
BENCHMARK(BM_Turnover30Days_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    journalFile();
    return bench::runWithFigures(argc, argv);
}
