// The product screens of the sales program's window on the large benchmark data set (BenchDataSet.h: 100,000
// customers and products), with 100,000 special prices added to the Cari table:
// - one stock receipt saved (card, supplier, three rows and the yearly number, one transaction); beside raw SQLite
//   writing the same rows in one transaction (target under 10 ms, within twice raw);
// - a move of the product list with its price levels for the current customer; beside raw SQLite's select of the
//   product and its special price (target under 10 ms);
// - one keystroke of the stock view's search box; beside raw SQLite's first name with that start (target 30 ms);
// - "Mevcutlar" over every card; beside raw SQLite's sorted select of the products on hand (target 100 ms);
// - one keystroke of the on-screen keyboard's product search: the text routed to the product box, the product
//   list re-queried with its Turkish Like and refreshed with a full count; beside raw SQLite reading the same
//   range of the name index with the same Like (target 30 ms).
// - one character typed into the product box of the entry line: the list moved to the first name with that
//   start, the box completed and the price levels of the product filled in; beside raw SQLite's indexed first
//   name with that start (target 30 ms);
// - Enter on a scanned barcode in the product box: the quick and the full look-up and the entry line filled;
//   beside raw SQLite's indexed equality select of the barcode (target 30 ms).
// Ends with one summary line per figure: medians over the repetitions.
#include "BenchHome.h"
#include "BenchWindow.h"
#include "FigureReporter.h"

#include "core/posting/StockReceiptPosting.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "shell/Label.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

using bench::BenchHome;

constexpr int kSpecialPrices = 100000;

