// Cancelling one posted sale line on the large benchmark data set (BenchDataSet.h: 100,000 customers and products,
// 1,000,000 journal lines): the journal row, its account movement and the customer's card, its two serial numbers,
// its stock movement and the product card, and the customer's open amount of the day, all found by key and
// written in one immediate transaction through the cancellation class; beside raw SQLite doing the same keyed
// reads, deletes and updates in one transaction on the same attached files (target under 10 ms, within twice
// raw). Each iteration first posts the line it cancels, outside the timing, through the posting class.
// Ends with one summary line per figure: medians over the repetitions.
#include "BenchJournal.h"

#include "core/posting/LineCancellation.h"
#include "core/posting/SaleLinePosting.h"
#include "platform/io/Clock.h"
#include "window/Form1.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kCustomer = 21;
constexpr int kProduct = 17;

window::Form1 &window()
{
    return bench::startedWindow([] { bench::sharedHome(); });
}

// Posts the sale line an iteration cancels: 2 × 12,50 with two serial numbers.
QString postLine(int i)
{
    window::Form1 &f = window();
    const sales::SaleLinePosting posting(bench::dataFile("Cari.mdb"), bench::dataFile("Stok.mdb"),
                                         bench::dataFile("Tablet.mdb"), bench::dataFile("SeriNo.mdb"),
                                         bench::dataFile("Index.mdb"), f.yearlyNumbers());
    sales::SaleLineValues v;
    v.kind = QStringLiteral("Satış");
    v.priceLevel = QStringLiteral("1.Fiyat");
    v.customerBox = bench::nameFor("Müşteri", kCustomer);
    v.currentCariKod = bench::customerCode(kCustomer);
    v.stokKod = bench::productCode(kProduct);
    v.price = QStringLiteral("12,50");
    v.quantity = QStringLiteral("2");
    v.amount = QStringLiteral("25,00");
    v.serials = {QStringLiteral("CN%1A").arg(i), QStringLiteral("CN%1B").arg(i)};
    v.receiptNo = QStringLiteral("000001");
    v.terminalNo = QStringLiteral("01");
    v.now = io::Clock::now();
    return posting.post(v).digerId;
}

void BM_LineCancel_Cancellation(benchmark::State &state)
{
    window();
    const sales::LineCancellation cancellation(bench::dataFile("Cari.mdb"), bench::dataFile("Stok.mdb"),
                                               bench::dataFile("Tablet.mdb"), bench::dataFile("SeriNo.mdb"));
    const QString customerBox = bench::nameFor("Müşteri", kCustomer);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString digerId = postLine(++i);
        state.ResumeTiming();
        const sales::LineCancelled cancelled = cancellation.cancel(digerId, customerBox);
        if (cancelled.rowDeleted || !cancelled.customerFound)
            state.SkipWithError("the sale line was not cancelled as a posted sale");
    }
}
BENCHMARK(BM_LineCancel_Cancellation)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void bindNamed(sqlite3_stmt *st, const char *name, const QString &value)
{
    if (const int index = sqlite3_bind_parameter_index(st, name))
        bench::bindText(st, index, value);
}

void BM_LineCancel_RawSqlite(benchmark::State &state)
{
    window();
    sqlite3 *db = bench::openAttached(bench::sharedHome().dataFolder(), "Stok.mdb",
                                      {"Cari.mdb", "Tablet.mdb", "SeriNo.mdb"});
    // The customer and product of the posted line are known from its journal row, read first as the class does.
    static const char *const statements[] = {
        "SELECT * FROM xtablet.Datam WHERE DigerId=:id COLLATE JET",
        "SELECT * FROM xcari.CariHareket WHERE DigerId=:id COLLATE JET",
        "SELECT * FROM xcari.CariKartlar WHERE CariKod='C0000021' COLLATE JET",
        "SELECT * FROM StokHareket WHERE DigerId=:id COLLATE JET",
        "SELECT * FROM StokKartlar WHERE StokKod='S0000017' COLLATE JET",
        "DELETE FROM xcari.CariHareket WHERE DigerId=:id COLLATE JET",
        "UPDATE xcari.CariKartlar SET Borc=Borc-25, Bakiye=abs(Borc-25-Alacak), "
        "Hesap=CASE WHEN Borc-25>=Alacak THEN 'Borç' ELSE 'Alacak' END WHERE CariKod='C0000021' COLLATE JET",
        "DELETE FROM xserino.SeriNo WHERE DigerId=:id COLLATE JET",
        "DELETE FROM StokHareket WHERE DigerId=:id COLLATE JET",
        "UPDATE StokKartlar SET CikanMik=CikanMik-2, CikanTutar=CikanTutar-25, KalanA=CikanMik-2-GirenMik "
        "WHERE StokKod='S0000017' COLLATE JET",
        "UPDATE xtablet.Datam SET Durum='Iptal' WHERE DigerId=:id COLLATE JET",
        "SELECT rowid, VadeTutari FROM xcari.\"VadeGün\" WHERE CariKod='C0000021' COLLATE JET AND VadeTarih=:day",
        "UPDATE xcari.\"VadeGün\" SET VadeTutari=VadeTutari-25 WHERE CariKod='C0000021' COLLATE JET "
        "AND VadeTarih=:day",
        "DELETE FROM xcari.\"VadeGün\" WHERE CariKod='C0000021' COLLATE JET AND VadeTarih=:day AND VadeTutari=0",
        "SELECT * FROM xcari.CariKartlar WHERE Unvan=:title COLLATE JET",
    };
    const QString title = bench::nameFor("Müşteri", kCustomer);
    {
        bench::RawStatements prepared(db);
        for (const char *sql : statements)
            prepared.prepare(sql);
        int i = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const QString digerId = postLine(++i);
            const QString day = io::Clock::today().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
            state.ResumeTiming();
            bench::exec(db, "BEGIN IMMEDIATE");
            for (sqlite3_stmt *st : prepared.all()) {
                bindNamed(st, ":id", digerId);
                bindNamed(st, ":day", day);
                bindNamed(st, ":title", title);
                bench::drainAll(st);
            }
            bench::exec(db, "COMMIT");
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_LineCancel_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWindowFigures(argc, argv);
}
