// The turnover print "Ciro" on the large benchmark data set (BenchDataSet.h: 100,000 products, 1,000,000 journal
// lines): one day's print over the whole product list (the list walked, the day's sales summed in one grouped
// query, about 12,000 product lines printed to a PDF printer); beside raw SQLite's grouped sum of the same day
// (target under 1 s, within twice raw).
// Ends with one summary line per figure: medians over the repetitions.
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/io/SettingsStore.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/vb/Conversion.h"
#include "reports/TurnoverPrint.h"

#include "BenchHome.h"
#include "FigureReporter.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using bench::BenchHome;

const QDate kDay(2026, 1, 1);

BenchHome &home()
{
    static BenchHome instance;
    static const bool printer = [] {
        const QString folder = QDir(instance.dataFolder()).filePath(QStringLiteral("../pdf"));
        QDir().mkpath(folder);
        io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), QStringLiteral("PDF-Bench"),
                        folder);
        print::Printers::setSystemPrintersEnabled(false);
        return print::Printers::select(QStringLiteral("PDF-Bench"));
    }();
    if (!printer)
        throw std::runtime_error("no PDF printer");
    return instance;
}

QString dataFile(const char *name)
{
    return QDir(home().dataFolder()).filePath(QLatin1String(name));
}

void BM_CiroOneDay_Layer(benchmark::State &state)
{
    const QString stokFile = dataFile("Stok.mdb");
    const QString journalFile = dataFile("Tablet.mdb");
    std::size_t printed = 0;
    for (auto _ : state) {
        reports::TurnoverPrint::Input input;
        input.first = kDay;
        input.last = kDay;
        input.totals = {QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("0"),
                        QStringLiteral("0"),    QStringLiteral("0"), QStringLiteral("0")};
        input.quantityFormat = QStringLiteral("#,##0.00");
        input.priceFormat = QStringLiteral("#,##0.00");
        input.baseSize = QStringLiteral("9");
        db::Database stok(stokFile);
        const auto products = stok.OpenRecordset(QStringLiteral("Select * From StokKartlar Order By StokAdi ASC"));
        input.products.reserve(products->RecordCount());
        for (products->MoveFirst(); !products->Eof(); products->MoveNext())
            input.products.push_back({vb::CStr(products->value(0)), vb::CStr(products->value(QStringLiteral("StokAdi")))});
        db::Database journal(journalFile);
        const auto sold =
            reports::TurnoverPrint::soldQuantities(journal, reports::TurnoverPrint::rangeCriterion(kDay, kDay));
        if (!reports::TurnoverPrint::print(print::Printer::instance(), input, sold))
            state.SkipWithError("the print failed");
        printed = print::Printer::instance().takeEnded().size();
        benchmark::DoNotOptimize(printed);
    }
}
BENCHMARK(BM_CiroOneDay_Layer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_CiroOneDay_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = bench::openRaw(dataFile("Tablet.mdb"));
    {
        bench::RawStatements statements(db);
        sqlite3_stmt *st = statements.prepare(
            "SELECT StokKod, SUM(Miktar) FROM Datam WHERE Durum = 'Satış' AND Tarih >= '2026-01-01 00:00:00' "
            "AND Tarih <= '2026-01-01 23:59:59' GROUP BY StokKod");
        for (auto _ : state) {
            double total = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                total += sqlite3_column_double(st, 1);
            sqlite3_reset(st);
            benchmark::DoNotOptimize(total);
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_CiroOneDay_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    const bench::WindowBenchApp app(argc, argv);
    return bench::runFigures();
}
