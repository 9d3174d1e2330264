// The day receipt of one customer on the large benchmark data set (BenchDataSet.h: 100,000 customers and products,
// 1,000,000 journal lines), with 20 sales and 2 collections of that customer on the printed day and one VAT
// movement added to the copy:
// - the whole press of "Günlük Yazdır " on the open print panel: the statement, the selection of the day's lines,
//   the totals, the VAT, the page on a PDF printer of the print layer (recorded and written) and the panel's
//   closing (target under 200 ms);
// - the selection alone, the journal list's query of the customer's day, beside raw SQLite running the same
//   indexed query and reading every column of its rows in its stored type (target within twice raw);
// - the page alone, laid out from the selected lines and ended on the same printer.
// Ends with one summary line per figure: medians over the repetitions.
#include "BenchJournal.h"

#include "common/DataRefresh.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SettingsStore.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/DTPicker.h"
#include "reports/PrintButtons.h"
#include "reports/ReceiptPage.h"
#include "reports/ReceiptPrinting.h"
#include "shell/OptionSettings.h"
#include "window/Form1.h"

#include <QFrame>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kCustomer = 31;
const QDate kDay(2026, 6, 15);
const QString kPrinter = QStringLiteral("PDF-Bench");

// The printed day's lines and VAT in the copy, and one PDF printer as the only printer installed.
void prepare()
{
    bench::sharedHome();
    bench::addDayLines(bench::dataFile("Tablet.mdb"), bench::customerCode(kCustomer), kDay, 20, 500,
                       QStringLiteral("R"));
    sqlite3 *tablet = bench::openRaw(bench::dataFile("Tablet.mdb"));
    bench::exec(tablet, "INSERT INTO Datam (DigerId, CariKod, CariAd, StokAd, Tarih, Tahsilat, Durum, yeni) VALUES "
                        "('9R900001', 'C0000031', 'Müşteri', 'Nakit Tahsilat', '2026-06-15 17:00:00', 50, 'Nakit', 1),"
                        "('9R900002', 'C0000031', 'Müşteri', 'Kredi Kartı Tahsilat', '2026-06-15 17:30:00', 40, "
                        "'K.Kart', 1)");
    sqlite3_close(tablet);
    sqlite3 *cari = bench::openRaw(bench::dataFile("Cari.mdb"));
    bench::exec(cari, "INSERT INTO CariHareket (CariHarKod, Carisi, Tarih, Aciklama, Alacak, yeni) VALUES "
                      "('=110', 'C0000031', '2026-06-15 12:00:00', 'Kdv', 18, 1)");
    bench::exec(cari, "UPDATE CariKartlar SET Borc=400, Bakiye=400, Hesap='Borç' WHERE CariKod='C0000031'");
    sqlite3_close(cari);
    const QString pdf = QDir(bench::sharedHome().dataFolder()).filePath(QStringLiteral("../pdf"));
    QDir().mkpath(pdf);
    io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), kPrinter, pdf);
    print::Printers::setSystemPrintersEnabled(false);
}

// The window with the customer current and the receipt printer chosen.
window::Form1 &window()
{
    static bool ready = false;
    window::Form1 &f = bench::startedWindow(prepare);
    if (!ready) {
        ready = true;
        f.ReceiptPrinterName = kPrinter;
        // The receipt printer's paper, A4, as the options store it.
        shell::OptionSettings().saveText(QStringLiteral("Size"), QStringLiteral("Döks"), QStringLiteral("9"));
        print::SelectPrinter(kPrinter);
        f.CariData->setRecordSource(QStringLiteral("Select * From CariKartlar Where CariKod='C0000031'"));
        common::BofEof(*f.CariData);
    }
    return f;
}

QString selection()
{
    return QStringLiteral("Select * From Datam Where CariKod=? And ") + reports::ReceiptPrinting::fromClause(kDay)
           + QStringLiteral(" And ") + reports::ReceiptPrinting::toClause(kDay) + QStringLiteral(" Order By Tarih");
}

