// Posting a sale line on the large benchmark data set (BenchDataSet.h: 100,000 customers and products, 1,000,000
// journal lines):
// - one sale line with two serial numbers through the posting class: customer card, special price, the day's open
//   amount, the yearly number, journal row, stock movement, two serial rows, product card, account movement and
//   the customer's balance, one immediate transaction with the real engine settings; beside raw SQLite doing the
//   same keyed reads, inserts and updates in one transaction on the same attached files (target under 10 ms,
//   within twice raw);
// - one cash collection through the posting class: both cards, the yearly number, the account movements on both
//   sides, the journal line and the settlement of the oldest due amount; beside raw SQLite's same work;
// - the whole OK press in the window: the checks, the receipt number, the posting and the list refreshes.
// Ends with one summary line per figure: medians over the repetitions.
#include "BenchHome.h"
#include "BenchWindow.h"
#include "FigureReporter.h"

#include "core/posting/CollectionPosting.h"
#include "core/posting/SaleLinePosting.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "sales/OkButton.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QListWidget>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using bench::BenchHome;

BenchHome &home()
{
    static BenchHome instance;
    return instance;
}

window::Form1 &window()
{
    return bench::startedWindow([] { home(); });
}

QString file(const char *name)
{
    return QDir(home().dataFolder()).filePath(QString::fromLatin1(name));
}

using bench::customerCode;

using bench::productCode;

// A raw connection on one file with the others attached as "x" and their lower-case base name, synced as the
// program syncs.
sqlite3 *openAttached(const char *main, std::initializer_list<const char *> others)
{
    sqlite3 *db = bench::openRaw(file(main));
    bench::exec(db, "PRAGMA synchronous=FULL");
    for (const char *name : others) {
        const std::string alias = "x"
                                  + QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0).toLower().toStdString();
        bench::attachRaw(db, file(name), alias.c_str());
    }
    return db;
}

// --- one sale line with two serial numbers ---

sales::SaleLineValues saleLine(int i)
{
    sales::SaleLineValues v;
    v.kind = QStringLiteral("Satış");
    v.priceLevel = QStringLiteral("1.Fiyat");
    v.customerBox = bench::nameFor("Müşteri", 11);
    v.currentCariKod = customerCode(11);
    v.stokKod = productCode(7);
    v.price = QStringLiteral("12,50");
    v.quantity = QStringLiteral("2");
    v.amount = QStringLiteral("25,00");
    v.serials = {QStringLiteral("SN%1A").arg(i), QStringLiteral("SN%1B").arg(i)};
    v.receiptNo = QStringLiteral("000001");
    v.terminalNo = QStringLiteral("01");
    v.now = io::Clock::now();
    return v;
}

