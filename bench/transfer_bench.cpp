// Figures of the transfer program's routines, each at 10,000, 100,000 and 1,000,000 rows (the figure's name carries
// the size, e.g. SalesmanDownload100k), so that growth shows: that many account movements posted onto 1,000 central
// cards and stock movements onto 1,000 central products, from a tablet folder to a company folder on the local disk;
// a normal upload of that many journal lines from tablet 1 into the shared exchange journal, and their normal
// download onto tablet 2; the salesman download of that many staged rows of the salesman and that many journal lines
// addressed to the tablet onto its 1,000 cards and products (after copying the 1,000 central cards and products; its
// rows are both kinds, twice the size), and the salesman upload staging the tablet's new journal lines centrally. Each
// stands beside raw SQLite doing the same writes between the same files, and the same records of the rows handed from
// one file to another (see RawHandoff.h): an upload's key per row in the central file, a download's claim per row.
// Besides the time of one run, a "<Name>Rows<size>" line gives rows per second beside raw SQLite doing the same
// commits as the routine (each central file in a transaction of its own, the tablet's files in another, under the
// routine's batch rule, and the records' own commits after a batch); its ratio is raw rows per second over the
// routine's, so that above 1 means slower than raw, as in the time lines. The downloads' lines also give the peak
// resident set of the process while the routine ran (see timeUpload). The one-transaction raw figure follows on its
// own line for reference, and below a million rows the same raw code batched over one connection.
// Each routine runs with the transfer window's progress, as the window runs it: its bar set and events let through.
// Each size's data set is built once per run of the benchmark, when its first figure needs it. The central files the
// uploads look their rows up in before they insert them (see transfer::FarRows) hold as many rows of other postings as
// the size, so that at 1M rows each look-up goes through an index of a million rows; the raw side makes the same
// look-ups.
#include "BenchDataSet.h"
#include "FigureReporter.h"
#include "RawBatch.h"
#include "RawHandoff.h"

#include "platform/io/LocalTimeZone.h"
#include "platform/ui/MessageService.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/SalesmanDownload.h"
#include "transfer/routines/SalesmanUpload.h"
#include "transfer/routines/StockSerialUpload.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/window/Form1.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kCards = 1000;

using bench::exec;
using bench::openRaw;
using bench::RawBatch;
using bench::RawClaims;
using bench::RawSentKeys;
using bench::RawStatements;

const char *const kSale = "Satış";

QString cardCode(int i)
{
    return QStringLiteral("C%1").arg(i % kCards, 4, 10, QLatin1Char('0'));
}

QString productCode(int i)
{
    return QStringLiteral("P%1").arg(i % kCards, 4, 10, QLatin1Char('0'));
}

// A tablet folder and a company folder under one root, laid out as the uploads find them.
transfer::TransferPaths pathsUnder(const QString &root)
{
    transfer::TransferPaths paths;
    paths.ServerPath = root + QStringLiteral("/unc/127.0.0.1/KontaroData/01");
    paths.LocalPath = root + QStringLiteral("/TabletData/");
    return paths;
}

// The second tablet, which downloads what the first uploaded.
transfer::TransferPaths secondTablet(const QString &root)
{
    transfer::TransferPaths paths = pathsUnder(root);
    paths.LocalPath = root + QStringLiteral("/TabletData2/");
    return paths;
}

QString sharedJournal(const QString &root)
{
    return transfer::transferPath(transfer::PathKind::ExchangeFile, pathsUnder(root), QStringLiteral("Tablet.mdb"));
}

QString tabletFile(const QString &root, const char *name)
{
    return transfer::transferPath(transfer::PathKind::LocalFile, pathsUnder(root), QString::fromLatin1(name));
}

QString centralFile(const QString &root, const char *name)
{
    return transfer::transferPath(transfer::PathKind::CompanyFile, pathsUnder(root), QString::fromLatin1(name));
}

void copyFile(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        copyFile(source, to + source.mid(from.size()));
    }
}

// The folders every run of one size starts from, built once: the tablet with that many new account movements, new
// stock movements, new journal lines and journal lines addressed to it, the company with the 1,000 cards and products
// they post onto (half the products with a GirenCikan row, so that both the update and the append of a total are
// timed) and that many rows the tablet's salesman staged, processed and waiting for the salesman download.
class UploadData
{
public:
    explicit UploadData(int rows) : m_rows(rows)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        const QString base = this->base();
        for (const char *name : {"Cari.mdb", "Stok.mdb", "SeriNo.mdb", "Fatura.mdb", "Tablet.mdb", "Index.mdb"})
            copyFile(bench::templateFile(QString::fromLatin1(name)), tabletFile(base, name));
        for (const char *name : {"Cari.mdb", "Stok.mdb", "SeriNo.mdb", "Fatura.mdb", "Index.mdb", "Plasiyer.mdb"})
            copyFile(bench::templateFile(QString::fromLatin1(name)), centralFile(base, name));
        // The second tablet, and the shared exchange journal as the first upload of any tablet leaves it (empty).
        for (const char *name : {"Cari.mdb", "Stok.mdb", "Tablet.mdb"})
            copyFile(bench::templateFile(QString::fromLatin1(name)),
                     transfer::transferPath(transfer::PathKind::LocalFile, secondTablet(base),
                                            QString::fromLatin1(name)));
        copyFile(bench::templateFile(QStringLiteral("Tablet.mdb")), sharedJournal(base));
        fillCentral(base);
        fillCentralRows(base, rows);
        fillStaging(base, rows);
        fillTablet(base, rows);
    }

    int rows() const { return m_rows; }

    QString base() const { return m_dir.filePath(QStringLiteral("base")); }

    // The base after tablet 1's journal upload: the shared journal holds the lines for tablets 2 to 5.
    QString uploaded()
    {
        const QString folder = m_dir.filePath(QStringLiteral("uploaded"));
        if (!QFileInfo::exists(folder)) {
            copyTree(base(), folder);
            transfer::JournalUpload upload(pathsUnder(folder), transfer::Terminal(QStringLiteral("1")));
            if (!upload.run() || upload.linesCopied() != m_rows)
                throw std::runtime_error("the journal upload that the download starts from failed");
            // The download starts from what the upload sent alone: the other postings the shared journal held for
            // the upload's look-ups are gone (taken by their tablet).
            sqlite3 *db = openRaw(sharedJournal(folder));
            exec(db, "DELETE FROM Datam WHERE DigerId LIKE 'X%'");
            sqlite3_close(db);
        }
        return folder;
    }

    // A fresh copy of the base (or of another prepared folder) for one run.
    QString freshCopy(const QString &from = {})
    {
        const QString folder = m_dir.filePath(QStringLiteral("run%1").arg(m_runs++));
        copyTree(from.isEmpty() ? base() : from, folder);
        return folder;
    }

    void remove(const QString &folder) { QDir(folder).removeRecursively(); }