// Steps through every row and reads each column as the layer's row windows do, in its stored type (a number as a
// number, a text as its bytes), rather than converting every column to text: both sides read the same values.
int readAll(sqlite3_stmt *st)
{
    int rows = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
                break;
            default:
                break;
            }
        }
    }
    sqlite3_reset(st);
    return rows;
}

// One ended document of at least one page since the last call.
bool printedOne()
{
    const std::vector<print::PrintedDocument> ended = print::Printer::instance().takeEnded();
    return ended.size() == 1 && !ended.front().pages.empty();
}

void BM_DayReceipt_Window(benchmark::State &state)
{
    window::Form1 &f = window();
    print::Printer::instance().takeEnded();
    for (auto _ : state) {
        state.PauseTiming();
        // The user opens the panel (which shows today) and picks the day.
        if (!f.Frame3->isVisible())
            f.Command1->click();
        f.DTPicker1->setValue(kDay);
        state.ResumeTiming();
        f.printButtons().receipts().Command5_Click(1);
        state.PauseTiming();
        if (!printedOne()) {
            state.SkipWithError("the day receipt printed no page");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DayReceipt_Window)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

// The selection through the project's database layer: the journal query with its bound customer, every row read.
void BM_ReceiptSelection_Recordset(benchmark::State &state)
{
    window();
    const QString query = selection();
    db::Database tablet(bench::dataFile("Tablet.mdb"));
    for (auto _ : state) {
        const auto rows = tablet.OpenRecordset(query, {bench::customerCode(kCustomer)});
        int count = 0;
        const int columns = rows->FieldCount();
        for (; !rows->Eof(); rows->MoveNext(), ++count) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(rows->value(c));
        }
        if (count != 22) {
            state.SkipWithError("the selection did not find the day's 22 lines");
            break;
        }
    }
}
BENCHMARK(BM_ReceiptSelection_Recordset)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

// The same lines shown by the journal list, as the receipt press selects them: its record source set, refreshed,
// the events let through, and the list moved to its last and first line.
void BM_JournalListSelection_Window(benchmark::State &state)
{
    window::Form1 &f = window();
    const QString query = selection();
    for (auto _ : state) {
        f.HareketData->setRecordSource(query, {bench::customerCode(kCustomer)});
        common::BofEof(*f.HareketData);
    }
    if (f.HareketData->Recordset()->RecordCount() != 22)
        state.SkipWithError("the selection did not find the day's 22 lines");
}
BENCHMARK(BM_JournalListSelection_Window)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_ReceiptSelection_RawSqlite(benchmark::State &state)
{
    window();
    sqlite3 *db = bench::openRaw(bench::dataFile("Tablet.mdb"));
    {
        bench::RawStatements statements(db);
        sqlite3_stmt *st = statements.prepare(
            "SELECT * FROM Datam WHERE CariKod=? COLLATE JET AND Tarih>='2026-06-15 00:00:00' "
            "AND Tarih<='2026-06-15 23:59:59' ORDER BY Tarih");
        for (auto _ : state) {
            bench::bindText(st, 1, bench::customerCode(kCustomer));
            if (readAll(st) != 22)
                state.SkipWithError("the raw selection did not find the day's 22 lines");
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_ReceiptSelection_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_ReceiptPage_Printer(benchmark::State &state)
{
    window::Form1 &f = window();
    f.HareketData->setRecordSource(selection(), {bench::customerCode(kCustomer)});
    common::BofEof(*f.HareketData);
    reports::ReceiptPrintRun run;
    run.PrintDate = kDay;
    run.SalesTotal = 20 * 25;
    run.CashTotal = 50;
    run.CardTotal = 40;
    run.VatValue = 18;
    print::Printer::instance().takeEnded();
    for (auto _ : state) {
        reports::ReceiptPage::print(print::Printer::instance(), run, f.printButtons().receipts().pageInput(1));
        state.PauseTiming();
        if (!printedOne()) {
            state.SkipWithError("the page was not printed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReceiptPage_Printer)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWindowFigures(argc, argv);
}
