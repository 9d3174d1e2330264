// The turnover print "Ciro" on the large benchmark data set (BenchDataSet.h: 100,000 products, 1,000,000 journal
// lines), one day, as the reports button does it: the product list walked through a data control on the window's
// list query (its keyset recordset), the day's sales summed in one grouped query, about 12,000 product lines
// printed to a PDF printer. Target: the whole print under 1 s.
// The parts stand beside it: the product list alone, and the selection (the grouped sum through our layer) beside
// raw SQLite's grouped sum of the same day (target within twice raw).
// Ends with one summary line per figure: medians over the repetitions.
#include "BenchHome.h"
#include "FigureReporter.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SettingsStore.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/print/RenderTarget.h"
#include "platform/vb/Conversion.h"
#include "reports/TurnoverPrint.h"
#include "shell/Startup.h"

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

// The window's product list: the data control on Stok.mdb and the list query the start-up gives it.
db::DataControl &productList()
{
    static db::DataControl control;
    static const bool opened = [] {
        control.setDatabaseName(dataFile("Stok.mdb"));
        control.setRecordSource(shell::Startup::productListQuery());
        control.Refresh();
        return true;
    }();
    (void)opened;
    return control;
}

std::vector<reports::TurnoverPrint::Product> listedProducts()
{
    std::vector<reports::TurnoverPrint::Product> products;
    reports::TurnoverPrint::listProducts(*productList().Recordset(), products);
    return products;
}

// The day's print as the button gathers it: the view's totals and the formats, the product list walked.
reports::TurnoverPrint::Input dayInput()
{
    reports::TurnoverPrint::Input input;
    input.first = kDay;
    input.last = kDay;
    input.totals = {QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("0"),    QStringLiteral("0"), QStringLiteral("0")};
    input.quantityFormat = QStringLiteral("#,##0.00");
    input.priceFormat = QStringLiteral("#,##0.00");
    input.baseSize = 9;
    input.products = listedProducts();
    return input;
}

// The journal opened once before the timing: the first open of the copied file brings its indexes up to date, as
// the program's start-up does long before any print.
void openedJournalOnce()
{
    static const bool opened = [] {
        db::Database journal(dataFile("Tablet.mdb"));
        return true;
    }();
    (void)opened;
}

void BM_CiroPrintOneDay(benchmark::State &state)
{
    const QString journalFile = dataFile("Tablet.mdb");
    productList();
    openedJournalOnce();
    std::size_t printed = 0;
    for (auto _ : state) {
        const reports::TurnoverPrint::Input input = dayInput();
        db::Database journal(journalFile);
        const auto sold = reports::TurnoverPrint::soldQuantities(journal,
                                                                 reports::TurnoverPrint::rangeCriterion(kDay, kDay));
        if (!reports::TurnoverPrint::print(print::Printer::instance(), input, sold))
            state.SkipWithError("the print failed");
        printed = print::Printer::instance().takeEnded().size();
        benchmark::DoNotOptimize(printed);
    }
}
BENCHMARK(BM_CiroPrintOneDay)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// A target that takes every item and delivers nothing: the print's layout without the PDF render.
class DiscardingTarget : public print::RenderTarget
{
public:
    void beginPage(const print::PrintedPage &) override {}
    void text(const print::PrintedText &) override {}
    void rule(const print::PrintedRule &) override {}
    void barcode(const print::PrintedBarcode &) override {}
    void picture(const print::PrintedPicture &) override {}
    QString finish() override { return {}; }
    void abandon() noexcept override {}
};

// The print alone: the product lines and the totals measured, laid out and rendered to the PDF file; with
// `render` false the layout only.
void timePrint(benchmark::State &state, bool render)
{
    openedJournalOnce();
    const reports::TurnoverPrint::Input input = dayInput();
    db::Database journal(dataFile("Tablet.mdb"));
    const auto sold = reports::TurnoverPrint::soldQuantities(journal,
                                                             reports::TurnoverPrint::rangeCriterion(kDay, kDay));
    if (!render)
        print::setTargetFactory([](const print::PrinterEntry &) { return std::make_unique<DiscardingTarget>(); });
    for (auto _ : state) {
        if (!reports::TurnoverPrint::print(print::Printer::instance(), input, sold))
            state.SkipWithError("the print failed");
        benchmark::DoNotOptimize(print::Printer::instance().takeEnded().size());
    }
    print::setTargetFactory({});
}

void BM_CiroRender(benchmark::State &state)
{
    timePrint(state, true);
}
BENCHMARK(BM_CiroRender)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
void BM_CiroLayout(benchmark::State &state)
{
    timePrint(state, false);
}
BENCHMARK(BM_CiroLayout)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_CiroProductList(benchmark::State &state)
{
    productList();
    for (auto _ : state) {
        const auto products = listedProducts();
        benchmark::DoNotOptimize(products.data());
    }
}
BENCHMARK(BM_CiroProductList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_CiroOneDay_Layer(benchmark::State &state)
{
    openedJournalOnce();
    db::Database journal(dataFile("Tablet.mdb"));
    const QString criterion = reports::TurnoverPrint::rangeCriterion(kDay, kDay);
    for (auto _ : state) {
        const auto sold = reports::TurnoverPrint::soldQuantities(journal, criterion);
        benchmark::DoNotOptimize(sold.size());
    }
}
BENCHMARK(BM_CiroOneDay_Layer)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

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