void BM_SaleLine_Posting(benchmark::State &state)
{
    window::Form1 &f = window();
    const sales::SaleLinePosting posting(file("Cari.mdb"), file("Stok.mdb"), file("Tablet.mdb"), file("SeriNo.mdb"),
                                         file("Index.mdb"), f.yearlyNumbers());
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(posting.post(saleLine(++i)));
}
BENCHMARK(BM_SaleLine_Posting)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_SaleLine_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openAttached("Stok.mdb", {"Cari.mdb", "Tablet.mdb", "Index.mdb", "SeriNo.mdb"});
    const char *statements[] = {
        "SELECT * FROM StokKartlar WHERE StokKod='S0000007' COLLATE JET",
        "SELECT CariKod, Unvan FROM xcari.CariKartlar WHERE CariKod='C0000011' COLLATE JET",
        "UPDATE xcari.Cari SET \"0Fiyat\"=12.5 WHERE CariKod='C0000011' COLLATE JET AND StokKod='S0000007' COLLATE JET",
        "UPDATE xcari.\"VadeGün\" SET VadeTutari=VadeTutari+25 WHERE CariKod='C0000011' COLLATE JET "
        "AND VadeTarih='2026-03-15 00:00:00'",
        "SELECT Indexi FROM xindex.Mdbindex WHERE Tarih='2026' COLLATE JET",
        "UPDATE xindex.Mdbindex SET Indexi=Indexi+1 WHERE Tarih='2026' COLLATE JET",
        "INSERT INTO xtablet.Datam (DigerId, StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, CariAd, StokAd, Birim, "
        "Kar, Durum, Gurup, Plasiyer, tGurup, SeriNo, yeni) VALUES ('10000000261', 'S0000007', "
        "'2026-03-15 10:00:00', 'C0000011', 12.5, 2, 25, 'Müşteri 11', 'Ürün 7', 'AD', 0, 'Satış', '', 'Dorvika0', "
        "'Dorvika0', '000001', 1)",
        "INSERT INTO StokHareket (StokHarKod, Tarih, SatTar, Aciklama, GirisCikis, Carisi, Unvan, StokAd, Barkod, "
        "Birim, Miktar, Fiyat, Tutar, Maliyet, Kar, SeriNo, Gurup, Plasiyer, tGurup, DigerId, Nerde, yeni) VALUES "
        "('S0000007', '2026-03-15 00:00:00', '2026-03-15 00:00:00', 'Ürün 7 Satış İle', 'Satış', 'C0000011', "
        "'Müşteri 11', 'Ürün 7', '', 'AD', 2, 12.5, 25, 0, 0, '', '', 'Dorvika01', 'Dorvika01', '10000000261', "
        "'C', 1)",
        "INSERT INTO xserino.SeriNo (StokKod, CariKod, StokAd, CariAd, Tarih, alsat, AlFiyat, barcode, DigerId, yeni) "
        "VALUES ('S0000007', 'C0000011', 'Ürün 7', 'Müşteri 11', '2026-03-15 10:00:00', 'Alış', 12.5, 'A', "
        "'10000000261', 1)",
        "INSERT INTO xserino.SeriNo (StokKod, CariKod, StokAd, CariAd, Tarih, alsat, AlFiyat, barcode, DigerId, yeni) "
        "VALUES ('S0000007', 'C0000011', 'Ürün 7', 'Müşteri 11', '2026-03-15 10:00:00', 'Alış', 12.5, 'B', "
        "'10000000261', 1)",
        "UPDATE StokKartlar SET CikanMik=CikanMik+2, CikanTutar=CikanTutar+25, KalanB=0, KalanA=CikanMik+2-GirenMik "
        "WHERE StokKod='S0000007' COLLATE JET",
        "INSERT INTO xcari.CariHareket (CariHarKod, Tarih, Aciklama, Bilgi1, Bilgi2, Birim, Borc, Alacak, Carisi, "
        "Unvan, DigerId, Nerde, Miktar, Fiyat, yeni) VALUES ('C0000011', '2026-03-15 10:00:00', 'Ürün 7 Satış', "
        "'S0000007', 'Ürün 7', 'AD', 25, 0, 'S0000007', 'Ürün 7', '10000000261', 'S', 2, 12.5, 1)",
        "UPDATE xcari.CariKartlar SET Borc=Borc+25, Bakiye=Borc+25-Alacak, Hesap='Borç' "
        "WHERE CariKod='C0000011' COLLATE JET",
    };
    // The rows the posting finds after its first line (the year's counter, the special price, the day's due
    // amount), so that every raw update changes a row and every file the posting writes is written and synced.
    bench::exec(db, "INSERT INTO xindex.Mdbindex (Tarih, Indexi, Serino) SELECT '2026', '261', '261' "
                    "WHERE NOT EXISTS (SELECT 1 FROM xindex.Mdbindex WHERE Tarih='2026' COLLATE JET)");
    bench::exec(db, "INSERT INTO xcari.Cari (StokKod, CariKod, \"0Fiyat\") SELECT 'S0000007', 'C0000011', 12.5 "
                    "WHERE NOT EXISTS (SELECT 1 FROM xcari.Cari WHERE CariKod='C0000011' COLLATE JET "
                    "AND StokKod='S0000007' COLLATE JET)");
    bench::exec(db, "INSERT INTO xcari.\"VadeGün\" (CariKod, VadeTarih, VadeTutari) "
                    "SELECT 'C0000011', '2026-03-15 00:00:00', 0 WHERE NOT EXISTS (SELECT 1 FROM xcari.\"VadeGün\" "
                    "WHERE CariKod='C0000011' COLLATE JET AND VadeTarih='2026-03-15 00:00:00')");
    bench::timeRawTransactions(state, db, statements);
}
BENCHMARK(BM_SaleLine_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

// --- one cash collection ---

// The cash account the collections are booked against; the data set has customers only.
void ensureCashAccount()
{
    sqlite3 *db = bench::openRaw(file("Cari.mdb"));
    bench::exec(db, "INSERT INTO CariKartlar (CariKod, Unvan, Hesap) SELECT '=100', 'Kasa', 'Borç' "
                    "WHERE NOT EXISTS (SELECT 1 FROM CariKartlar WHERE CariKod='=100')");
    sqlite3_close(db);
}

void BM_Collection_Posting(benchmark::State &state)
{
    window::Form1 &f = window();
    ensureCashAccount();
    const sales::CollectionPosting posting(file("Cari.mdb"), file("Tablet.mdb"), file("Index.mdb"), f.yearlyNumbers());
    sales::CollectionValues v;
    v.cariKod = customerCode(12);
    v.amount = QStringLiteral("5");
    v.paymentType = QStringLiteral("Nakit");
    v.mode = QStringLiteral(" Tahsilat");
    v.customerBox = bench::nameFor("Müşteri", 12);
    v.terminalNo = QStringLiteral("01");
    for (auto _ : state) {
        v.now = io::Clock::now();
        benchmark::DoNotOptimize(posting.post(v));
    }
}
BENCHMARK(BM_Collection_Posting)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_Collection_RawSqlite(benchmark::State &state)
{
    ensureCashAccount();
    sqlite3 *db = openAttached("Cari.mdb", {"Tablet.mdb", "Index.mdb"});
    const char *statements[] = {
        "SELECT * FROM CariKartlar WHERE CariKod='=100' COLLATE JET",
        "SELECT * FROM CariKartlar WHERE CariKod='C0000012' COLLATE JET",
        "SELECT Indexi FROM xindex.Mdbindex WHERE Tarih='2026' COLLATE JET",
        "UPDATE xindex.Mdbindex SET Indexi=Indexi+1 WHERE Tarih='2026' COLLATE JET",
        "INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Borc, Carisi, Unvan, DigerId, Nerde, yeni) VALUES "
        "('=100', '2026-03-15 10:00:00', 'Nakit Tahsilat', 5, '=100', 'Müşteri 12', '10000000261', 'C', 1)",
        "UPDATE CariKartlar SET Borc=Borc+5, Bakiye=Borc+5-Alacak WHERE CariKod='=100' COLLATE JET",
        "INSERT INTO xtablet.Datam (CariKod, CariAd, StokAd, Tarih, DigerId, Tahsilat, Durum, yeni, Plasiyer, Gurup) "
        "VALUES ('C0000012', 'Müşteri 12', 'Nakit Tahsilat', '2026-03-15 10:00:00', '10000000261', 5, 'Nakit', 1, "
        "'Dorvika0', '')",
        "INSERT INTO CariHareket (CariHarKod, Carisi, Unvan, Tarih, Aciklama, Alacak, DigerId, Nerde, yeni) VALUES "
        "('C0000012', 'C0000012', 'Müşteri 12', '2026-03-15 10:00:00', 'Müşteri 12 Tahsilat İle', 5, "
        "'10000000261', 'C', 1)",
        "UPDATE CariKartlar SET Alacak=Alacak+5, Bakiye=Borc-Alacak-5 WHERE CariKod='C0000012' COLLATE JET",
        "SELECT rowid, VadeTutari FROM \"VadeGün\" WHERE CariKod='C0000012' COLLATE JET ORDER BY VadeTarih LIMIT 1",
        "UPDATE \"VadeGün\" SET VadeTutari=VadeTutari-5 WHERE rowid=(SELECT rowid FROM \"VadeGün\" "
        "WHERE CariKod='C0000012' COLLATE JET ORDER BY VadeTarih LIMIT 1)",
    };
    bench::timeRawTransactions(state, db, statements);
}
BENCHMARK(BM_Collection_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

// --- the whole OK press ---

void BM_OkPress_Window(benchmark::State &state)
{
    window::Form1 &f = window();
    f.CariGrid->hide();
    f.CurrentCariKod = customerCode(11);
    f.Text1.at(0)->setText(bench::nameFor("Müşteri", 11));
    f.StokData->Recordset()->FindFirst(QStringLiteral("StokKod='") + productCode(7) + QLatin1Char('\''));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.Text2.at(0)->setText(QStringLiteral("12,50"));
        f.Text2.at(1)->setText(QStringLiteral("2"));
        f.List1->addItems({QStringLiteral("OK%1A").arg(++i), QStringLiteral("OK%1B").arg(i)});
        state.ResumeTiming();
        f.okButton().Command2_Click();
    }
    f.CariGrid->show();
}
BENCHMARK(BM_OkPress_Window)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    const bench::WindowBenchApp app(argc, argv);
    const int status = bench::runFigures();
    bench::closeWindow();
    return status;
}
