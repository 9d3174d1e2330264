// Invoices on the large benchmark data set (BenchDataSet.h: 100,000 customers and products, 1,000,000 journal
// lines), with 20 of today's sales of one customer added to the copy (products at 18 % and 8 % VAT):
// - opening the invoice screen ("Fatura"): the customer's uninvoiced sales of the day listed and the first 15
//   ticked with the stock left after each, all ticks in one transaction; beside raw SQLite running the same
//   indexed query, looking up each line's stock level and writing the ticks in one transaction (target under
//   100 ms);
// - recording a 15-line invoice through the recording class: the checks, the lines and their products, 16 yearly
//   numbers (one draw), 15 invoice lines, the header, the VAT movement and card, the journal marks, one transaction;
//   beside raw SQLite doing the same reads and writes in one transaction on the same attached files (target within
//   three times raw). The marks are taken off again outside the timing, so every iteration invoices the same lines.
// Ends with one summary line per figure: medians over the repetitions.
#include "BenchJournal.h"

#include "common/DataRefresh.h"
#include "core/posting/InvoiceRecording.h"
#include "invoices/InvoiceScreen.h"
#include "platform/db/controls/DataControl.h"
#include "platform/io/Clock.h"
#include "window/Form1.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

namespace {

// Four benchmarks share one started window and one set of data files, so what one leaves in the
// Datam lines is where the next begins. Sec holds the tick and Aciklama the invoice mark; a line
// can be selected only while Aciklama is empty. The screen benchmarks therefore clear the ticks
// before each iteration, while the recording benchmarks tick once and clear only the marks after
// each invoice. Clearing runs outside the timing on a connection of its own, so it needs the work
// before it to be committed.
constexpr int kCustomer = 41;
constexpr int kLines = 20;
constexpr int kTicked = 15;
constexpr int kFirstProduct = 600;

QString customer()
{
    return bench::customerCode(kCustomer);
}

// Handed to bench::startedWindow by window(), so the added sales and VAT rates belong to the
// starting state that all the figures here share.
void prepare()
{
    bench::sharedHome();
    bench::addDayLines(bench::dataFile("Tablet.mdb"), customer(), io::Clock::today(), kLines, kFirstProduct,
                       QStringLiteral("I"));
    sqlite3 *stok = bench::openRaw(bench::dataFile("Stok.mdb"));
    // The range covers the 20 products from kFirstProduct on: S0000600 to S0000609 get 18 %,
    // S0000610 to S0000619 get 8 %. The codes are literals, so a change to kFirstProduct or kLines
    // must be made here too.
    bench::exec(stok, "UPDATE StokKartlar SET Kdv=CASE WHEN StokKod<'S0000610' THEN 18 ELSE 8 END, Maliyet=9, "
                      "Birim='AD' WHERE StokKod BETWEEN 'S0000600' AND 'S0000619'");
    sqlite3_close(stok);
}

// Takes the invoice marks and ticks off the added lines, as before any invoice.
void clearMarks(const char *sql)
{
    sqlite3 *db = bench::openRaw(bench::dataFile("Tablet.mdb"));
    bench::exec(db, sql);
    sqlite3_close(db);
}

void untick()
{
    // The customer code is kCustomer written out, and the DigerId pattern keeps the update to
    // lines whose DigerId starts with 9I. Aciklama is left alone, so a line already invoiced stays
    // out of the listing.
    clearMarks("UPDATE Datam SET Sec='', Eksik=0 WHERE CariKod='C0000041' AND DigerId LIKE '9I%'");
}

void unmark()
{
    // The selections ask for an empty Aciklama, so without this a second invoice would find no
    // lines. The ticks in Sec stay, which lets the next iteration pick up the same 15.
    clearMarks("UPDATE Datam SET Aciklama='' WHERE CariKod='C0000041' AND DigerId LIKE '9I%'");
}

// Counts through a fresh connection, so it sees only committed ticks. The count covers the
// customer's lines of every date, and stays 0 if the query gives no row.
int ticked()
{
    sqlite3 *db = bench::openRaw(bench::dataFile("Tablet.mdb"));
    int count = 0;
    {
        // The inner block ends the life of the statements before sqlite3_close, which refuses a
        // connection that still has unfinalized statements.
        bench::RawStatements statements(db);
        sqlite3_stmt *st = statements.prepare(
            "SELECT count(*) FROM Datam WHERE CariKod='C0000041' AND Sec='X' AND Aciklama=''");
        if (sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
    }
    sqlite3_close(db);
    return count;
}

// The window with the invoice's customer current, its limit 15 lines.
window::Form1 &window()
{
    // The limit and the customer are set on the first call only; later benchmarks get the window
    // as the earlier ones left it.
    static bool ready = false;
    window::Form1 &f = bench::startedWindow(prepare);
    if (!ready) {
        ready = true;
        f.InvoiceLineLimit = kTicked;
        f.CariData->setRecordSource(QStringLiteral("Select * From CariKartlar Where CariKod='C0000041'"));
        common::BofEof(*f.CariData);
    }
    return f;
}

QString today(const char *time)
{
    // For 15 March 2026 and "23:59:59" this gives "2026-03-15 23:59:59". In this form text order
    // is also time order, which the Tarih bounds in the raw queries rely on.
    return io::Clock::today().toString(QStringLiteral("yyyy-MM-dd ")) + QString::fromLatin1(time);
}

void BM_InvoiceScreen_Window(benchmark::State &state)
{
    window::Form1 &f = window();
    for (auto _ : state) {
        state.PauseTiming();
        untick();
        state.ResumeTiming();
        f.invoiceScreen().Command4_Click();
        state.PauseTiming();
        // Read back from the file after each press, so a press that ticks too few or too many
        // lines ends the run with an error and not with a misleading time. The break is needed
        // because SkipWithError does not leave the loop by itself.
        if (ticked() != kTicked) {
            state.SkipWithError("the invoice screen did not tick 15 lines");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InvoiceScreen_Window)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

void BM_InvoiceScreen_RawSqlite(benchmark::State &state)
{
    // Called for its effect alone: the added sales must exist even when a filter runs this
    // benchmark by itself.
    window();
    sqlite3 *db = bench::openAttached(bench::sharedHome().dataFolder(), "Tablet.mdb", {"Fatura.mdb"});
    {
        bench::RawStatements statements(db);
        // rowid comes first, so the table's own columns move up by one: results 2 and 6, read
        // below, are the second and sixth columns of Datam. A change in the table's column order
        // would break those reads.
        sqlite3_stmt *lines = statements.prepare(
            "SELECT rowid, * FROM Datam WHERE CariKod=?1 COLLATE JET AND Durum='Satış' AND Tarih>=?2 AND Tarih<=?3 "
            "AND Aciklama='' ORDER BY Tarih");
        sqlite3_stmt *stock = statements.prepare("SELECT Giren, Cikan FROM xfatura.GirenCikan WHERE StokKod=?1 "
                                                 "COLLATE JET");
        sqlite3_stmt *tick = statements.prepare("UPDATE Datam SET Sec='X', Eksik=?1 WHERE rowid=?2");
        const QString from = today("00:00:00");
        const QString to = today("23:59:59");
        struct Line
        {
            sqlite3_int64 rowid;
            QString stokKod;
            double miktar;
        };
        std::vector<Line> found;
        for (auto _ : state) {
            state.PauseTiming();
            untick();
            state.ResumeTiming();
            bench::bindText(lines, 1, customer());
            bench::bindText(lines, 2, from);
            bench::bindText(lines, 3, to);
            found.clear();
            const int columns = sqlite3_column_count(lines);
            while (sqlite3_step(lines) == SQLITE_ROW) {
                // Fetches every column of every listed line, so the raw figure bears the cost of
                // reading whole rows and not just the three values kept.
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(lines, c));
                found.push_back({sqlite3_column_int64(lines, 0),
                                 QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(lines, 2))),
                                 sqlite3_column_double(lines, 6)});
            }
            // A statement that has been stepped must be reset before it can be bound again in the
            // next iteration.
            sqlite3_reset(lines);
            // One transaction for all the ticks; without it each UPDATE would commit on its own
            // and the figure would measure 15 commits.
            bench::exec(db, "BEGIN IMMEDIATE");
            for (std::size_t i = 0; i < found.size() && i < std::size_t(kTicked); ++i) {
                bench::bindText(stock, 1, found[i].stokKod);
                // With 100 in, 30 out and a quantity of 2, left becomes 100 - 30 - 2 = 68. A
                // product without a stock row keeps the line's own quantity as the value written.
                double left = found[i].miktar;
                if (sqlite3_step(stock) == SQLITE_ROW)
                    left = sqlite3_column_double(stock, 0) - sqlite3_column_double(stock, 1) - found[i].miktar;
                sqlite3_reset(stock);
                sqlite3_bind_double(tick, 1, left);
                sqlite3_bind_int64(tick, 2, found[i].rowid);
                sqlite3_step(tick);
                sqlite3_reset(tick);
            }
            bench::exec(db, "COMMIT");
            state.PauseTiming();
            if (ticked() != kTicked) {
                state.SkipWithError("the raw opening did not tick 15 lines");
                break;
            }
            state.ResumeTiming();
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_InvoiceScreen_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

// The screen opened once, so that the first 15 lines are ticked; each invoice a number of its own.
invoices::InvoiceValues invoiceValues(window::Form1 &f)
{
    // Both must be cleared before the click: an old mark would hide a line from the screen and an
    // old tick could add to the 15. The selection is taken after the click because it describes
    // the ticked lines. The number and time are left for the caller to fill in for each invoice.
    untick();
    unmark();
    f.invoiceScreen().Command4_Click();
    invoices::InvoiceValues v;
    v.cariKod = customer();
    v.terminalNo = QStringLiteral("01");
    v.vatIncluded = true;
    v.lineLimit = kTicked;
    v.selection = f.invoiceScreen().ticked(v.selectionParameters);
    return v;
}

void BM_InvoiceRecording_Recording(benchmark::State &state)
{
    window::Form1 &f = window();
    // Built once and used for every iteration, which works because unmark() makes the same ticked
    // lines selectable again.
    invoices::InvoiceValues v = invoiceValues(f);
    const invoices::InvoiceRecording recording(bench::sharedHome().dataFolder(), f.yearlyNumbers());
    // Numbers run on over the repetitions: a number once recorded is refused.
    static int i = 0;
    for (auto _ : state) {
        // Five repetitions of 20 use S700001 to S700100. The raw benchmark counts from S800001, so
        // the two never meet in Faturalar.
        v.number = QStringLiteral("S%1").arg(700000 + ++i);
        v.now = io::Clock::now();
        const invoices::InvoiceRecording::Recorded recorded = recording.record(v);
        state.PauseTiming();
        if (recorded.lines != kTicked) {
            state.SkipWithError("the invoice did not hold 15 lines");
            break;
        }
        unmark();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InvoiceRecording_Recording)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

// Binds the values to ?1, ?2 and so on in list order. Parameters beyond the list are not touched,
// so a caller can bind a further one by itself, as is done for the rowid of the mark.
void bindNumbered(sqlite3_stmt *st, std::initializer_list<QString> values)
{
    int i = 0;
    for (const QString &value : values)
        bench::bindText(st, ++i, value);
}

void BM_InvoiceRecording_RawSqlite(benchmark::State &state)
{
    window::Form1 &f = window();
    // Only the ticks it leaves in the file are wanted; the returned values are not used.
    invoiceValues(f);
    sqlite3 *db = bench::openAttached(bench::sharedHome().dataFolder(), "Fatura.mdb",
                                      {"Cari.mdb", "Tablet.mdb", "Stok.mdb", "Index.mdb"});
    {
        bench::RawStatements s(db);
        sqlite3_stmt *same = s.prepare("SELECT FaturaNo FROM Faturalar WHERE FaturaNo=?1 COLLATE JET");
        // Sec='X' narrows the day's 20 added lines to the 15 ticked ones.
        sqlite3_stmt *lines = s.prepare(
            "SELECT rowid, * FROM xtablet.Datam WHERE CariKod=?1 COLLATE JET AND Durum='Satış' AND Tarih>=?2 "
            "AND Tarih<=?3 AND Aciklama='' AND Sec='X' ORDER BY Tarih");
        sqlite3_stmt *product = s.prepare("SELECT * FROM xstok.StokKartlar WHERE StokKod=?1 COLLATE JET");
        sqlite3_stmt *counter = s.prepare("SELECT Indexi FROM xindex.Mdbindex WHERE Tarih='2026' COLLATE JET");
        sqlite3_stmt *draw = s.prepare("UPDATE xindex.Mdbindex SET Indexi=Indexi+?1 WHERE Tarih='2026' "
                                       "COLLATE JET");
        sqlite3_stmt *card = s.prepare("SELECT CariKod, Unvan FROM xcari.CariKartlar WHERE CariKod=?1 COLLATE JET");
        // The amounts are fixed, since only the cost of writing is compared: 2 x 12.5 = 25, the
        // VAT contained in it at 18 % is 25 x 18 / 118 = 3.81, and the profit at a cost of 9 is 25
        // - 18 = 7. The header's 375 is 15 such lines.
        sqlite3_stmt *line = s.prepare(
            "INSERT INTO FatHareket (FatHarNo, FatGirisCikis, Tarih, FatCari, FatStok, FatAciklama, FatKdv, Nerde, "
            "DigerId, SeriNoDiger, Yeni, Birim, FatMiktar, FatFiyat, Kdvsi, FatTutar, FatTotal, FatKar) VALUES "
            "(?1, 0, ?2, ?3, ?4, ?5, 18, 'F', ?6, ?7, 1, 'AD', 2, 12.5, '3,81', 25, 25, '7,00')");
        sqlite3_stmt *header = s.prepare(
            "INSERT INTO Faturalar (FaturaNo, FatTarih, FatCari, FatGirisCikis, Nakit, DigerId, Unvan, Yeni, FatTop, "
            "FatKdvTut, Toplam, Gurup, FatKar) VALUES (?1, ?2, ?3, 0, 1, ?4, ?5, 1, 375, 50, 375, 'Müşteri', 100)");
        sqlite3_stmt *vat = s.prepare("INSERT INTO xcari.CariHareket (CariHarKod, Tarih, Aciklama, Borc, DigerId, "
                                      "Nerde, yeni) VALUES ('=110', ?1, ?2, 50, ?3, 'F', 1)");
        sqlite3_stmt *account = s.prepare("SELECT * FROM xcari.CariKartlar WHERE CariKod='=110' COLLATE JET");
        // SQLite evaluates the right-hand sides on the old row, so Bakiye has to add the 50 again.
        // With Borc 100 and Alacak 30, Borc becomes 150 and Bakiye 120.
        sqlite3_stmt *total = s.prepare("UPDATE xcari.CariKartlar SET Borc=Borc+50, Bakiye=abs(Borc+50-Alacak), "
                                        "Hesap='Borç' WHERE CariKod='=110' COLLATE JET");
        sqlite3_stmt *mark = s.prepare("UPDATE xtablet.Datam SET Aciklama=?1 WHERE rowid=?2");
        // Added before the timing and only if missing, so the VAT total below has a row to change.
        bench::exec(db, "INSERT INTO xcari.CariKartlar (CariKod, Unvan) SELECT '=110', 'Hesaplanan KDV' "
                        "WHERE NOT EXISTS (SELECT 1 FROM xcari.CariKartlar WHERE CariKod='=110')");
        const QString from = today("00:00:00");
        const QString to = today("23:59:59");
        std::vector<std::pair<sqlite3_int64, QString>> found;
        static int i = 0;
        for (auto _ : state) {
            const QString number = QStringLiteral("S%1").arg(800000 + ++i);
            const QString moment = io::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // A 1 followed by the counter padded to nine digits: the first invoice gets
            // 1000000001. It ties the lines, header and VAT movement together, and each line's
            // SeriNoDiger adds the rowid to stay distinct.
            const QString digerId = QStringLiteral("1%1").arg(i, 9, 10, QLatin1Char('0'));
            bench::exec(db, "BEGIN IMMEDIATE");
            bindNumbered(same, {number});
            bench::drainAll(same);
            bindNumbered(lines, {customer(), from, to});
            // The lines are gathered before anything is written, because the marks set later
            // change Aciklama, a column this query filters on.
            found.clear();
            while (sqlite3_step(lines) == SQLITE_ROW)
                found.emplace_back(sqlite3_column_int64(lines, 0),
                                   QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(lines, 2))));
            sqlite3_reset(lines);
            for (const auto &[rowid, code] : found) {
                bindNumbered(product, {code});
                bench::drainAll(product);
            }
            // The header's number and the lines' in one draw, as the recording draws them.
            bench::drainAll(counter);
            // For 15 lines the counter moves by 16.
            sqlite3_bind_int(draw, 1, int(found.size()) + 1);
            bench::drainAll(draw);
            bindNumbered(card, {customer()});
            bench::drainAll(card);
            for (const auto &[rowid, code] : found) {
                bindNumbered(line, {number, moment, customer(), code, bench::nameFor("Ürün", 1), digerId,
                                    digerId + QString::number(rowid)});
                bench::drainAll(line);
            }
            bindNumbered(header, {number, moment, customer(), digerId, bench::nameFor("Müşteri", kCustomer)});
            bench::drainAll(header);
            bindNumbered(vat, {moment, number + QStringLiteral(" Fatura ile"), digerId});
            bench::drainAll(vat);
            bench::drainAll(account);
            bench::drainAll(total);
            for (const auto &[rowid, code] : found) {
                // Any text here takes the line out of later selections until unmark() empties it.
                // The rowid is bound apart as an integer, since bindNumbered binds text only.
                bindNumbered(mark, {QStringLiteral("FatNo ") + number});
                sqlite3_bind_int64(mark, 2, rowid);
                bench::drainAll(mark);
            }
            // Must come before unmark(), whose own connection could not write to Tablet.mdb while
            // this transaction holds the lock.
            bench::exec(db, "COMMIT");
            state.PauseTiming();
            if (found.size() != std::size_t(kTicked)) {
                state.SkipWithError("the raw invoice did not hold 15 lines");
                break;
            }
            unmark();
            state.ResumeTiming();
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_InvoiceRecording_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    // The BENCHMARK lines register themselves before main starts, so none is named here.
    return bench::runWindowFigures(argc, argv);
}