private:
    static void fillCentral(const QString &base)
    {
        sqlite3 *db = openRaw(centralFile(base, "Cari.mdb"));
        exec(db, "BEGIN");
        {
            RawStatements s(db);
            sqlite3_stmt *card = s.prepare("INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, Hesap, "
                                           "yeni) VALUES (?, ?, 0, 0, 0, 'Borç', 0)");
            for (int i = 0; i < kCards; ++i) {
                bench::bindText(card, 1, cardCode(i));
                bench::bindText(card, 2, QStringLiteral("Müşteri %1").arg(i));
                sqlite3_step(card);
                sqlite3_reset(card);
            }
        }
        exec(db, "COMMIT");
        sqlite3_close(db);

        db = openRaw(centralFile(base, "Stok.mdb"));
        bench::attachRaw(db, centralFile(base, "Fatura.mdb"), "f");
        exec(db, "BEGIN");
        {
            RawStatements s(db);
            sqlite3_stmt *product = s.prepare("INSERT INTO StokKartlar (StokKod, StokAdi, GirenMik) VALUES (?, ?, 50)");
            sqlite3_stmt *total = s.prepare("INSERT INTO f.GirenCikan (StokKod, Giren, Cikan) VALUES (?, 50, 0)");
            for (int i = 0; i < kCards; ++i) {
                bench::bindText(product, 1, productCode(i));
                bench::bindText(product, 2, QStringLiteral("Ürün %1").arg(i));
                sqlite3_step(product);
                sqlite3_reset(product);
                if (i % 2 == 0) {
                    bench::bindText(total, 1, productCode(i));
                    sqlite3_step(total);
                    sqlite3_reset(total);
                }
            }
        }
        exec(db, "COMMIT");
        sqlite3_close(db);
    }

    // As many rows of other postings as the data set has rows, in the central files the uploads look their rows up in
    // (the company's account and stock movements, the shared journal; the staging file holds the salesman's rows):
    // each look-up goes through an index that large.
    static void fillCentralRows(const QString &base, int rows)
    {
        const auto fill = [rows](const QString &file, const char *sql,
                                 const std::function<void(sqlite3_stmt *, int)> &bind) {
            sqlite3 *db = openRaw(file);
            exec(db, "BEGIN");
            {
                RawStatements s(db);
                sqlite3_stmt *row = s.prepare(sql);
                for (int i = 0; i < rows; ++i) {
                    bind(row, i);
                    sqlite3_step(row);
                    sqlite3_reset(row);
                }
            }
            exec(db, "COMMIT");
            sqlite3_close(db);
        };
        fill(centralFile(base, "Cari.mdb"),
             "INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Borc, Carisi, DigerId, yeni) "
             "VALUES (?, '2024-02-01 10:00:00', 'Eski Satış', 10, ?, ?, 0)",
             [](sqlite3_stmt *row, int i) {
                 bench::bindText(row, 1, cardCode(i));
                 bench::bindText(row, 2, cardCode(i));
                 bench::bindText(row, 3, QStringLiteral("X%1").arg(i));
             });
        fill(centralFile(base, "Stok.mdb"),
             "INSERT INTO StokHareket (StokHarKod, Tarih, GirisCikis, Miktar, Tutar, DigerId, yeni) "
             "VALUES (?, '2024-02-01 10:00:00', 'Satış', 1, 2.5, ?, 0)",
             [](sqlite3_stmt *row, int i) {
                 bench::bindText(row, 1, productCode(i));
                 bench::bindText(row, 2, QStringLiteral("X%1").arg(i));
             });
        // Waiting for tablet 3, so that no routine here takes or purges them.
        fill(sharedJournal(base),
             "INSERT INTO Datam (DigerId, StokKod, Tarih, CariKod, Tutar, Durum, yeni, Tablet3) "
             "VALUES (?, ?, '2024-02-01 10:00:00', ?, 2.5, 'Satış', 0, 1)",
             [](sqlite3_stmt *row, int i) {
                 bench::bindText(row, 1, QStringLiteral("X%1").arg(i));
                 bench::bindText(row, 2, productCode(i));
                 bench::bindText(row, 3, cardCode(i));
             });
    }

    static void fillStaging(const QString &base, int rows)
    {
        sqlite3 *db = openRaw(centralFile(base, "Plasiyer.mdb"));
        exec(db, "BEGIN");
        {
            RawStatements s(db);
            sqlite3_stmt *staged = s.prepare(
                "INSERT INTO Plasiyer (CariHarKod, StokHarKod, Unvan, StokAd, Fiyat, Miktar, Tutar, Tarih, Diger, "
                "durum, Birim, Aciklama, Yeni, Plasiyer) VALUES (?, ?, ?, ?, 2.5, ?, ?, '2024-03-01 10:00:00', ?, ?, "
                "'Adet', ?, 1, 'Plasiyer1')");
            for (int i = 0; i < rows; ++i) {
                bench::bindText(staged, 1, cardCode(i));
                bench::bindText(staged, 2, productCode(i));
                bench::bindText(staged, 3, QStringLiteral("Müşteri %1").arg(i % kCards));
                bench::bindText(staged, 4, QStringLiteral("Ürün %1").arg(i % kCards));
                sqlite3_bind_double(staged, 5, 1 + i % 4);
                sqlite3_bind_double(staged, 6, 2.5 * (1 + i % 4));
                bench::bindText(staged, 7, QStringLiteral("E%1").arg(i));
                bench::bindText(staged, 8, i % 5 == 1 ? QStringLiteral("İade") : QString::fromUtf8(kSale));
                bench::bindText(staged, 9, QStringLiteral("Ürün %1").arg(i % kCards));
                sqlite3_step(staged);
                sqlite3_reset(staged);
            }
        }
        exec(db, "COMMIT");
        sqlite3_close(db);
    }

    static void fillTablet(const QString &base, int rows)
    {
        sqlite3 *db = openRaw(tabletFile(base, "Cari.mdb"));
        exec(db, "BEGIN");
        {
            RawStatements s(db);
            sqlite3_stmt *move = s.prepare(
                "INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Borc, Alacak, Carisi, Unvan, DigerId, yeni) "
                "VALUES (?, '2024-03-01 10:00:00', 'Satış Faturası', ?, ?, ?, ?, ?, 1)");
            for (int i = 0; i < rows; ++i) {
                bench::bindText(move, 1, cardCode(i));
                sqlite3_bind_double(move, 2, i % 3 == 0 ? 0.0 : 12.5 + i % 7);
                sqlite3_bind_double(move, 3, i % 3 == 0 ? 20.0 : 0.0);
                bench::bindText(move, 4, cardCode(i));
                bench::bindText(move, 5, QStringLiteral("Müşteri %1").arg(i % kCards));
                bench::bindText(move, 6, QStringLiteral("M%1").arg(i));
                sqlite3_step(move);
                sqlite3_reset(move);
            }
        }
        exec(db, "COMMIT");
        sqlite3_close(db);

        db = openRaw(tabletFile(base, "Tablet.mdb"));
        exec(db, "BEGIN");
        {
            RawStatements s(db);
            sqlite3_stmt *line = s.prepare(
                "INSERT INTO Datam (DigerId, StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, CariAd, StokAd, Birim, "
                "Durum, Plasiyer, yeni) VALUES (?, ?, '2024-03-01 10:00:00', ?, 2.5, ?, ?, ?, ?, 'Adet', ?, "
                "'Dorvika1', 1)");
            for (int i = 0; i < rows; ++i) {
                bench::bindText(line, 1, QStringLiteral("J%1").arg(i));
                bench::bindText(line, 2, productCode(i));
                bench::bindText(line, 3, cardCode(i));
                sqlite3_bind_double(line, 4, 1 + i % 4);
                sqlite3_bind_double(line, 5, 2.5 * (1 + i % 4));
                bench::bindText(line, 6, QStringLiteral("Müşteri %1").arg(i % kCards));
                bench::bindText(line, 7, QStringLiteral("Ürün %1").arg(i % kCards));
                bench::bindText(line, 8, i % 5 == 0 ? QStringLiteral("İade") : QString::fromUtf8(kSale));
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        exec(db, "COMMIT");
        sqlite3_close(db);

        db = openRaw(tabletFile(base, "Stok.mdb"));
        exec(db, "BEGIN");
        {
            RawStatements s(db);
            sqlite3_stmt *move = s.prepare(
                "INSERT INTO StokHareket (StokHarKod, Tarih, GirisCikis, Carisi, StokAd, Miktar, Fiyat, Tutar, Kar, "
                "DigerId, yeni) VALUES (?, '2024-03-01 10:00:00', ?, 'C0001', ?, ?, 2.5, ?, 0.5, ?, 1)");
            for (int i = 0; i < rows; ++i) {
                bench::bindText(move, 1, productCode(i));
                bench::bindText(move, 2, i % 5 == 0 ? QStringLiteral("İade") : QString::fromUtf8(kSale));
                bench::bindText(move, 3, QStringLiteral("Ürün %1").arg(i % kCards));
                sqlite3_bind_double(move, 4, 1 + i % 4);
                sqlite3_bind_double(move, 5, 2.5 * (1 + i % 4));
                bench::bindText(move, 6, QStringLiteral("S%1").arg(i));
                sqlite3_step(move);
                sqlite3_reset(move);
            }
        }
        exec(db, "COMMIT");
        sqlite3_close(db);

        // Journal lines the central side addressed to this tablet (Tablet1) for the salesman download; already
        // uploaded (yeni 0), so the uploads leave them alone. Every tenth is a promissory-note collection.
        db = openRaw(tabletFile(base, "Tablet.mdb"));
        exec(db, "BEGIN");
        {
            RawStatements s(db);
            sqlite3_stmt *line = s.prepare(
                "INSERT INTO Datam (DigerId, StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, CariAd, StokAd, Birim, "
                "Durum, yeni, Tablet1) VALUES (?, ?, '2024-03-01 10:00:00', ?, 2.5, ?, ?, ?, ?, 'Adet', ?, 0, 1)");
            for (int i = 0; i < rows; ++i) {
                const bool note = i % 10 == 0;
                bench::bindText(line, 1, QStringLiteral("J%1").arg(i));
                bench::bindText(line, 2, note ? QString() : productCode(i));
                bench::bindText(line, 3, cardCode(i));
                sqlite3_bind_double(line, 4, note ? 0.0 : 1 + i % 4);
                sqlite3_bind_double(line, 5, 2.5 * (1 + i % 4));
                bench::bindText(line, 6, QStringLiteral("Müşteri %1").arg(i % kCards));
                bench::bindText(line, 7,
                                note ? QStringLiteral("Senet Tahsilat") : QStringLiteral("Ürün %1").arg(i % kCards));
                bench::bindText(line, 8,
                                note         ? QStringLiteral("Senet")
                                : i % 5 == 1 ? QStringLiteral("İade")
                                             : QString::fromUtf8(kSale));
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        exec(db, "COMMIT");
        sqlite3_close(db);
    }

    QTemporaryDir m_dir;
    int m_rows;
    int m_runs = 0;
};

// The data set of a size, built at its first use.
UploadData &data(int rows)
{
    static std::map<int, std::unique_ptr<UploadData>> built;
    std::unique_ptr<UploadData> &set = built[rows];
    if (!set)
        set = std::make_unique<UploadData>(rows);
    return *set;
}

// Answers the boxes the window and the routines show (the window's first activation finds no company folder at its
// default place and says so) with their default, and writes each to the error output: a routine that says rows
// stayed behind shows beside its figure.
class AnsweringBoxes : public ui::MessageHandler
{
public:
    int showMessage(const ui::ShownBox &box) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(box.prompt));
        const QList<int> answers = ui::answersFor(box.buttons());
        return answers.value(box.defaultButton(), answers.value(0, ui::vbOK));
    }
    QString showInput(const ui::ShownBox &box) override
    {
        std::fprintf(stderr, "input box: %s\n", qPrintable(box.prompt));
        return box.defaultText;
    }
};

// The transfer window, shown with its bar at its first use; closed by main() while the application still runs.
std::unique_ptr<transfer::Form1> &transferWindow()
{
    static std::unique_ptr<transfer::Form1> window;
    return window;
}

// The window's progress, which each routine is given as the window gives it.
transfer::TransferProgress windowProgress()
{
    std::unique_ptr<transfer::Form1> &window = transferWindow();
    if (!window) {
        window = std::make_unique<transfer::Form1>();
        window->show();
        window->ProgressBar1->show();
        QApplication::processEvents();
    }
    return window->progress();
}

// The resident set of this process in MB (10^6 bytes), now and at its highest since the start or the last
// resetPeak(), as the kernel keeps them (VmRSS, VmHWM).
struct ResidentSet
{
    double now = 0;
    double peak = 0;
};

ResidentSet residentSet()
{
    ResidentSet set;
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        throw std::runtime_error("no /proc/self/status");
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        long kB = 0;
        if (std::sscanf(line, "VmRSS: %ld kB", &kB) == 1)
            set.now = double(kB) * 1024 / 1e6;
        else if (std::sscanf(line, "VmHWM: %ld kB", &kB) == 1)
            set.peak = double(kB) * 1024 / 1e6;
    }
    std::fclose(status);
    return set;
}