BenchHome &home()
{
    static BenchHome instance;
    static const bool filled = [] {
        sqlite3 *db = bench::openRaw(QDir(instance.dataFolder()).filePath(QStringLiteral("Cari.mdb")));
        bench::exec(db, "BEGIN");
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Cari (StokKod, CariKod, \"0Fiyat\") VALUES (?, ?, 5)", -1, &st, nullptr);
        for (int i = 0; i < kSpecialPrices; ++i) {
            const QByteArray product = QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0')).toUtf8();
            const QByteArray customer = QStringLiteral("C%1").arg(i % 1000, 7, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(st, 1, product.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, customer.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        bench::exec(db, "COMMIT");
        sqlite3_close(db);
        // Every product gets a barcode of its own, for the scans of the entry line.
        sqlite3 *stok = bench::openRaw(QDir(instance.dataFolder()).filePath(QStringLiteral("Stok.mdb")));
        bench::exec(stok, "UPDATE StokKartlar SET Barkod = '869' || substr(StokKod, 2)");
        sqlite3_close(stok);
        return true;
    }();
    (void)filled;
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

using bench::productCode;

// --- one stock receipt ---

void BM_StockReceiptSave_Window(benchmark::State &state)
{
    window::Form1 &f = window();
    const catalogue::StockReceiptPosting posting(file("Stok.mdb"), file("Cari.mdb"), file("Tablet.mdb"),
                                                 file("Index.mdb"), f.yearlyNumbers());
    const QString name = bench::nameFor("Ürün", 7);
    const catalogue::CurrentProduct current{true, productCode(7), name};
    const catalogue::ReceiptBoxes boxes{
        name, QString(), QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("18")};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            posting.post(boxes, current, QStringLiteral("C0000001"), QStringLiteral("01"), io::Clock::now()));
}
BENCHMARK(BM_StockReceiptSave_Window)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_StockReceiptSave_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = bench::openRaw(file("Stok.mdb"));
    for (const char *name : {"Cari.mdb", "Tablet.mdb", "Index.mdb"}) {
        const std::string alias = "x"
                                  + QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0).toLower().toStdString();
        bench::attachRaw(db, file(name), alias.c_str());
    }
    const char *statements[] = {
        "UPDATE StokKartlar SET Kdv=18, Barkod='', Fiyat=8, gFiyat=5, GirenMik=GirenMik+10, "
        "GirenTutar=GirenTutar+80, KalanB=GirenMik+10-CikanMik WHERE StokKod='S0000007' COLLATE JET",
        "UPDATE xcari.CariKartlar SET Alacak=Alacak+80, Bakiye=Alacak+80, Hesap='Alacak' "
        "WHERE CariKod='C0000001' COLLATE JET",
        "UPDATE xindex.Mdbindex SET Indexi=Indexi+1 WHERE Tarih='2026' COLLATE JET",
        "INSERT INTO StokHareket (StokHarKod, Tarih, Aciklama, GirisCikis, Nerde, StokAd, Fiyat, Miktar, Tutar, "
        "DigerId, Kdv) VALUES ('S0000007', '2026-03-15 10:00:00', 'Ürün 7 Alış', 'Alış', 'C', 'Ürün 7', 5, 10, 80, "
        "'10000000261', 18)",
        "INSERT INTO xcari.CariHareket (CariHarKod, Tarih, Aciklama, Bilgi1, Bilgi2, Alacak, Carisi, Unvan, DigerId, "
        "Nerde, Miktar, Fiyat, yeni) VALUES ('C0000001', '2026-03-15 10:00:00', 'Ürün 7 Alış', 'S0000007', "
        "'Ürün 7', 80, 'S0000007', 'Ürün 7', '10000000261', 'S', 10, 5, 1)",
        "INSERT INTO xtablet.Datam (CariKod, StokKod, CariAd, StokAd, Fiyat, Miktar, Tutar, Tarih, DigerId, yeni, "
        "Durum, Plasiyer, tGurup) VALUES ('C0000001', 'S0000007', 'Müşteri 1', 'Ürün 7', 5, 10, 80, "
        "'2026-03-15 10:00:00', '10000000261', 1, 'Alış', 'Dorvika0', 'Dorvika0')",
    };
    bench::timeRawTransactions(state, db, statements);
}
BENCHMARK(BM_StockReceiptSave_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

// --- a product move with its price levels ---

void BM_ProductMove_Window(benchmark::State &state)
{
    window::Form1 &f = window();
    f.CariData->Recordset()->SetAbsolutePosition(1);
    const std::shared_ptr<db::Recordset> products = f.StokData->Recordset();
    QRandomGenerator random(5);
    for (auto _ : state) {
        products->SetAbsolutePosition(int(random.bounded(products->RecordCount())));
        benchmark::DoNotOptimize(f.PriceLevels[3]);
    }
}
BENCHMARK(BM_ProductMove_Window)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_ProductMove_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = bench::openRaw(file("Stok.mdb"));
    bench::attachRaw(db, file("Cari.mdb"), "cari");
    sqlite3_stmt *product = nullptr;
    sqlite3_prepare_v2(db, "SELECT StokKod, Fiyat, Fiyat2, Fiyat3 FROM StokKartlar WHERE rowid=?", -1, &product,
                       nullptr);
    sqlite3_stmt *special = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT \"0Fiyat\", \"1Fiyat\", \"2Fiyat\" FROM cari.Cari WHERE CariKod=? COLLATE JET "
                       "AND StokKod=? COLLATE JET",
                       -1, &special, nullptr);
    QRandomGenerator random(5);
    for (auto _ : state) {
        sqlite3_bind_int64(product, 1, 1 + random.bounded(bench::kProducts));
        if (sqlite3_step(product) == SQLITE_ROW) {
            sqlite3_bind_text(special, 1, "C0000001", -1, SQLITE_STATIC);
            sqlite3_bind_text(special, 2, reinterpret_cast<const char *>(sqlite3_column_text(product, 0)), -1,
                              SQLITE_TRANSIENT);
            while (sqlite3_step(special) == SQLITE_ROW)
                benchmark::DoNotOptimize(sqlite3_column_double(special, 0));
            sqlite3_reset(special);
        }
        sqlite3_reset(product);
    }
    sqlite3_finalize(product);
    sqlite3_finalize(special);
    sqlite3_close(db);
}
BENCHMARK(BM_ProductMove_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

// --- the stock view ---

window::Form1 &stockView()
{
    window::Form1 &f = window();
    if (!f.StokChk->isChecked())
        f.StokChk->click();
    return f;
}

void BM_StoktxtKeystroke_Window(benchmark::State &state)
{
    window::Form1 &f = stockView();
    QRandomGenerator random(3);
    for (auto _ : state)
        f.Stoktxt->setText(bench::nameFor("Ürün", int(random.bounded(bench::kProducts))).left(12));
}
BENCHMARK(BM_StoktxtKeystroke_Window)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_StoktxtKeystroke_RawSqlite(benchmark::State &state)
{
    QRandomGenerator random(3);
    bench::timeTextQuery(state, file("Stok.mdb"),
                         "SELECT rowid FROM StokKartlar WHERE StokAdi >= ? COLLATE JET ORDER BY StokAdi COLLATE JET "
                         "LIMIT 1",
                         [&random] { return bench::nameFor("Ürün", int(random.bounded(bench::kProducts))).left(12); });
}
BENCHMARK(BM_StoktxtKeystroke_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_MevcutlarFilter_Window(benchmark::State &state)
{
    window::Form1 &f = stockView();
    for (auto _ : state)
        f.StokCek->click();
}
BENCHMARK(BM_MevcutlarFilter_Window)->Unit(benchmark::kMillisecond)->Iterations(6)->Repetitions(5);

void BM_MevcutlarFilter_RawSqlite(benchmark::State &state)
{
    bench::timeQuery(state, file("Stok.mdb"),
                     "SELECT rowid FROM StokKartlar WHERE StokGizle=0 AND KalanB<>0 ORDER BY StokAdi COLLATE JET");
}
BENCHMARK(BM_MevcutlarFilter_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(6)->Repetitions(5);

// --- one keystroke of the keyboard's product search ---

void BM_KeyboardProductSearch_Window(benchmark::State &state)
{
    window::Form1 &f = window();
    if (f.StokChk->isChecked())
        f.StokChk->click();
    shell::program().InputTarget = 1;
    QRandomGenerator random(7);
    for (auto _ : state)
        f.Text5->setText(bench::nameFor("Ürün", int(random.bounded(bench::kProducts))).left(12));
    f.Text5->clear();
}
BENCHMARK(BM_KeyboardProductSearch_Window)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_KeyboardProductSearch_RawSqlite(benchmark::State &state)
{
    // The names matching the typed start lie in one range of the name index, which the program reads; each is then
    // matched with the program's Turkish Like, so that both sides find the same rows the same way.
    QRandomGenerator random(7);
    bench::timeTextQuery(
        state, file("Stok.mdb"),
        "SELECT rowid FROM StokKartlar WHERE StokGizle=0 AND StokAdi COLLATE JET >= jet_like_low(?1) "
        "AND StokAdi COLLATE JET < jet_like_high(?1) AND jet_like(StokAdi, ?1) ORDER BY StokAdi COLLATE JET",
        [&random] {
            return bench::nameFor("Ürün", int(random.bounded(bench::kProducts))).left(12) + QLatin1Char('*');
        });
}
BENCHMARK(BM_KeyboardProductSearch_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

// --- the product box of the entry line ---

// The entry line shown over every visible product, as the mode switch and a tap leave it.
window::Form1 &entryLine()
{
    window::Form1 &f = window();
    if (f.StokChk->isChecked())
        f.StokChk->click();
    f.CariGrid->hide();
    f.Label1.at(1)->setCaption(QStringLiteral(" Ürün"));
    if (f.StokData->RecordSource() != u"Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC") {
        f.StokData->setRecordSource(
            QStringLiteral("Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC"));
        f.StokData->Refresh();
    }
    return f;
}

// A product name's start with its next character still to type.
QString typedStart(QRandomGenerator &random)
{
    return bench::nameFor("Ürün", int(random.bounded(bench::kProducts))).left(12);
}

void BM_ProductBoxKeystroke_Window(benchmark::State &state)
{
    window::Form1 &f = entryLine();
    shell::TextBox *box = f.Text1.at(1);
    box->setFocus();
    QRandomGenerator random(11);
    for (auto _ : state)
        bench::typeLastCharacter(state, box, typedStart(random));
    f.CariGrid->show();
}
BENCHMARK(BM_ProductBoxKeystroke_Window)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_ProductBoxKeystroke_RawSqlite(benchmark::State &state)
{
    QRandomGenerator random(11);
    bench::timeTextQuery(state, file("Stok.mdb"),
                         "SELECT rowid, StokAdi, Fiyat FROM StokKartlar WHERE StokAdi >= ? COLLATE JET "
                         "ORDER BY StokAdi COLLATE JET LIMIT 1",
                         [&random] { return typedStart(random); });
}
BENCHMARK(BM_ProductBoxKeystroke_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

QString barcodeOf(int i)
{
    return QStringLiteral("869%1").arg(i, 7, 10, QLatin1Char('0'));
}

void BM_BarcodeEnter_Window(benchmark::State &state)
{
    window::Form1 &f = entryLine();
    shell::TextBox *box = f.Text1.at(1);
    QRandomGenerator random(13);
    for (auto _ : state) {
        state.PauseTiming();
        box->setText(barcodeOf(int(random.bounded(bench::kProducts))));
        box->setFocus();
        state.ResumeTiming();
        bench::sendKey(box, Qt::Key_Return, QStringLiteral("\r"));
    }
    f.CariGrid->show();
}
BENCHMARK(BM_BarcodeEnter_Window)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

void BM_BarcodeEnter_RawSqlite(benchmark::State &state)
{
    QRandomGenerator random(13);
    bench::timeTextQuery(state, file("Stok.mdb"),
                         "SELECT rowid, StokAdi, Fiyat FROM StokKartlar WHERE Barkod = ? COLLATE JET",
                         [&random] { return barcodeOf(int(random.bounded(bench::kProducts))); });
}
BENCHMARK(BM_BarcodeEnter_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    const bench::WindowBenchApp app(argc, argv);
    const int status = bench::runFigures();
    bench::closeWindow();
    return status;
}