// Hands the memory the allocator holds free back to the system, then makes the resident set as it is now the peak
// (writing 5 to clear_refs resets VmHWM): from here the peak is what the routine adds to what the process holds, not
// what the build of a data set or an earlier figure once took.
void resetPeak()
{
    malloc_trim(0);
    std::FILE *clear = std::fopen("/proc/self/clear_refs", "w");
    const bool reset = clear && std::fputs("5", clear) >= 0;
    if (clear && std::fclose(clear) != 0)
        throw std::runtime_error("the peak resident set cannot be reset");
    if (!reset)
        throw std::runtime_error("the peak resident set cannot be reset");
}

// Times one run on a fresh copy of the data set of `rows` rows (of its base, or of the base after tablet 1's journal
// upload); the copy is made and removed outside the timing. `taken` rows are expected of the run (the data set's rows
// times the kinds of row the routine takes). With `memory`, the peak resident set while the routine ran and the
// resident set at its start (in the same process as the figures before it, after the free heap went back to the
// system; see resetPeak) are the counters peak_MB and start_MB: the peak is the process's whole, so it bounds what the
// routine needs from above.
void timeUpload(benchmark::State &state, int rows, int taken, const std::function<int(const QString &)> &upload,
                bool fromUploaded, bool memory)
{
    ResidentSet start;
    ResidentSet end;
    for (auto _ : state) {
        state.PauseTiming();
        UploadData &set = data(rows);
        const QString folder = set.freshCopy(fromUploaded ? set.uploaded() : QString());
        if (memory) {
            resetPeak();
            start = residentSet();
        }
        state.ResumeTiming();
        const int sent = upload(folder);
        state.PauseTiming();
        if (memory)
            end = residentSet();
        set.remove(folder);
        if (sent != taken)
            state.SkipWithError("not every row was taken");
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(taken) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    if (memory) {
        state.counters["peak_MB"] = end.peak;
        state.counters["start_MB"] = start.now;
    }
}

void step(sqlite3 *db, sqlite3_stmt *st)
{
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

std::vector<sqlite3_int64> newRows(sqlite3 *db, RawStatements &s, const char *select)
{
    sqlite3_stmt *st = s.prepare(select);
    std::vector<sqlite3_int64> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
    (void)db;
    return rows;
}

// The connections a raw baseline writes through. In the one-transaction and batched modes, one connection on the
// tablet's file with every other file attached. In per-file mode, as the transfers now commit: each central file on
// a connection of its own (an in-memory main with the file attached under the same alias, so that the statements
// name it alike), whose transaction is of that file alone, and the tablet's files on theirs.
class RawConnections
{
public:
    RawConnections(const QString &tabletPath, RawBatch::Mode mode) : m_mode(mode), m_tablet(openRaw(tabletPath)) {}
    ~RawConnections()
    {
        for (sqlite3 *db : m_central)
            sqlite3_close_v2(db);
        sqlite3_close_v2(m_tablet);
    }
    RawConnections(const RawConnections &) = delete;
    RawConnections &operator=(const RawConnections &) = delete;

    RawBatch::Mode mode() const { return m_mode; }
    sqlite3 *tablet() const { return m_tablet; }

    // A central file the baseline writes: the connection its statements run on.
    sqlite3 *central(const QString &path, const char *alias)
    {
        if (m_mode != RawBatch::Mode::PerFile) {
            bench::attachRaw(m_tablet, path, alias);
            return m_tablet;
        }
        sqlite3 *db = openRaw(QStringLiteral(":memory:"));
        m_central.push_back(db);
        bench::attachRaw(db, path, alias);
        return db;
    }

    // The connections in the order every routine that hands rows from one file to another commits them, uploads and
    // downloads alike: the central files first, in the order they were named, the tablet's last.
    std::vector<sqlite3 *> centralFirst() const
    {
        std::vector<sqlite3 *> order = m_central;
        order.push_back(m_tablet);
        return order;
    }

private:
    RawBatch::Mode m_mode;
    sqlite3 *m_tablet;
    std::vector<sqlite3 *> m_central;
};

// Binds a read row's columns to the first parameters of a write, the row copied from one connection to another.
void bindColumns(sqlite3_stmt *write, sqlite3_stmt *read, int count)
{
    for (int k = 0; k < count; ++k)
        sqlite3_bind_value(write, k + 1, sqlite3_column_value(read, k));
}

// --- account movements onto 1,000 central cards ---

int accountUpload(const QString &folder)
{
    transfer::CustomerAccountUpload upload(pathsUnder(folder), transfer::Terminal(QStringLiteral("1")),
                                           windowProgress());
    upload.run();
    return upload.movementsSent();
}

// The same writes: each movement copied to the central file (its fields, Yeni 0, the running balance), the card's
// totals, balance and side, its key recorded under the terminal and the batch, and the tablet flag; the keys of a
// batch dropped after both its commits (see RawHandoff.h).
int rawAccountUpload(const QString &folder, RawBatch::Mode mode)
{
    RawConnections sides(tabletFile(folder, "Cari.mdb"), mode);
    sqlite3 *db = sides.tablet();
    const QString centralCari = centralFile(folder, "Cari.mdb");
    sqlite3 *central = sides.central(centralCari, "c");
    RawSentKeys posted(central, "c", centralCari, db, "main", "1", "CariHareket");
    posted.settle();
    RawBatch batch(sides.centralFirst(), mode, {&posted});
    int sent = 0;
    {
        RawStatements s(db);
        RawStatements cs(central);
        const std::vector<sqlite3_int64> rows = newRows(db, s, "SELECT rowid FROM main.CariHareket WHERE yeni=1");
        sqlite3_stmt *move = s.prepare("SELECT CariHarKod, Borc, Alacak, DigerId FROM main.CariHareket WHERE rowid=?");
        sqlite3_stmt *card = cs.prepare(
            "SELECT rowid, Borc, Alacak FROM c.CariKartlar WHERE CariKod=? COLLATE JET LIMIT 1");
        sqlite3_stmt *fields = s.prepare(
            "SELECT CariHarKod, Tarih, Aciklama, Bilgi1, Bilgi2, Birim, Borc, Alacak, Carisi, Unvan, DigerId, Nerde, "
            "Miktar, Fiyat, Gurup, Server, SeriNoDiger FROM main.CariHareket WHERE rowid=?");
        sqlite3_stmt *copy = cs.prepare(
            "INSERT INTO c.CariHareket (CariHarKod, Tarih, Aciklama, Bilgi1, Bilgi2, Birim, Borc, Alacak, Carisi, "
            "Unvan, DigerId, Nerde, Miktar, Fiyat, Gurup, Server, SeriNoDiger, yeni, Bakiye) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
        sqlite3_stmt *post = cs.prepare("UPDATE c.CariKartlar SET Borc=?, Alacak=?, Bakiye=?, Hesap=? WHERE rowid=?");
        sqlite3_stmt *flag = s.prepare("UPDATE main.CariHareket SET yeni=0 WHERE rowid=?");
        // The movement's key and what the tablet writes (the first 15 columns of `fields`).
        bench::RawKeyLookup there(
            central,
            "SELECT rowid, CariHarKod IS ?1 AND Tarih IS ?2 AND Aciklama IS ?3 AND Bilgi1 IS ?4 AND Bilgi2 IS ?5 AND "
            "Birim IS ?6 AND Borc IS ?7 AND Alacak IS ?8 AND Carisi IS ?9 AND Unvan IS ?10 AND DigerId IS ?11 AND "
            "Nerde IS ?12 AND Miktar IS ?13 AND Fiyat IS ?14 AND Gurup IS ?15 FROM c.CariHareket "
            "INDEXED BY jx_CariHareket_DigerId WHERE DigerId = ?11 COLLATE JET AND CariHarKod = ?1 COLLATE JET");
        for (const sqlite3_int64 row : rows) {
            batch.row();
            sqlite3_bind_int64(move, 1, row);
            step(db, move);
            const std::string identity = bench::rowIdentity(move, {3, 0}, row);
            sqlite3_bind_value(card, 1, sqlite3_column_value(move, 0));
            const double borcMove = sqlite3_column_double(move, 1);
            const double alacakMove = sqlite3_column_double(move, 2);
            if (sqlite3_step(card) != SQLITE_ROW) {
                sqlite3_reset(card);
                sqlite3_reset(move);
                batch.rowDone();
                continue;
            }
            const sqlite3_int64 cardRow = sqlite3_column_int64(card, 0);
            const double borc = sqlite3_column_double(card, 1) + borcMove;
            const double alacak = sqlite3_column_double(card, 2) + alacakMove;
            sqlite3_reset(card);
            sqlite3_reset(move);
            const bool credit = alacak > borc;
            const double bakiye = credit ? alacak - borc : borc - alacak;

            sqlite3_bind_int64(fields, 1, row);
            step(db, fields);
            if (there.holds([&](sqlite3_stmt *st) { bindColumns(st, fields, 15); }))
                throw std::logic_error("the data set's movements are not central yet");
            bindColumns(copy, fields, 17);
            sqlite3_bind_double(copy, 18, bakiye);
            step(central, copy);
            sqlite3_reset(copy);
            sqlite3_reset(fields);
            sqlite3_bind_double(post, 1, borc);
            sqlite3_bind_double(post, 2, alacak);
            sqlite3_bind_double(post, 3, bakiye);
            sqlite3_bind_text(post, 4, credit ? "Alacak" : "Borç", -1, SQLITE_STATIC);
            sqlite3_bind_int64(post, 5, cardRow);
            step(central, post);
            sqlite3_reset(post);
            posted.took(identity);
            sqlite3_bind_int64(flag, 1, row);
            step(db, flag);
            sqlite3_reset(flag);
            ++sent;
            batch.rowDone();
        }
    }
    batch.finish();
    return sent;
}

// --- stock movements onto 1,000 central products ---

int stockUpload(const QString &folder)
{
    transfer::StockSerialUpload upload(pathsUnder(folder), transfer::Terminal(QStringLiteral("1")), windowProgress());
    upload.run();
    return upload.movementsSent();
}

double rounded4(double value)
{
    // Half to even at the fourth decimal, as the upload rounds the remaining quantities.
    return std::nearbyint(value * 10000.0) / 10000.0;
}

// The same writes: each movement copied centrally (its fields, xMiktar, Yeni 0), the tablet flag, the product's totals
// and remaining quantities, and its GirenCikan row updated or added, its key recorded in both central files under the
// terminal and the batch; each file's keys of a batch dropped after both commits (see RawHandoff.h).
int rawStockUpload(const QString &folder, RawBatch::Mode mode)
{
    RawConnections sides(tabletFile(folder, "Stok.mdb"), mode);
    sqlite3 *db = sides.tablet();
    const QString centralStok = centralFile(folder, "Stok.mdb");
    const QString centralFatura = centralFile(folder, "Fatura.mdb");
    sqlite3 *central = sides.central(centralStok, "c");
    sqlite3 *invoices = sides.central(centralFatura, "f");
    RawSentKeys posted(central, "c", centralStok, db, "main", "1", "StokHareket");
    RawSentKeys counted(invoices, "f", centralFatura, db, "main", "1", "GirenCikan");
    posted.settle();
    counted.settle();
    RawBatch batch(sides.centralFirst(), mode, {&posted, &counted});
    int sent = 0;
    {
        RawStatements s(db);
        RawStatements cs(central);
        RawStatements fs(invoices);
        const std::vector<sqlite3_int64> rows = newRows(db, s, "SELECT rowid FROM main.StokHareket WHERE yeni=1");
        sqlite3_stmt *move = s.prepare(
            "SELECT StokHarKod, Miktar, Tutar, Kar, GirisCikis, DigerId FROM main.StokHareket WHERE rowid=?");
        sqlite3_stmt *product = cs.prepare("SELECT rowid, GirenMik, GirenTutar, CikanMik, CikanTutar, Kar, StokKod "
                                           "FROM c.StokKartlar WHERE StokKod=? COLLATE JET LIMIT 1");
        sqlite3_stmt *fields = s.prepare(
            "SELECT StokHarKod, Tarih, SatTar, Aciklama, GirisCikis, Carisi, Unvan, StokAd, Barkod, Birim, Miktar, "
            "Fiyat, Tutar, Maliyet, Kar, SeriNo, Gurup, Plasiyer, tGurup, Kdv, DigerId, Nerde "
            "FROM main.StokHareket WHERE rowid=?");
        sqlite3_stmt *copy = cs.prepare(
            "INSERT INTO c.StokHareket (StokHarKod, Tarih, SatTar, Aciklama, GirisCikis, Carisi, Unvan, StokAd, "
            "Barkod, Birim, Miktar, Fiyat, Tutar, Maliyet, Kar, SeriNo, Gurup, Plasiyer, tGurup, Kdv, DigerId, Nerde, "
            "xMiktar, yeni) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
        sqlite3_stmt *flag = s.prepare("UPDATE main.StokHareket SET yeni=0 WHERE rowid=?");
        sqlite3_stmt *post = cs.prepare("UPDATE c.StokKartlar SET GirenMik=?, GirenTutar=?, CikanMik=?, "
                                        "CikanTutar=?, Kar=?, KalanA=?, KalanB=? WHERE rowid=?");
        sqlite3_stmt *total = fs.prepare("SELECT rowid, Cikan FROM f.GirenCikan WHERE StokKod=? COLLATE JET LIMIT 1");
        sqlite3_stmt *addTo = fs.prepare("UPDATE f.GirenCikan SET Cikan=? WHERE rowid=?");
        sqlite3_stmt *append = fs.prepare("INSERT INTO f.GirenCikan (StokKod, Cikan) VALUES (?, ?)");
        // The movement's key and what the tablet writes (every column of `fields`).
        bench::RawKeyLookup there(
            central,
            "SELECT rowid, StokHarKod IS ?1 AND Tarih IS ?2 AND SatTar IS ?3 AND Aciklama IS ?4 AND GirisCikis IS ?5 "
            "AND Carisi IS ?6 AND Unvan IS ?7 AND StokAd IS ?8 AND Barkod IS ?9 AND Birim IS ?10 AND Miktar IS ?11 AND "
            "Fiyat IS ?12 AND Tutar IS ?13 AND Maliyet IS ?14 AND Kar IS ?15 AND SeriNo IS ?16 AND Gurup IS ?17 AND "
            "Plasiyer IS ?18 AND tGurup IS ?19 AND Kdv IS ?20 AND DigerId IS ?21 AND Nerde IS ?22 FROM c.StokHareket "
            "INDEXED BY jx_StokHareket_DigerId WHERE DigerId = ?21 COLLATE JET AND StokHarKod = ?1 COLLATE JET");
        for (const sqlite3_int64 row : rows) {
            batch.row();
            sqlite3_bind_int64(move, 1, row);
            step(db, move);
            const std::string identity = bench::rowIdentity(move, {5, 0}, row);
            sqlite3_bind_value(product, 1, sqlite3_column_value(move, 0));
            const double miktar = sqlite3_column_double(move, 1);
            const double tutar = sqlite3_column_double(move, 2);
            const double kar = sqlite3_column_double(move, 3);
            const bool sale = std::string(reinterpret_cast<const char *>(sqlite3_column_text(move, 4))) == kSale;
            if (sqlite3_step(product) != SQLITE_ROW) {
                sqlite3_reset(product);
                sqlite3_reset(move);
                batch.rowDone();
                continue;
            }
            const sqlite3_int64 productRow = sqlite3_column_int64(product, 0);
            double girenMik = sqlite3_column_double(product, 1);
            double girenTutar = sqlite3_column_double(product, 2);
            double cikanMik = sqlite3_column_double(product, 3);
            double cikanTutar = sqlite3_column_double(product, 4);
            double karTotal = sqlite3_column_double(product, 5);
            const std::string code = reinterpret_cast<const char *>(sqlite3_column_text(product, 6));
            sqlite3_reset(product);
            sqlite3_reset(move);

            sqlite3_bind_int64(fields, 1, row);
            step(db, fields);
            if (there.holds([&](sqlite3_stmt *st) { bindColumns(st, fields, 22); }))
                throw std::logic_error("the data set's movements are not central yet");
            bindColumns(copy, fields, 22);
            sqlite3_bind_double(copy, 23, miktar);
            step(central, copy);
            sqlite3_reset(copy);
            sqlite3_reset(fields);
            sqlite3_bind_int64(flag, 1, row);
            step(db, flag);
            sqlite3_reset(flag);

            if (sale) {
                cikanMik += miktar;
                cikanTutar += tutar;
                karTotal += kar;
            } else {
                girenMik += miktar;
                girenTutar += tutar;
            }
            const bool over = cikanMik > girenMik;
            sqlite3_bind_double(post, 1, girenMik);
            sqlite3_bind_double(post, 2, girenTutar);
            sqlite3_bind_double(post, 3, cikanMik);
            sqlite3_bind_double(post, 4, cikanTutar);
            sqlite3_bind_double(post, 5, karTotal);
            sqlite3_bind_double(post, 6, over ? rounded4(cikanMik - girenMik) : 0.0);
            sqlite3_bind_double(post, 7, over ? 0.0 : rounded4(girenMik - cikanMik));
            sqlite3_bind_int64(post, 8, productRow);
            step(central, post);
            sqlite3_reset(post);
            posted.took(identity);

            sqlite3_bind_text(total, 1, code.c_str(), int(code.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(total) == SQLITE_ROW) {
                const sqlite3_int64 totalRow = sqlite3_column_int64(total, 0);
                const double cikan = sqlite3_column_double(total, 1) + miktar;
                sqlite3_reset(total);
                sqlite3_bind_double(addTo, 1, cikan);
                sqlite3_bind_int64(addTo, 2, totalRow);
                step(invoices, addTo);
                sqlite3_reset(addTo);
            } else {
                sqlite3_reset(total);
                sqlite3_bind_text(append, 1, code.c_str(), int(code.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(append, 2, miktar);
                step(invoices, append);
                sqlite3_reset(append);
            }
            counted.took(identity);
            ++sent;
            batch.rowDone();
        }
    }
    batch.finish();
    return sent;
}

// --- journal lines: tablet 1 to the shared journal, then the shared journal to tablet 2 ---

int journalUpload(const QString &folder)
{
    transfer::JournalUpload upload(pathsUnder(folder), transfer::Terminal(QStringLiteral("1")), windowProgress());
    upload.run();
    return upload.linesCopied();
}

// The journal's columns other than yeni and the delivery columns the transfers set.
const char *const kLineColumns = "DigerId, StokKod, Tarih, CariKod, Fiyat, Miktar, CariAd, StokAd, Birim, Kar, Durum, "
                                 "Gurup, Plasiyer, tGurup, SeriNo, Sec, Aciklama, Eksik, Secc";
constexpr int kLineCount = 19;

// "?, ?, ..." for a write's values.
std::string placeholders(int count)
{
    std::string list;
    for (int k = 0; k < count; ++k)
        list += k == 0 ? "?" : ", ?";
    return list;
}

// The same writes: each chosen line whose DigerId the shared journal lacks copied there (Yeni 0, Tablet1 0 as the
// sender's own, Tablet2-5 1, the rest as on the line), the line's key recorded in the shared journal under the
// terminal and the batch (copied or not: the routine keeps it until the line's mark is done), and the line marked
// Yeni 0, Sube "X"; the keys of a batch dropped after both its commits (see RawHandoff.h).
int rawJournalUpload(const QString &folder, RawBatch::Mode mode)
{
    RawConnections sides(tabletFile(folder, "Tablet.mdb"), mode);
    sqlite3 *db = sides.tablet();
    sqlite3 *shared = sides.central(sharedJournal(folder), "s");
    RawSentKeys sentKeys(shared, "s", sharedJournal(folder), db, "main", "1", "Datam");
    sentKeys.settle();
    RawBatch batch(sides.centralFirst(), mode, {&sentKeys});
    int sent = 0;
    {
        RawStatements s(db);
        RawStatements ss(shared);
        const std::vector<sqlite3_int64> rows = newRows(
            db, s, "SELECT rowid FROM main.Datam WHERE yeni=1 AND Durum<>'Iptal' COLLATE JET");
        sqlite3_stmt *line = s.prepare("SELECT DigerId, CariKod, StokKod, Tarih, Durum FROM main.Datam WHERE rowid=?");
        // The line's identifier and what it is posted with.
        bench::RawKeyLookup there(
            shared, "SELECT rowid, DigerId IS ?1 AND CariKod IS ?2 AND StokKod IS ?3 AND Tarih IS ?4 AND Durum IS ?5 "
                    "FROM s.Datam INDEXED BY jx_Datam_DigerId WHERE DigerId = ?1 COLLATE JET");
        const std::string columns = kLineColumns;
        sqlite3_stmt *fields = s.prepare(("SELECT " + columns
                                          + ", Tutar, Tahsilat, Sube, Tablet6, Tablet7, Tablet8, "
                                            "Tablet9, Tablet10 FROM main.Datam WHERE rowid=?")
                                             .c_str());
        sqlite3_stmt *copy = ss.prepare(("INSERT INTO s.Datam (" + columns
                                         + ", Tutar, Tahsilat, Sube, Tablet6, Tablet7, Tablet8, Tablet9, "
                                           "Tablet10, yeni, Tablet1, Tablet2, Tablet3, Tablet4, Tablet5) VALUES ("
                                         + placeholders(kLineCount + 8) + ", 0, 0, 1, 1, 1, 1)")
                                            .c_str());
        sqlite3_stmt *mark = s.prepare("UPDATE main.Datam SET yeni=0, Sube='X' WHERE rowid=?");
        for (const sqlite3_int64 row : rows) {
            batch.row();
            sqlite3_bind_int64(line, 1, row);
            step(db, line);
            const bool known = there.holds([&](sqlite3_stmt *st) { bindColumns(st, line, 5); });
            const std::string identity = bench::rowIdentity(line, {0}, row);
            sqlite3_reset(line);
            if (!known) {
                sqlite3_bind_int64(fields, 1, row);
                step(db, fields);
                bindColumns(copy, fields, kLineCount + 8);
                step(shared, copy);
                sqlite3_reset(copy);
                sqlite3_reset(fields);
                ++sent;
            }
            sentKeys.took(identity);
            sqlite3_bind_int64(mark, 1, row);
            step(db, mark);
            sqlite3_reset(mark);
            batch.rowDone();
        }
    }
    batch.finish();
    return sent;
}

int journalDownload(const QString &folder)
{
    transfer::JournalDownload download(secondTablet(folder), transfer::Terminal(QStringLiteral("2")), windowProgress());
    download.run();
    return download.rowsTaken();
}

// The same writes: each row for tablet 2 read whole, the first central account and stock movements of its DigerId and
// (unless the tablet has the DigerId) the account movements naming it marked Yeni 0, the row claimed in the shared
// journal for tablet 2 (every value of it as bytes) and its Tablet2 0, and it copied into the tablet's journal unless
// the DigerId is there (Yeni 0, Tablet2 0, Sube "X", a "Borç" row's Tahsilat as its Tutar); the central files commit
// first, the shared journal after them and the tablet last, and the claims of a batch are dropped after both its
// commits (see RawHandoff.h). Then the rows no tablet waits for deleted.
int rawJournalDownload(const QString &folder, RawBatch::Mode mode)
{
    const transfer::TransferPaths paths = secondTablet(folder);
    RawConnections sides(transfer::transferPath(transfer::PathKind::LocalFile, paths, QStringLiteral("Tablet.mdb")),
                         mode);
    sqlite3 *db = sides.tablet();
    // Central files in the order every routine takes them: the company's Cari and Stok, then the shared journal.
    sqlite3 *cari = sides.central(centralFile(folder, "Cari.mdb"), "c");
    sqlite3 *stok = sides.central(centralFile(folder, "Stok.mdb"), "k");
    sqlite3 *shared = sides.central(sharedJournal(folder), "s");
    RawClaims claims(shared, "s", sharedJournal(folder), db, "main", "2", "Datam");
    claims.settle();
    RawBatch batch(sides.centralFirst(), mode, {&claims});
    int taken = 0;
    {
        RawStatements s(db);
        RawStatements cs(cari);
        RawStatements ks(stok);
        RawStatements ss(shared);
        const std::vector<sqlite3_int64> rows = newRows(
            shared, ss,
            "SELECT rowid FROM s.Datam WHERE Tablet2=1 AND (StokKod IS NULL OR StokKod<>'Satır Sil' "
            "COLLATE JET) AND (Durum IS NULL OR Durum<>'Düzelt' COLLATE JET)");
        sqlite3_stmt *whole = ss.prepare("SELECT * FROM s.Datam WHERE rowid=?");
        int digerId = 0;
        while (digerId < sqlite3_column_count(whole)
               && std::string_view(sqlite3_column_name(whole, digerId)) != "DigerId")
            ++digerId;
        sqlite3_stmt *there = s.prepare("SELECT 1 FROM main.Datam WHERE DigerId=? COLLATE JET LIMIT 1");
        const std::string columns = kLineColumns;
        sqlite3_stmt *fields = ss.prepare(
            ("SELECT " + columns
             + ", CASE WHEN Durum='Borç' COLLATE JET THEN Tahsilat ELSE Tutar END, CASE WHEN "
               "Durum='Borç' COLLATE JET THEN 0 ELSE Tahsilat END, Tablet1, Tablet3, Tablet4, Tablet5, Tablet6, "
               "Tablet7, Tablet8, Tablet9, Tablet10 FROM s.Datam WHERE rowid=?")
                .c_str());
        sqlite3_stmt *copy = s.prepare(("INSERT INTO main.Datam (" + columns
                                        + ", Tutar, Tahsilat, Tablet1, Tablet3, Tablet4, Tablet5, "
                                          "Tablet6, Tablet7, Tablet8, Tablet9, Tablet10, Sube, yeni, Tablet2) VALUES ("
                                        + placeholders(kLineCount + 11) + ", 'X', 0, 0)")
                                           .c_str());
        sqlite3_stmt *account = cs.prepare(
            "UPDATE c.CariHareket SET yeni=0 WHERE rowid=(SELECT rowid FROM c.CariHareket WHERE DigerId=? COLLATE JET "
            "AND substr(CariHarKod,1,1)<>'=' LIMIT 1)");
        sqlite3_stmt *stock = ks.prepare("UPDATE k.StokHareket SET yeni=0 WHERE rowid=(SELECT rowid FROM "
                                         "k.StokHareket WHERE DigerId=? COLLATE JET LIMIT 1)");
        sqlite3_stmt *linked = cs.prepare("UPDATE c.CariHareket SET yeni=0 WHERE SeriNoDiger=? COLLATE JET AND "
                                          "substr(CariHarKod,1,1)<>'=' AND yeni=1");
        sqlite3_stmt *mark = ss.prepare("UPDATE s.Datam SET Tablet2=0 WHERE rowid=?");
        for (const sqlite3_int64 id : rows) {
            batch.row();
            sqlite3_bind_int64(whole, 1, id);
            step(shared, whole);
            const std::string diger = reinterpret_cast<const char *>(sqlite3_column_text(whole, digerId));
            const QByteArray claimed = bench::claimedValues(whole);
            sqlite3_reset(whole);
            sqlite3_bind_text(there, 1, diger.c_str(), int(diger.size()), SQLITE_TRANSIENT);
            const bool known = sqlite3_step(there) == SQLITE_ROW;
            sqlite3_reset(there);
            if (!known) {
                sqlite3_bind_int64(fields, 1, id);
                step(shared, fields);
                bindColumns(copy, fields, kLineCount + 11);
                step(db, copy);
                sqlite3_reset(copy);
                sqlite3_reset(fields);
            }
            for (sqlite3_stmt *st : {account, stock, linked}) {
                if (st == linked && known)
                    continue;
                sqlite3_bind_text(st, 1, diger.c_str(), int(diger.size()), SQLITE_TRANSIENT);
                step(st == stock ? stok : cari, st);
                sqlite3_reset(st);
            }
            claims.take(claimed);
            sqlite3_bind_int64(mark, 1, id);
            step(shared, mark);
            sqlite3_reset(mark);
            ++taken;
            batch.rowDone();
        }
        batch.row();
        exec(shared, "DELETE FROM s.Datam WHERE coalesce(Tablet1,0)+coalesce(Tablet2,0)+coalesce(Tablet3,0)+"
                     "coalesce(Tablet4,0)+coalesce(Tablet5,0)+coalesce(Tablet6,0)+coalesce(Tablet7,0)+"
                     "coalesce(Tablet8,0)+coalesce(Tablet9,0)+coalesce(Tablet10,0)=0");
        batch.rowDone();
    }
    batch.finish();
    return taken;
}

// --- salesman download: staged rows and journal lines onto 1,000 tablet cards and products ---

// A line posted onto the tablet's product card (alias s) when it has one: a sale is issued stock, any other kind
// received; the remaining quantities as the card rule sets them.
class ProductPosting
{
public:
    ProductPosting(sqlite3 *db, RawStatements &s)
        : m_db(db), m_find(s.prepare("SELECT rowid, GirenMik, GirenTutar, CikanMik, CikanTutar FROM s.StokKartlar "
                                     "WHERE StokKod=? COLLATE JET LIMIT 1")),
          m_post(s.prepare("UPDATE s.StokKartlar SET GirenMik=?, GirenTutar=?, CikanMik=?, CikanTutar=?, KalanB=?, "
                           "KalanA=? WHERE rowid=?"))
    {
    }

    void post(const std::string &code, bool sale, double miktar, double tutar)
    {
        sqlite3_bind_text(m_find, 1, code.c_str(), int(code.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(m_find) != SQLITE_ROW) {
            sqlite3_reset(m_find);
            return;
        }
        const sqlite3_int64 productRow = sqlite3_column_int64(m_find, 0);
        double girenMik = sqlite3_column_double(m_find, 1);
        double girenTutar = sqlite3_column_double(m_find, 2);
        double cikanMik = sqlite3_column_double(m_find, 3);
        double cikanTutar = sqlite3_column_double(m_find, 4);
        sqlite3_reset(m_find);
        if (sale) {
            cikanMik += miktar;
            cikanTutar += tutar;
        } else {
            girenMik += miktar;
            girenTutar += tutar;
        }
        const bool over = cikanMik > girenMik;
        sqlite3_bind_double(m_post, 1, girenMik);
        sqlite3_bind_double(m_post, 2, girenTutar);
        sqlite3_bind_double(m_post, 3, cikanMik);
        sqlite3_bind_double(m_post, 4, cikanTutar);
        sqlite3_bind_double(m_post, 5, over ? 0.0 : girenMik - cikanMik);
        sqlite3_bind_double(m_post, 6, over ? cikanMik - girenMik : 0.0);
        sqlite3_bind_int64(m_post, 7, productRow);
        step(m_db, m_post);
        sqlite3_reset(m_post);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_find;
    sqlite3_stmt *m_post;
};

// The staged rows of salesman 1: the staging file claims each row (its mark, and the values the tablet posts, as
// bytes) and commits first; the tablet's customer card (alias c) takes its Tutar on Borc (a sale) or Alacak and its
// balance, and its product card (alias s, when the tablet has it) the row's quantity and amount, in the tablet's
// commit after it; the claims of a batch dropped after both commits (see RawHandoff.h).
int rawStagedRows(RawConnections &sides, sqlite3 *staging, const QString &stagingPath, RawBatch::Mode mode)
{
    sqlite3 *db = sides.tablet();
    RawClaims claims(staging, "p", stagingPath, db, "c", "1", "Plasiyer");
    claims.settle();
    RawBatch batch(sides.centralFirst(), mode, {&claims});
    int staged = 0;
    {
        RawStatements s(db);
        RawStatements ps(staging);
        const std::vector<sqlite3_int64> rows = newRows(
            staging, ps, "SELECT rowid FROM p.Plasiyer WHERE Yeni=1 AND Plasiyer='Plasiyer1' COLLATE JET");
        sqlite3_stmt *read = ps.prepare(
            "SELECT durum, Tutar, Miktar, CariHarKod, StokHarKod FROM p.Plasiyer WHERE rowid=?");
        sqlite3_stmt *mark = ps.prepare("UPDATE p.Plasiyer SET Yeni=0 WHERE rowid=?");
        sqlite3_stmt *card = s.prepare(
            "SELECT rowid, Borc, Alacak FROM c.CariKartlar WHERE CariKod=? COLLATE JET LIMIT 1");
        sqlite3_stmt *balance = s.prepare("UPDATE c.CariKartlar SET Borc=?, Alacak=?, Bakiye=?, Hesap=? WHERE rowid=?");
        ProductPosting products(db, s);
        for (const sqlite3_int64 row : rows) {
            batch.row();
            sqlite3_bind_int64(read, 1, row);
            step(staging, read);
            claims.take(bench::claimedValues(read));
            const unsigned char *durum = sqlite3_column_text(read, 0);
            const bool sale = durum && std::string_view(reinterpret_cast<const char *>(durum)) == kSale;
            const double tutar = sqlite3_column_double(read, 1);
            const double miktar = sqlite3_column_double(read, 2);
            const unsigned char *stokKod = sqlite3_column_text(read, 4);
            const std::string productCode = stokKod ? reinterpret_cast<const char *>(stokKod) : "";
            sqlite3_bind_value(card, 1, sqlite3_column_value(read, 3));
            sqlite3_reset(read);
            sqlite3_bind_int64(mark, 1, row);
            step(staging, mark);
            sqlite3_reset(mark);
            if (sqlite3_step(card) == SQLITE_ROW) {
                const sqlite3_int64 cardRow = sqlite3_column_int64(card, 0);
                const double borc = sqlite3_column_double(card, 1) + (sale ? tutar : 0.0);
                const double alacak = sqlite3_column_double(card, 2) + (sale ? 0.0 : tutar);
                sqlite3_reset(card);
                const bool credit = alacak > borc;
                sqlite3_bind_double(balance, 1, borc);
                sqlite3_bind_double(balance, 2, alacak);
                sqlite3_bind_double(balance, 3, credit ? alacak - borc : borc - alacak);
                sqlite3_bind_text(balance, 4, credit ? "Alacak" : "Borç", -1, SQLITE_STATIC);
                sqlite3_bind_int64(balance, 5, cardRow);
                step(db, balance);
                sqlite3_reset(balance);
            } else {
                sqlite3_reset(card);
            }
            products.post(productCode, sale, miktar, tutar);
            ++staged;
            batch.rowDone();
        }
    }
    batch.finish();
    return staged;
}

// The journal lines and the staged rows it took.
int salesmanDownload(const QString &folder)
{
    transfer::SalesmanDownload download(pathsUnder(folder), transfer::Terminal(QStringLiteral("1")), windowProgress());
    download.run();
    return download.rowsTaken() + download.stagedTaken();
}

// The same writes: the central cards the tablet lacks copied whole, then the staged rows (see rawStagedRows), then for
// each journal line addressed to the tablet its new line, the customer's movement, the customer's balance, the
// product's totals and stock (when the tablet has the product), the promissory-note account's movement and card, and
// the row's marks, then the central products the tablet lacks copied whole. Each phase has batches of its own, as
// the download's phases do (in one-transaction mode, one transaction each).
int rawSalesmanDownload(const QString &folder, RawBatch::Mode mode)
{
    RawConnections sides(tabletFile(folder, "Tablet.mdb"), mode);
    sqlite3 *db = sides.tablet();
    bench::attachRaw(db, tabletFile(folder, "Cari.mdb"), "c");
    bench::attachRaw(db, tabletFile(folder, "Stok.mdb"), "s");
    // The download writes no central file: in per-file mode the central files it copies cards and products from
    // are read outside the tablet's write transaction, as the transfers read them.
    const auto attachSource = [&](const char *name, const char *alias) {
        if (mode != RawBatch::Mode::PerFile)
            return bench::attachRaw(db, centralFile(folder, name), alias);
        const QString uri = QUrl::fromLocalFile(centralFile(folder, name)).toString(QUrl::FullyEncoded)
                            + QStringLiteral("?mode=ro");
        exec(db, ("ATTACH DATABASE '" + uri.toStdString() + "' AS " + alias).c_str());
    };
    attachSource("Cari.mdb", "cc");
    attachSource("Stok.mdb", "cs");
    const QString stagingPath = centralFile(folder, "Plasiyer.mdb");
    sqlite3 *staging = sides.central(stagingPath, "p");
    {
        RawBatch cards(db, mode);
        cards.row();
        exec(db, "INSERT INTO c.CariKartlar SELECT * FROM cc.CariKartlar k WHERE NOT EXISTS "
                 "(SELECT 1 FROM c.CariKartlar t WHERE t.CariKod=k.CariKod COLLATE JET)");
        exec(db, "UPDATE c.CariKartlar SET yeni=0");
        cards.rowDone();
        cards.finish();
    }
    int taken = rawStagedRows(sides, staging, stagingPath, mode);
    RawBatch batch(db, mode);
    {
        RawStatements s(db);
        const std::vector<sqlite3_int64> rows = newRows(
            db, s, "SELECT rowid FROM main.Datam WHERE Tablet1=1 AND StokKod<>'Satır Sil'");
        sqlite3_stmt *read = s.prepare("SELECT CariKod, StokKod, CariAd, StokAd, Tarih, Fiyat, Miktar, Tutar, "
                                       "Tahsilat, Durum, DigerId, Birim FROM main.Datam WHERE rowid=?");
        sqlite3_stmt *line = s.prepare("INSERT INTO main.Datam (CariKod, StokKod, CariAd, StokAd, Tarih, Fiyat, "
                                       "Miktar, Tutar, Tahsilat, Durum, DigerId, Birim) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_stmt *move = s.prepare(
            "INSERT INTO c.CariHareket (CariHarKod, Bilgi1, Unvan, Bilgi2, Tarih, Fiyat, "
            "Miktar, Borc, Alacak, DigerId, Birim) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_stmt *card = s.prepare(
            "SELECT rowid, Borc, Alacak, CariKod, Unvan FROM c.CariKartlar WHERE CariKod=? COLLATE JET LIMIT 1");
        sqlite3_stmt *balance = s.prepare("UPDATE c.CariKartlar SET Alacak=?, Bakiye=?, Hesap=? WHERE rowid=?");
        ProductPosting products(db, s);
        sqlite3_stmt *note = s.prepare("INSERT INTO c.CariHareket (CariHarKod, Unvan, Bilgi2, Tarih, Alacak, DigerId) "
                                       "VALUES (?, ?, ?, ?, ?, ?)");
        sqlite3_stmt *mark = s.prepare("UPDATE main.Datam SET Tablet1=0, yeni=0 WHERE rowid=?");
        const auto setBalance = [&](sqlite3_int64 row, double borc, double alacak) {
            const bool credit = alacak > borc;
            sqlite3_bind_double(balance, 1, alacak);
            sqlite3_bind_double(balance, 2, credit ? alacak - borc : borc - alacak);
            sqlite3_bind_text(balance, 3, credit ? "Alacak" : "Borç", -1, SQLITE_STATIC);
            sqlite3_bind_int64(balance, 4, row);
            step(db, balance);
            sqlite3_reset(balance);
        };
        for (const sqlite3_int64 row : rows) {
            batch.row();
            sqlite3_bind_int64(read, 1, row);
            step(db, read);
            const auto text = [&](int column) {
                const unsigned char *t = sqlite3_column_text(read, column);
                return std::string(t ? reinterpret_cast<const char *>(t) : "");
            };
            const std::string durum = text(9);
            const bool collection = durum == "Tahsilat";
            const double tutar = sqlite3_column_double(read, 7);
            const double tahsilat = sqlite3_column_double(read, 8);
            const double miktar = sqlite3_column_double(read, 6);
            for (int k = 0; k < 12; ++k)
                sqlite3_bind_value(line, k + 1, sqlite3_column_value(read, k));
            sqlite3_bind_double(line, 8, collection ? 0.0 : tutar);
            sqlite3_bind_double(line, 9, collection ? tahsilat : 0.0);
            step(db, line);
            sqlite3_reset(line);
            const int from[] = {0, 1, 2, 3, 4, 5, 6};
            for (int k = 0; k < 7; ++k)
                sqlite3_bind_value(move, k + 1, sqlite3_column_value(read, from[k]));
            sqlite3_bind_double(move, 8, collection ? 0.0 : tutar);
            sqlite3_bind_double(move, 9, collection ? tahsilat : 0.0);
            sqlite3_bind_value(move, 10, sqlite3_column_value(read, 10));
            sqlite3_bind_value(move, 11, sqlite3_column_value(read, 11));
            step(db, move);
            sqlite3_reset(move);

            sqlite3_bind_value(card, 1, sqlite3_column_value(read, 0));
            if (sqlite3_step(card) == SQLITE_ROW) {
                const sqlite3_int64 cardRow = sqlite3_column_int64(card, 0);
                const double borc = sqlite3_column_double(card, 1);
                const double alacak = sqlite3_column_double(card, 2);
                sqlite3_reset(card);
                setBalance(cardRow, borc, alacak);
            } else {
                sqlite3_reset(card);
            }

            const std::string stokKod = text(1);
            if (!stokKod.empty())
                products.post(stokKod, durum == kSale, miktar, tutar);

            if (text(3).find("Senet") != std::string::npos) {
                sqlite3_bind_text(card, 1, "=500", -1, SQLITE_STATIC);
                if (sqlite3_step(card) == SQLITE_ROW) {
                    const sqlite3_int64 cardRow = sqlite3_column_int64(card, 0);
                    const double borc = sqlite3_column_double(card, 1);
                    const double alacak = sqlite3_column_double(card, 2) + tutar;
                    sqlite3_bind_value(note, 1, sqlite3_column_value(card, 3));
                    sqlite3_bind_value(note, 2, sqlite3_column_value(card, 4));
                    sqlite3_bind_value(note, 3, sqlite3_column_value(read, 3));
                    sqlite3_bind_value(note, 4, sqlite3_column_value(read, 4));
                    sqlite3_bind_double(note, 5, tutar);
                    sqlite3_bind_value(note, 6, sqlite3_column_value(read, 10));
                    step(db, note);
                    sqlite3_reset(note);
                    sqlite3_reset(card);
                    setBalance(cardRow, borc, alacak);
                } else {
                    sqlite3_reset(card);
                }
            }
            sqlite3_reset(read);
            sqlite3_bind_int64(mark, 1, row);
            step(db, mark);
            sqlite3_reset(mark);
            ++taken;
            batch.rowDone();
        }
    }
    // The products come after the lines, as in the download: a line whose product the tablet lacks posts nowhere.
    batch.row();
    exec(db, "INSERT INTO s.StokKartlar SELECT * FROM cs.StokKartlar k WHERE NOT EXISTS "
             "(SELECT 1 FROM s.StokKartlar t WHERE t.StokKod=k.StokKod COLLATE JET)");
    batch.rowDone();
    batch.finish();
    return taken;
}

// --- salesman upload: new journal lines staged in the central staging table ---

int salesmanUpload(const QString &folder)
{
    transfer::SalesmanUpload upload(pathsUnder(folder), transfer::Terminal(QStringLiteral("1")), windowProgress());
    upload.sendCards();
    upload.stageLines();
    return upload.linesStaged();
}

// The same look-ups and writes: the card keys settled and the new cards looked for, then each new journal line read,
// its staged row appended (payment kinds staged as a sale), its key recorded in the staging file under the terminal
// and the batch, and the line marked sent; the keys of a batch dropped after both its commits (see RawHandoff.h).
int rawSalesmanUpload(const QString &folder, RawBatch::Mode mode)
{
    // The card phase comes first: the upload looks for the tablet's new cards, of which the data set has none.
    sqlite3 *cards = openRaw(tabletFile(folder, "Cari.mdb"));
    const QString centralCari = centralFile(folder, "Cari.mdb");
    bench::attachRaw(cards, centralCari, "c");
    bool newCards = false;
    {
        RawSentKeys cardKeys(cards, "c", centralCari, cards, "main", "1", "CariKartlar");
        cardKeys.settle();
        RawStatements s(cards);
        newCards = !newRows(cards, s, "SELECT rowid FROM main.CariKartlar WHERE yeni=1").empty();
    }
    sqlite3_close(cards);
    if (newCards)
        throw std::runtime_error("the raw salesman upload copies no cards, but the data set has new ones");
    RawConnections sides(tabletFile(folder, "Tablet.mdb"), mode);
    sqlite3 *db = sides.tablet();
    const QString stagingPath = centralFile(folder, "Plasiyer.mdb");
    sqlite3 *staging = sides.central(stagingPath, "p");
    RawSentKeys taken(staging, "p", stagingPath, db, "main", "1", "Datam");
    taken.settle();
    RawBatch batch(sides.centralFirst(), mode, {&taken});
    int staged = 0;
    {
        RawStatements s(db);
        RawStatements ps(staging);
        const std::vector<sqlite3_int64> rows = newRows(db, s, "SELECT rowid FROM main.Datam WHERE yeni=1");
        sqlite3_stmt *read = s.prepare("SELECT CariKod, StokKod, CariAd, StokAd, Fiyat, Miktar, Tutar, Tarih, "
                                       "DigerId, Durum, Tahsilat, Birim, Kar FROM main.Datam WHERE rowid=?");
        sqlite3_stmt *stage = ps.prepare("INSERT INTO p.Plasiyer (CariHarKod, StokHarKod, Unvan, StokAd, Fiyat, "
                                         "Miktar, Tutar, Tarih, Diger, durum, Tahsilat, Birim, Kar, Aciklama, Yeni, "
                                         "Plasiyer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 'Plasiyer1')");
        sqlite3_stmt *mark = s.prepare("UPDATE main.Datam SET yeni=0 WHERE rowid=?");
        // The line's identifier and what its staged row holds but the sender's code and the marks.
        bench::RawKeyLookup there(
            staging,
            "SELECT rowid, CariHarKod IS ?1 AND StokHarKod IS ?2 AND Unvan IS ?3 AND StokAd IS ?4 AND Fiyat IS ?5 AND "
            "Miktar IS ?6 AND Tutar IS ?7 AND Tarih IS ?8 AND Diger IS ?9 AND durum IS ?10 AND Tahsilat IS ?11 AND "
            "Birim IS ?12 AND Kar IS ?13 AND Aciklama IS ?14 FROM p.Plasiyer INDEXED BY jx_Plasiyer_Diger "
            "WHERE Diger = ?9 COLLATE JET");
        for (const sqlite3_int64 row : rows) {
            batch.row();
            sqlite3_bind_int64(read, 1, row);
            step(db, read);
            const std::string identity = bench::rowIdentity(read, {8}, row);
            // The staged row's values, for the look-up and the insert alike.
            const unsigned char *durum = sqlite3_column_text(read, 9);
            const bool payment = durum
                                 && QStringLiteral("NakitSenetÇekK.Kartı")
                                        .contains(QString::fromUtf8(reinterpret_cast<const char *>(durum)),
                                                  Qt::CaseSensitive);
            const auto bindStaged = [&](sqlite3_stmt *st) {
                for (int k = 0; k < 13; ++k)
                    sqlite3_bind_value(st, k + 1, sqlite3_column_value(read, k));
                if (payment)
                    sqlite3_bind_text(st, 10, kSale, -1, SQLITE_STATIC);
                sqlite3_bind_value(st, 14, sqlite3_column_value(read, 3));
            };
            if (there.holds(bindStaged))
                throw std::logic_error("the data set's lines are not staged yet");
            bindStaged(stage);
            step(staging, stage);
            sqlite3_reset(stage);
            taken.took(identity);
            sqlite3_reset(read);
            sqlite3_bind_int64(mark, 1, row);
            step(db, mark);
            sqlite3_reset(mark);
            ++staged;
            batch.rowDone();
        }
    }
    batch.finish();
    return staged;
}

// --- the figures: every routine at every size ---

struct Routine
{
    const char *name;
    int (*transfer)(const QString &folder);
    int (*raw)(const QString &folder, RawBatch::Mode mode);
    bool fromUploaded; // starts from the base after tablet 1's journal upload
    int kinds;         // the kinds of row it takes, each as many as the size
    bool memory;       // its peak resident set is measured (the routine's side only)
};

const Routine kRoutines[] = {
    {"AccountUpload", accountUpload, rawAccountUpload, false, 1, false},
    {"StockUpload", stockUpload, rawStockUpload, false, 1, false},
    {"JournalUpload", journalUpload, rawJournalUpload, false, 1, false},
    {"JournalDownload", journalDownload, rawJournalDownload, true, 1, true},
    {"SalesmanDownload", salesmanDownload, rawSalesmanDownload, false, 2, true},
    {"SalesmanUpload", salesmanUpload, rawSalesmanUpload, false, 1, false},
};

struct Size
{
    int rows;
    const char *label;
    // The batched raw code on one connection, a reference only: left out at a million rows, where it would add
    // minutes to every run.
    bool batchedReference;
};

const Size kSizes[] = {{10000, "10k", true}, {100000, "100k", true}, {1000000, "1M", false}};

// Registers BM_<Routine><size>_<Side>: the routine as the window runs it (Transfer), raw SQLite in one transaction
// (RawSqlite), raw under the batch rule on one connection (RawBatched) and raw doing the routine's own commits
// (RawPerFile), smallest size first.
void registerFigures()
{
    for (const Size &size : kSizes) {
        for (const Routine &routine : kRoutines) {
            const std::string figure = std::string("BM_") + routine.name + size.label;
            const auto add = [&](const char *side, std::function<int(const QString &)> run, bool memory = false) {
                benchmark::RegisterBenchmark((figure + side).c_str(),
                                             [rows = size.rows, taken = size.rows * routine.kinds, run,
                                              from = routine.fromUploaded, memory](benchmark::State &state) {
                                                 timeUpload(state, rows, taken, run, from, memory);
                                             })
                    ->Unit(benchmark::kSecond)
                    ->Iterations(1)
                    ->UseRealTime();
            };
            const auto raw = [&](RawBatch::Mode mode) {
                return [run = routine.raw, mode](const QString &folder) { return run(folder, mode); };
            };
            add("_Transfer", routine.transfer, routine.memory);
            add("_RawSqlite", raw(RawBatch::Mode::OneTransaction));
            if (size.batchedReference)
                add("_RawBatched", raw(RawBatch::Mode::Batched));
            add("_RawPerFile", raw(RawBatch::Mode::PerFile));
        }
    }
}

// The figures of the time lines, and beside them one line a figure for rows per second.
class RowsReporter : public bench::FigureReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // A batched or per-file baseline has no time line of its own: it would print as a second figure of the same
        // name.
        const bool batched = !runs.empty()
                             && (runs.front().run_name.function_name.ends_with(kBatched)
                                 || runs.front().run_name.function_name.ends_with(kPerFile));
        if (batched)
            benchmark::ConsoleReporter::ReportRuns(runs);
        else
            FigureReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // With repetitions, the median stands for them (the mean and the spread would overwrite it).
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            const auto rate = run.counters.find("rows/s");
            if (rate != run.counters.end())
                m_rates[run.run_name.function_name] = rate->second.value;
            const auto peak = run.counters.find("peak_MB");
            const auto start = run.counters.find("start_MB");
            if (peak != run.counters.end() && start != run.counters.end())
                m_memory[run.run_name.function_name] = {peak->second.value, start->second.value};
        }
    }

    // One line per routine and size: name, then "Rows", then the size (SalesmanDownloadRows100k).
    void printRates() const
    {
        for (const Size &size : kSizes) {
            for (const Routine &routine : kRoutines) {
                const std::string figure = std::string(routine.name) + size.label;
                const std::string rows = std::string(routine.name) + "Rows" + size.label;
                const auto upload = m_rates.find("BM_" + figure + "_Transfer");
                if (upload == m_rates.end())
                    continue;
                // The routine's peak resident set, where it is measured (see timeUpload).
                std::string memory;
                if (const auto m = m_memory.find("BM_" + figure + "_Transfer"); m != m_memory.end()) {
                    char text[96];
                    std::snprintf(text, sizeof text, ", peak memory %.1f MB (%.1f MB at its start)", m->second.first,
                                  m->second.second);
                    memory = text;
                }
                // The baseline: raw SQLite doing the same commits as the routine (a transaction per central file
                // and one for the tablet's, batch by batch).
                const auto perFile = m_rates.find("BM_" + figure + std::string(kPerFile));
                if (perFile != m_rates.end())
                    std::printf("figure %s: %.0f rows/s, raw %.0f rows/s, ratio %.2f%s\n", rows.c_str(), upload->second,
                                perFile->second, perFile->second / upload->second, memory.c_str());
                else if (!memory.empty())
                    std::printf("figure %s: %.0f rows/s%s\n", rows.c_str(), upload->second, memory.c_str());
                // For reference: the same raw writes in one transaction over every file.
                const auto raw = m_rates.find("BM_" + figure + "_RawSqlite");
                if (raw != m_rates.end())
                    std::printf("figure %s (one-transaction raw): %.0f rows/s, raw %.0f rows/s, ratio %.2f\n",
                                rows.c_str(), upload->second, raw->second, raw->second / upload->second);
                // The same raw code under the transfers' batch rule on one connection.
                const auto batched = m_rates.find("BM_" + figure + std::string(kBatched));
                if (batched != m_rates.end())
                    std::printf("figure %s (batched raw): %.0f rows/s, raw batched %.0f rows/s, ratio %.2f\n",
                                rows.c_str(), upload->second, batched->second, batched->second / upload->second);
            }
        }
    }

private:
    static constexpr std::string_view kBatched = "_RawBatched";
    static constexpr std::string_view kPerFile = "_RawPerFile";
    std::map<std::string, double> m_rates;
    std::map<std::string, std::pair<double, double>> m_memory; // peak, start
};

} // namespace

int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    AnsweringBoxes boxes;
    ui::MessageService::install(&boxes);
    registerFigures();
    windowProgress(); // the window shown before the first timing
    RowsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printFigures();
    reporter.printRates();
    std::fflush(stdout);
    benchmark::Shutdown();
    transferWindow().reset();
    ui::MessageService::install(nullptr);
    return 0;
}
