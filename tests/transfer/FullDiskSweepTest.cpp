// A full disk at many points of a tablet's transfer, under the tablet's folder or under the central one: the
// routines fail as they fail; once the disk has room again, and another tablet has transferred in between, a rerun
// completes. Every file is whole, each of the tablet's rows reached the company once, each central movement one
// tablet once, each correction and deletion counted once, and no key or claim is left behind.
#include "SqliteRows.h"
#include "TransferFixture.h"

#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/WriteObserver.h"
#include "support/CaseName.h"
#include "support/SmallDisk.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/InvoiceUpload.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/SalesmanDownload.h"
#include "transfer/routines/SalesmanUpload.h"
#include "transfer/routines/StockSerialUpload.h"
#include "transfer/walk/RowBatch.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

using transfer::PathKind;
using transfer::Terminal;
using transfer::TransferPaths;
using transfer::TransferProgress;

enum class Mode { Normal, Salesman };

// The folder under the small disk: the tablet's data folder, or the central one (the company's files and the
// shared journal).
enum class Full { Tablet, Central };

struct SweepCase
{
    const char *name;
    Mode mode;
    Full full;
};

void PrintTo(const SweepCase &c, std::ostream *out)
{
    *out << c.name;
}

const QDateTime kAt(QDate(2026, 3, 5), QTime(9, 0, 0));

QString code(const char *prefix, int n)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString customer(int n)
{
    return code("C", (n - 1) % 40 + 1);
}

QString product(int n)
{
    return code("P", (n - 1) % 20 + 1);
}

// The rows of the base, each made from its number, so that the checks know what each row carries.
constexpr int kCustomers = 40, kProducts = 20;
constexpr int kNewCards = 30, kMovements = 200, kStockMoves = 200, kSerials = 150, kLines = 300, kInvoices = 40,
              kInvoiceLines = 3;
constexpr int kCentralMoves = 150, kSharedRows = 100, kCorrected = 25, kDeleted = 30;
constexpr int kStaged = 80, kAddressed = 40, kSalesmanDeleted = 15;
constexpr int kOthers = 5; // B's rows of each kind
constexpr double kCentralStock = 1000, kTabletStock = 100, kTabletDebit = 500;

struct Move
{
    QString id;
    QString card;
    double borc;
    double alacak;
};

// A's account movements: on the company's cards and on A's new cards.
Move accountMove(int m)
{
    const QString card = m % 4 == 0 ? code("N", (m / 4 - 1) % kNewCards + 1) : customer(m);
    return {code("M", m), card, double(m % 7 + 1), m % 5 == 0 ? 3.0 : 0.0};
}

Move otherAccountMove(int m)
{
    return {code("BM", m), customer(m), 2, 0};
}

struct StockMove
{
    QString id;
    QString product;
    bool sale;
    double miktar;
};

StockMove stockMove(int s)
{
    return {code("S", s), product(s), s % 2 == 1, double(s % 4 + 1)};
}

StockMove otherStockMove(int s)
{
    return {code("BS", s), product(s), true, 1};
}

// The debit and credit of a company's customer card before the transfers.
std::pair<double, double> centralTotals(int n)
{
    return {100.0 * n, 10.0 * n};
}

// A central movement entered for the tablets.
Move centralMove(int z)
{
    return {code("Z", z), customer(z), z % 5 == 0 ? 0.0 : double(z % 6 + 1), z % 5 == 0 ? 4.0 : 0.0};
}

struct Staged
{
    QString card;
    QString product;
    bool sale;
    double tutar;
    double miktar;
};

Staged staged(int g)
{
    return {customer(g), product(g), g % 4 != 0, double(g % 5 + 1), double(g % 3 + 1)};
}

// Runs a Jet statement once for each row of values, in one transaction.
void insertAll(const QString &file, const QString &jetSql, const QList<QVariantList> &rows)
{
    db::Database database(file);
    db::Transaction transaction(database);
    for (const QVariantList &row : rows)
        database.Execute(jetSql, row);
    transaction.commit();
}

// What make(n) gives for n from 1 to count.
template <class Make>
auto numbered(int count, Make make)
{
    QList<decltype(make(1))> rows;
    for (int n = 1; n <= count; ++n)
        rows << make(n);
    return rows;
}

// One of a tablet's routines (or a phase the window runs as one), as the window runs it; what it said.
struct Routine
{
    const char *name;
    std::function<QString(const TransferPaths &, const Terminal &terminal, const TransferProgress &)> run;
};

template <class Routine>
QString saying(const TransferPaths &paths, const Terminal &terminal, const TransferProgress &progress)
{
    Routine routine(paths, terminal, progress);
    routine.run();
    return routine.failures().message();
}

QString invoices(const TransferPaths &paths, const Terminal &terminal, const TransferProgress &)
{
    transfer::InvoiceUpload upload(paths, terminal);
    upload.run();
    return upload.failures().message();
}

template <void (transfer::SalesmanUpload::*phase)()>
QString salesmanPhase(const TransferPaths &paths, const Terminal &terminal, const TransferProgress &progress)
{
    transfer::SalesmanUpload upload(paths, terminal, progress);
    transfer::FailureTally said;
    said.phases([&] { (upload.*phase)(); });
    said.add(upload.failures());
    return said.message();
}

QString processStagedAndDownload(const TransferPaths &paths, const Terminal &terminal, const TransferProgress &progress)
{
    // The central side processes the staged rows; on a full share it cannot, and the window then offers no
    // download while any is pending.
    const QString salesman = transfer::SalesmanUpload::salesmanCode(terminal);
    try {
        CentralCompany(transfer::transferPath(PathKind::CentralFolder, paths), QStringLiteral("01"))
            .markStagedRows(salesman);
    } catch (const std::exception &) {
    }
    const QString staging = transfer::transferPath(PathKind::CompanyFile, paths, QStringLiteral("Plasiyer.mdb"));
    if (!sqliteRows(staging, QStringLiteral("SELECT 1 FROM Plasiyer WHERE Plasiyer='%1' AND Guncel=''").arg(salesman))
             .isEmpty())
        return QStringLiteral("staged rows pending");
    return saying<transfer::SalesmanDownload>(paths, terminal, progress);
}

// A tablet's routines in the order the window runs them, the download last.
const std::vector<Routine> &routines(Mode mode)
{
    static const std::vector<Routine> normal = {
        {"JournalUpload", saying<transfer::JournalUpload>},
        {"CustomerAccountUpload", saying<transfer::CustomerAccountUpload>},
        {"StockSerialUpload", saying<transfer::StockSerialUpload>},
        {"InvoiceUpload", invoices},
        {"JournalDownload", saying<transfer::JournalDownload>},
    };
    static const std::vector<Routine> salesman = {
        {"SalesmanUpload.sendCards", salesmanPhase<&transfer::SalesmanUpload::sendCards>},
        {"SalesmanUpload.stageLines", salesmanPhase<&transfer::SalesmanUpload::stageLines>},
        {"InvoiceUpload", invoices},
        {"SalesmanDownload", processStagedAndDownload},
    };
    return mode == Mode::Normal ? normal : salesman;
}

// A unit of a run: the routine, its walk over rows (counted from 1 in the routine; the invoice upload tells no
// walk, its units are all of walk 0) and the unit in the walk (from 1).
struct Place
{
    std::size_t routine = 0;
    int walk = 0;
    int unit = 0;
    auto operator<=>(const Place &) const = default;
};

// Where the disk fills: after a unit's writes (see RowBatch::RowCheckForTests), leaving `left` KiB.
struct FillPoint
{
    Place at;
    int left;
};

// The tablets in a copy of the home: A in "TabletData" (the fixture's tablet), B in "TabletB"; both share the
// copy's central folder.
TransferPaths tabletPaths(const QString &folder, const char *tablet)
{
    TransferPaths paths = TransferFixture::pathsUnder(folder);
    paths.LocalPath = folder + QLatin1Char('/') + QLatin1String(tablet) + QLatin1Char('/');
    return paths;
}

qint64 bytesUnder(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

// The second column of a grouped query by its first: "SELECT key, count(*) ... GROUP BY key".
template <class Value>
QMap<QString, Value> byKey(const QString &file, const QString &query)
{
    QMap<QString, Value> values;
    for (const QVariantList &row : sqliteRows(file, query))
        values[row.value(0).toString()] = row.value(1).value<Value>();
    return values;
}

// The rows "<prefix>001" to the count each counted `times`.
void expectEach(const QMap<QString, int> &counts, const char *prefix, int count, int times = 1)
{
    for (int n = 1; n <= count; ++n)
        EXPECT_EQ(counts.value(code(prefix, n)), times) << code(prefix, n).toStdString();
}

// Two amounts by code (a card's debit and credit, a product's received and issued quantities).
using Amounts = QMap<QString, std::pair<double, double>>;

// The rows of "SELECT code, amount, amount ..." hold the amounts `expected` gives their codes, each code there.
void expectAmounts(const QString &file, const QString &query, const Amounts &expected)
{
    int found = 0;
    for (const QVariantList &row : sqliteRows(file, query)) {
        const QString kod = row.value(0).toString();
        if (!expected.contains(kod))
            continue;
        ++found;
        EXPECT_DOUBLE_EQ(row.value(1).toDouble(), expected.value(kod).first) << kod.toStdString();
        EXPECT_DOUBLE_EQ(row.value(2).toDouble(), expected.value(kod).second) << kod.toStdString();
    }
    EXPECT_EQ(found, expected.size()) << QFileInfo(file).fileName().toStdString();
}

class FullDiskSweep : public TransferFixture, public ::testing::WithParamInterface<SweepCase>
{
protected:
    Mode mode() const { return GetParam().mode; }
    QString tabletB() const { return home.path() + QStringLiteral("/TabletB/"); }

    void buildBase()
    {
        seedTablet();
        // B starts from the same empty files.
        copyTree(tabletFolder(), tabletB());
        const CentralCompany &central = company(true);
        insertCustomers(central.file(QStringLiteral("Cari.mdb")), centralTotals);
        insertProducts(central.file(QStringLiteral("Stok.mdb")), kCentralStock);
        // The company's cards on A, on a balance of their own that the download does not replace.
        insertCustomers(tabletFile(QStringLiteral("Cari.mdb")), [](int) { return std::pair(kTabletDebit, 0.0); });
        insertProducts(tabletFile(QStringLiteral("Stok.mdb")), kTabletStock);
        // What A made since its last transfer: new cards, journal lines and invoices.
        insertAll(tabletFile(QStringLiteral("Cari.mdb")),
                  QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Borc, Bakiye, Yeni) "
                                 "VALUES (?, ?, 'P', 5, 5, 1)"),
                  numbered(kNewCards, [](int n) {
                      return QVariantList{code("N", n), QStringLiteral("Yeni %1").arg(n)};
                  }));
        insertLines(tabletFile(QStringLiteral("Tablet.mdb")), "L", kLines);
        insertAll(tabletFile(QStringLiteral("Fatura.mdb")),
                  QStringLiteral("INSERT INTO Faturalar (FaturaNo, DigerId, FatCari, Yeni) VALUES (?, ?, ?, 1)"),
                  numbered(kInvoices, [](int f) {
                      return QVariantList{code("F", f), code("FD", f), customer(f)};
                  }));
        insertAll(tabletFile(QStringLiteral("Fatura.mdb")),
                  QStringLiteral("INSERT INTO FatHareket (FatHarNo, FatStok, SeriNoDiger, FatMiktar, Yeni) "
                                 "VALUES (?, ?, ?, 1, 1)"),
                  numbered(kInvoices * kInvoiceLines, [](int l) {
                      return QVariantList{code("F", (l - 1) / kInvoiceLines + 1), product(l), code("FL", l)};
                  }));
        insertLines(tabletB() + QStringLiteral("Tablet.mdb"), "BL", kOthers);
        if (mode() == Mode::Normal)
            buildNormal(central);
        else
            buildSalesman(central);
    }

    static void insertCustomers(const QString &cari, std::pair<double, double> (*totals)(int))
    {
        insertAll(
            cari,
            QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, Hesap, Yeni) "
                           "VALUES (?, ?, ?, ?, ?, 'Borç', 0)"),
            numbered(kCustomers, [totals](int n) {
                const auto [borc, alacak] = totals(n);
                return QVariantList{customer(n), QStringLiteral("Müşteri %1").arg(n), borc, alacak, borc - alacak};
            }));
    }

    static void insertProducts(const QString &stok, double received)
    {
        insertAll(stok,
                  QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, GirenMik, KalanB) VALUES (?, ?, ?, ?)"),
                  numbered(kProducts, [received](int n) {
                      return QVariantList{product(n), QStringLiteral("Ürün %1").arg(n), received, received};
                  }));
    }

    static void insertLines(const QString &journal, const char *prefix, int count)
    {
        insertAll(journal,
                  QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Tutar, Miktar, Tarih, yeni) "
                                 "VALUES (?, ?, ?, 'Satış', ?, ?, ?, 1)"),
                  numbered(count, [prefix](int l) {
                      return QVariantList{code(prefix, l),   customer(l),       product(l),
                                          double(l % 9 + 1), double(l % 3 + 1), kAt};
                  }));
    }

    static void insertMoves(const QString &cari, const QList<Move> &moves, int yeni)
    {
        QList<QVariantList> rows;
        for (const Move &m : moves)
            rows << QVariantList{m.card, m.borc, m.alacak, m.id, kAt, yeni};
        insertAll(cari,
                  QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Alacak, DigerId, Tarih, Yeni) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  rows);
    }

    static void insertStockMoves(const QString &stok, const QList<StockMove> &moves)
    {
        QList<QVariantList> rows;
        for (const StockMove &s : moves)
            rows << QVariantList{s.product, s.sale ? QStringLiteral("Satış") : QStringLiteral("Alış"), s.miktar, s.id};
        insertAll(stok,
                  QStringLiteral("INSERT INTO StokHareket (StokHarKod, GirisCikis, Miktar, Tutar, Kar, DigerId, "
                                 "Yeni) VALUES (?, ?, ?, 10, 2, ?, 1)"),
                  rows);
    }

    // Account and stock movements and serials on both tablets; central movements for the tablets; rows for A in
    // the shared journal: new rows, two alike corrections of each of some of A's lines, deletions of others.
    void buildNormal(const CentralCompany &central) const
    {
        insertMoves(tabletFile(QStringLiteral("Cari.mdb")), numbered(kMovements, accountMove), 1);
        insertMoves(tabletB() + QStringLiteral("Cari.mdb"), numbered(kOthers, otherAccountMove), 1);
        insertStockMoves(tabletFile(QStringLiteral("Stok.mdb")), numbered(kStockMoves, stockMove));
        insertStockMoves(tabletB() + QStringLiteral("Stok.mdb"), numbered(kOthers, otherStockMove));
        insertAll(tabletFile(QStringLiteral("SeriNo.mdb")),
                  QStringLiteral("INSERT INTO SeriNo (barcode, StokKod, DigerId, Yeni) VALUES (?, ?, ?, 1)"),
                  numbered(kSerials, [](int k) {
                      return QVariantList{code("SN", k), product(k), code("S", k)};
                  }));

        insertAll(central.file(QStringLiteral("Cari.mdb")),
                  QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Alacak, DigerId, Tarih, Yeni, Server) "
                                 "VALUES (?, ?, ?, ?, ?, 1, 1)"),
                  numbered(kCentralMoves, [](int z) {
                      const Move m = centralMove(z);
                      return QVariantList{m.card, m.borc, m.alacak, m.id, kAt};
                  }));

        const QString shared = central.exchangeFile(QStringLiteral("Tablet.mdb"));
        insertAll(shared,
                  QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Tutar, Tarih, Tablet1, "
                                 "Tablet2) VALUES (?, ?, ?, 'Satış', ?, ?, 1, 1)"),
                  numbered(kSharedRows, [](int r) {
                      return QVariantList{code("R", r), customer(r), product(r), double(r % 8 + 1), kAt};
                  }));
        // A's lines that the central side corrects or deletes, taken long ago; each deleted line has two account
        // movements, as a collection does: a deletion taken twice would take the second.
        insertAll(tabletFile(QStringLiteral("Tablet.mdb")),
                  QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar, yeni) VALUES (?, ?, 'Satış', 100, "
                                 "0)"),
                  numbered(kCorrected + kDeleted, [](int n) {
                      return QVariantList{n <= kCorrected ? code("K", n) : code("X", n - kCorrected), product(n)};
                  }));
        QList<Move> collected;
        for (int x = 1; x <= kDeleted; ++x)
            collected << Move{code("X", x), customer(x), 1, 0} << Move{code("X", x), QStringLiteral("=100"), 0, 1};
        insertMoves(tabletFile(QStringLiteral("Cari.mdb")), collected, 0);
        insertAll(shared,
                  QStringLiteral("INSERT INTO Datam (DigerId, Durum, Tutar, Tablet1, Tablet2) "
                                 "VALUES (?, 'Düzelt', 10, 1, 1)"),
                  numbered(2 * kCorrected, [](int n) { return QVariantList{code("K", (n - 1) % kCorrected + 1)}; }));
        insertAll(shared, QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Tablet1) VALUES (?, 'Satır Sil', 1)"),
                  numbered(kDeleted, [](int x) { return QVariantList{code("X", x)}; }));
    }

    // Rows staged for both salesmen and processed; rows addressed to A in its own journal, and deletions of some of
    // A's lines there.
    void buildSalesman(const CentralCompany &central) const
    {
        const QString staging = central.file(QStringLiteral("Plasiyer.mdb"));
        const QString stage = QStringLiteral("INSERT INTO Plasiyer (Plasiyer, Diger, CariHarKod, StokHarKod, durum, "
                                             "Tutar, Miktar, Yeni, Guncel, Tarih) VALUES (?, ?, ?, ?, ?, ?, ?, 1, "
                                             "'OK', ?)");
        insertAll(staging, stage, numbered(kStaged, [](int g) {
                      const Staged s = staged(g);
                      return QVariantList{QStringLiteral("Plasiyer1"),
                                          code("G", g),
                                          s.card,
                                          s.product,
                                          s.sale ? QStringLiteral("Satış") : QStringLiteral("Tahsilat"),
                                          s.tutar,
                                          s.miktar,
                                          kAt};
                  }));
        insertAll(staging, stage, numbered(kOthers, [](int g) {
                      return QVariantList{QStringLiteral("Plasiyer2"), code("H", g), customer(g), product(g),
                                          QStringLiteral("Satış"),     3.0,          1.0,         kAt};
                  }));
        const QString journal = tabletFile(QStringLiteral("Tablet.mdb"));
        insertAll(journal,
                  QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, StokAd, Durum, Tutar, Miktar, Tarih, "
                                 "Tablet1, yeni) VALUES (?, ?, ?, 'Elma', 'Satış', ?, 1, ?, 1, 0)"),
                  numbered(kAddressed, [](int j) {
                      return QVariantList{code("J", j), customer(j), product(j), double(j % 4 + 1), kAt};
                  }));
        insertAll(journal,
                  QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar, yeni) VALUES (?, ?, 'Satış', 7, "
                                 "0)"),
                  numbered(kSalesmanDeleted, [](int y) {
                      return QVariantList{code("Y", y), product(y)};
                  }));
        for (const char *group : {"Perakende", "Bayi"})
            central.addGroup(QStringLiteral("Cari.mdb"), QString::fromUtf8(group));
        for (const char *group : {"Meyve", "Sebze"})
            central.addGroup(QStringLiteral("Stok.mdb"), QString::fromUtf8(group));
        insertMoves(tabletFile(QStringLiteral("Cari.mdb")),
                    numbered(kSalesmanDeleted,
                             [](int y) {
                                 return Move{code("Y", y), customer(y), 7, 0};
                             }),
                    0);
        insertAll(journal,
                  QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Tutar, Tablet1, yeni) VALUES (?, 'Satır Sil', "
                                 "0, 1, 0)"),
                  numbered(kSalesmanDeleted, [](int y) { return QVariantList{code("Y", y)}; }));
    }

    // Runs routines [from, to) of the mode on a tablet, `atUnit` after each unit's writes. Returns what the
    // routines said, each that said anything by its name.
    QStringList run(const TransferPaths &paths, const Terminal &terminal, std::size_t from, std::size_t to,
                    const std::function<void(const Place &)> &atUnit = {}) const
    {
        const std::vector<Routine> &all = routines(mode());
        Place place;
        TransferProgress progress;
        std::optional<transfer::RowBatch::RowCheckForTests> unitCheck;
        if (atUnit) {
            // Each walk sets the bar's range as it begins.
            progress.range = [&](int, int) {
                ++place.walk;
                place.unit = 0;
            };
            unitCheck.emplace([&] {
                ++place.unit;
                atUnit(place);
            });
        }
        QStringList said;
        for (place.routine = from; place.routine < to; ++place.routine) {
            place.walk = 0;
            place.unit = 0;
            const QString message = all[place.routine].run(paths, terminal, progress);
            if (!message.isEmpty())
                said << QString::fromLatin1(all[place.routine].name) + QStringLiteral(": ") + message;
        }
        return said;
    }
    QStringList runAll(const TransferPaths &paths, const Terminal &terminal) const
    {
        return run(paths, terminal, 0, routines(mode()).size());
    }

    // The points of A's run the sweep fills the disk at, from the units of a clean run: in every walk over rows,
    // its first, middle or last unit, and one more in a long walk; the room left cycles through a few sizes.
    std::vector<FillPoint> fillPoints(const QString &work) const
    {
        const QString clean = copyOfHome(work, QStringLiteral("units"));
        std::map<Place, int> walks; // the first unit of each walk -> its units
        const QStringList said = run(tabletPaths(clean, "TabletData"), Terminal(QStringLiteral("1")), 0,
                                     routines(mode()).size(), [&](const Place &unit) {
                                         walks[{unit.routine, unit.walk, 1}] = unit.unit;
                                     });
        EXPECT_EQ(said, QStringList());
        static constexpr double kWhere[] = {0, 0.5, 1};
        static constexpr int kLeft[] = {0, 16, 64, 128};
        std::vector<FillPoint> points;
        for (const auto &[first, units] : walks) {
            for (int n = 0; n <= units / 250; ++n) {
                const std::size_t i = points.size();
                Place at = first;
                at.unit = 1 + int(kWhere[i % std::size(kWhere)] * (units - 1) + 0.5);
                points.push_back({at, kLeft[i % std::size(kLeft)]});
            }
        }
        return points;
    }

    // The folder under the small disk in a copy of the home.
    QString fullFolder(const QString &folder) const
    {
        const TransferPaths a = tabletPaths(folder, "TabletData");
        return GetParam().full == Full::Tablet ? a.LocalPath : transferPath(PathKind::CentralFolder, a);
    }

    void sweepAt(const QString &work, std::size_t index, const FillPoint &point) const
    {
        const QString at = QStringLiteral("%1, walk %2, unit %3, %4 KiB left")
                               .arg(QString::fromLatin1(routines(mode())[point.at.routine].name))
                               .arg(point.at.walk)
                               .arg(point.at.unit)
                               .arg(point.left);
        SCOPED_TRACE(at.toStdString());
        const QString folder = work + QStringLiteral("/p%1").arg(index);
        const TransferPaths a = tabletPaths(folder, "TabletData");
        const TransferPaths b = tabletPaths(folder, "TabletB");
        const QString full = fullFolder(folder);
        // Room for the files and for what the transfers add to them; the filler takes the rest.
        const int kib = int(bytesUnder(fullFolder(home.path())) / 1024) + 4096;
        const SmallDisk disk(full, kib);
        ASSERT_TRUE(disk.mounted()) << disk.why().toStdString();
        copyTree(home.path(), folder);

        // A's first run, the disk filled at the point. When the unit there wrote into the full folder and no room
        // is left, its batch cannot commit: the run says so.
        bool filled = false;
        bool unitWroteThere = false;
        bool mustFail = false;
        const QString under = QDir::cleanPath(full) + QLatin1Char('/');
        std::optional<db::WriteObserverForTests> unitWrites;
        unitWrites.emplace([&](db::Connection &connection, const QString &file) {
            // A unit's writes, not the bookkeeping between walks.
            if (transfer::RowBatch::rowRunning() && file.startsWith(under))
                unitWroteThere = true;
        });
        const QStringList firstSaid = run(a, Terminal(QStringLiteral("1")), 0, routines(mode()).size(),
                                          [&](const Place &unit) {
                                              if (!filled && unit == point.at) {
                                                  disk.fill(point.left);
                                                  filled = true;
                                                  mustFail = unitWroteThere && point.left == 0;
                                              }
                                              unitWroteThere = false;
                                          });
        unitWrites.reset();
        EXPECT_TRUE(filled);
        EXPECT_FALSE(mustFail && firstSaid.isEmpty()) << "no failure said with no room left";
        disk.removeFiller();
        EXPECT_EQ(damagedFiles(folder), QStringList());

        // The central side clears the columns of tablets that do not exist: a row both tablets took is purged.
        if (mode() == Mode::Normal)
            CentralCompany(transferPath(PathKind::CentralFolder, a), QStringLiteral("01")).clearAbsentTablets({1, 2});
        // B transfers before A's rerun: its download, and at every other point its upload first.
        const std::size_t download = routines(mode()).size() - 1;
        EXPECT_EQ(run(b, Terminal(QStringLiteral("2")), index % 2 == 1 ? 0 : download, download + 1), QStringList());
        EXPECT_EQ(runAll(a, Terminal(QStringLiteral("1"))), QStringList());
        EXPECT_EQ(damagedFiles(folder), QStringList());
        if (mode() == Mode::Normal)
            expectNormalRowsOnce(a, b);
        else
            expectSalesmanRowsOnce(a);
        expectInvoicesOnce(a);
        expectNoRecordsLeft(a);
    }

    static QString onTablet(const TransferPaths &paths, const char *name)
    {
        return transferPath(PathKind::LocalFile, paths, QString::fromLatin1(name));
    }
    static QString atCompany(const TransferPaths &paths, const char *name)
    {
        return transferPath(PathKind::CompanyFile, paths, QString::fromLatin1(name));
    }

    // None of A's rows of a table is left to send.
    static void expectAllSent(const TransferPaths &a, const char *file, const char *table)
    {
        EXPECT_EQ(firstRowText(onTablet(a, file),
                               QStringLiteral("SELECT count(*) FROM %1 WHERE Yeni<>0").arg(QLatin1String(table))),
                  QStringLiteral("0"))
            << file << " " << table;
    }

    static void expectInvoicesOnce(const TransferPaths &a)
    {
        expectAllSent(a, "Fatura.mdb", "Faturalar");
        expectAllSent(a, "Fatura.mdb", "FatHareket");
        const QString invoices = atCompany(a, "Fatura.mdb");
        expectEach(byKey<int>(invoices, QStringLiteral("SELECT FaturaNo, count(*) FROM Faturalar GROUP BY 1")), "F",
                   kInvoices);
        expectEach(byKey<int>(invoices, QStringLiteral("SELECT SeriNoDiger, count(*) FROM FatHareket GROUP BY 1")),
                   "FL", kInvoices * kInvoiceLines);
    }

    // Every central and shared file holds no record of a row in transit, and A's files no record of a batch.
    static void expectNoRecordsLeft(const TransferPaths &a)
    {
        QStringList left;
        const auto count = [&](const QString &file, const char *table) {
            if (firstRowText(
                    file,
                    QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='%1'").arg(QLatin1String(table)))
                == QLatin1String("0"))
                return;
            const QString rows = firstRowText(file,
                                              QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
            if (rows != QLatin1String("0"))
                left << QFileInfo(file).fileName() + QLatin1Char(' ') + QLatin1String(table) + QStringLiteral(": ")
                            + rows;
        };
        const QDir central(transferPath(PathKind::CentralFolder, a));
        for (const QString &name : central.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
            count(central.filePath(name), "vr_received");
            count(central.filePath(name), "vr_claimed");
        }
        const QDir tablet(a.LocalPath);
        for (const QString &name : tablet.entryList({QStringLiteral("*.mdb")}, QDir::Files))
            count(tablet.filePath(name), "vr_received");
        EXPECT_EQ(left, QStringList());
    }

    // Cards, account and stock movements, serials and lines at the company once; the cards' and products' totals
    // moved by each movement once; each central movement on one tablet once; A's shared rows taken, corrected and
    // deleted once.
    static void expectNormalRowsOnce(const TransferPaths &a, const TransferPaths &b)
    {
        for (const char *table : {"CariKartlar", "CariHareket"})
            expectAllSent(a, "Cari.mdb", table);
        expectAllSent(a, "Stok.mdb", "StokHareket");
        expectAllSent(a, "SeriNo.mdb", "SeriNo");
        expectAllSent(a, "Tablet.mdb", "Datam");

        const QString cari = atCompany(a, "Cari.mdb");
        const QString byId = QStringLiteral("SELECT DigerId, count(*) FROM %1 GROUP BY 1");
        const QString sentById = QStringLiteral("SELECT DigerId, count(*) FROM %1 WHERE Yeni=0 GROUP BY 1");
        expectEach(byKey<int>(cari, QStringLiteral("SELECT CariKod, count(*) FROM CariKartlar GROUP BY 1")), "N",
                   kNewCards);
        const auto moved = byKey<int>(cari, byId.arg(QStringLiteral("CariHareket")));
        expectEach(moved, "M", kMovements);
        // Each card: its start, then every movement sent (B's, those it sent).
        Amounts totals;
        for (int c = 1; c <= kCustomers; ++c)
            totals[customer(c)] = centralTotals(c);
        for (int n = 1; n <= kNewCards; ++n)
            totals[code("N", n)] = {0, 0};
        const auto post = [&](const Move &m) {
            totals[m.card].first += moved.value(m.id) * m.borc;
            totals[m.card].second += moved.value(m.id) * m.alacak;
        };
        for (int m = 1; m <= kMovements; ++m)
            post(accountMove(m));
        const auto sentByB = byKey<int>(onTablet(b, "Cari.mdb"), sentById.arg(QStringLiteral("CariHareket")));
        for (int m = 1; m <= kOthers; ++m) {
            EXPECT_EQ(moved.value(code("BM", m)), sentByB.value(code("BM", m))) << m;
            post(otherAccountMove(m));
        }
        expectAmounts(cari, QStringLiteral("SELECT CariKod, Borc, Alacak FROM CariKartlar"), totals);

        // Each product: its start, then every stock movement sent; the in/out file's issued total likewise.
        const QString stok = atCompany(a, "Stok.mdb");
        const auto stockMoved = byKey<int>(stok, byId.arg(QStringLiteral("StokHareket")));
        expectEach(stockMoved, "S", kStockMoves);
        Amounts quantities;
        QMap<QString, double> issued;
        for (int p = 1; p <= kProducts; ++p)
            quantities[product(p)] = {kCentralStock, 0};
        const auto count = [&](const StockMove &s) {
            const double miktar = stockMoved.value(s.id) * s.miktar;
            (s.sale ? quantities[s.product].second : quantities[s.product].first) += miktar;
            issued[s.product] += miktar;
        };
        for (int s = 1; s <= kStockMoves; ++s)
            count(stockMove(s));
        const auto stockSentByB = byKey<int>(onTablet(b, "Stok.mdb"), sentById.arg(QStringLiteral("StokHareket")));
        for (int s = 1; s <= kOthers; ++s) {
            EXPECT_EQ(stockMoved.value(code("BS", s)), stockSentByB.value(code("BS", s))) << s;
            count(otherStockMove(s));
        }
        expectAmounts(stok, QStringLiteral("SELECT StokKod, GirenMik, CikanMik FROM StokKartlar"), quantities);
        EXPECT_EQ(byKey<double>(atCompany(a, "Fatura.mdb"),
                                QStringLiteral("SELECT StokKod, total(Cikan) FROM GirenCikan GROUP BY 1")),
                  issued);
        expectEach(byKey<int>(atCompany(a, "SeriNo.mdb"),
                              QStringLiteral("SELECT barcode, count(*) FROM SeriNo GROUP BY 1")),
                   "SN", kSerials);

        // A's lines: each in the shared journal once, or taken by B and purged.
        const QString datam = byId.arg(QStringLiteral("Datam"));
        const auto inShared = byKey<int>(transferPath(PathKind::ExchangeFile, a, QStringLiteral("Tablet.mdb")), datam);
        const auto onA = byKey<int>(onTablet(a, "Tablet.mdb"), datam);
        const auto onB = byKey<int>(onTablet(b, "Tablet.mdb"), datam);
        for (int l = 1; l <= kLines; ++l)
            EXPECT_EQ(inShared.value(code("L", l)) + onB.value(code("L", l)), 1) << code("L", l).toStdString();
        // Each central movement a line on one tablet once, and marked taken.
        for (int z = 1; z <= kCentralMoves; ++z) {
            const QString line = QStringLiteral("T") + code("Z", z);
            EXPECT_EQ(onA.value(line) + onB.value(line), 1) << line.toStdString();
        }
        EXPECT_EQ(firstRowText(cari, QStringLiteral("SELECT count(*) FROM CariHareket WHERE Server=1 AND Yeni<>0")),
                  QStringLiteral("0"));
        // The shared rows for both tablets on each once; each correction taken off once; each deletion done once
        // (the second movement of the line stays).
        expectEach(onA, "R", kSharedRows);
        expectEach(onB, "R", kSharedRows);
        const auto amounts = byKey<double>(onTablet(a, "Tablet.mdb"),
                                           QStringLiteral("SELECT DigerId, total(Tutar) FROM Datam GROUP BY 1"));
        for (int k = 1; k <= kCorrected; ++k)
            EXPECT_DOUBLE_EQ(amounts.value(code("K", k)), 80) << code("K", k).toStdString();
        expectEach(onA, "X", kDeleted, 0);
        expectEach(byKey<int>(onTablet(a, "Cari.mdb"), byId.arg(QStringLiteral("CariHareket"))), "X", kDeleted);
    }

    // A's cards and lines at the company once; every row staged for A taken once onto its cards and products;
    // every row addressed to A taken once, every deletion done once, every group copied once.
    static void expectSalesmanRowsOnce(const TransferPaths &a)
    {
        expectAllSent(a, "Cari.mdb", "CariKartlar");
        expectAllSent(a, "Tablet.mdb", "Datam");
        expectEach(byKey<int>(atCompany(a, "Cari.mdb"),
                              QStringLiteral("SELECT CariKod, count(*) FROM CariKartlar GROUP BY 1")),
                   "N", kNewCards);
        const QString staging = atCompany(a, "Plasiyer.mdb");
        expectEach(
            byKey<int>(staging,
                       QStringLiteral("SELECT Diger, count(*) FROM Plasiyer WHERE Plasiyer='Plasiyer1' GROUP BY 1")),
            "L", kLines);
        EXPECT_EQ(firstRowText(staging, QStringLiteral("SELECT count(*) FROM Plasiyer WHERE Yeni<>0")),
                  QStringLiteral("0"));

        // Each card and product: its start, every staged row of A's (the central side's and A's own lines) once,
        // the rows addressed to A once, less what the deletions took off.
        Amounts totals;
        Amounts quantities; // received, issued
        for (int c = 1; c <= kCustomers; ++c)
            totals[customer(c)] = {kTabletDebit, 0};
        for (int p = 1; p <= kProducts; ++p)
            quantities[product(p)] = {kTabletStock, 0};
        for (const QVariantList &row :
             sqliteRows(staging, QStringLiteral("SELECT CariHarKod, StokHarKod, durum, Tutar, Miktar FROM Plasiyer "
                                                "WHERE Plasiyer='Plasiyer1'"))) {
            const bool sale = row.value(2).toString() == QStringLiteral("Satış");
            auto &card = totals[row.value(0).toString()];
            auto &item = quantities[row.value(1).toString()];
            (sale ? card.first : card.second) += row.value(3).toDouble();
            (sale ? item.second : item.first) += row.value(4).toDouble();
        }
        for (int j = 1; j <= kAddressed; ++j)
            quantities[product(j)].second += 1;
        for (int y = 1; y <= kSalesmanDeleted; ++y)
            totals[customer(y)].first -= 7;
        expectAmounts(onTablet(a, "Cari.mdb"), QStringLiteral("SELECT CariKod, Borc, Alacak FROM CariKartlar"), totals);
        expectAmounts(onTablet(a, "Stok.mdb"), QStringLiteral("SELECT StokKod, GirenMik, CikanMik FROM StokKartlar"),
                      quantities);

        const auto journal = byKey<int>(onTablet(a, "Tablet.mdb"),
                                        QStringLiteral("SELECT DigerId, count(*) FROM Datam WHERE StokKod IS NULL OR "
                                                       "StokKod<>'Satır Sil' GROUP BY 1"));
        const auto movements = byKey<int>(onTablet(a, "Cari.mdb"),
                                          QStringLiteral("SELECT DigerId, count(*) FROM CariHareket GROUP BY 1"));
        expectEach(journal, "J", kAddressed, 2); // the row and the line made from it
        expectEach(movements, "J", kAddressed);
        expectEach(journal, "Y", kSalesmanDeleted, 0);
        expectEach(movements, "Y", kSalesmanDeleted, 0);
        const QString byName = QStringLiteral("SELECT Gurup, count(*) FROM Gurup GROUP BY 1");
        EXPECT_EQ(byKey<int>(onTablet(a, "Cari.mdb"), byName), (QMap<QString, int>{{"Bayi", 1}, {"Perakende", 1}}));
        EXPECT_EQ(byKey<int>(onTablet(a, "Stok.mdb"), byName), (QMap<QString, int>{{"Meyve", 1}, {"Sebze", 1}}));
    }
};

// At each sampled point of A's routines the disk fills (with a few sizes of room left); the routines go on and fail
// as they fail. With the disk freed, every file is whole; B transfers; A's rerun completes without a failure, and
// every row has been transferred once.
TEST_P(FullDiskSweep, AtEachFillPointTheFilesStayWholeAndTheRerunTransfersEveryRowOnce)
{
    {
        QTemporaryDir probe;
        const SmallDisk disk(probe.filePath(QStringLiteral("disk")), 64);
        if (!disk.mounted())
            GTEST_SKIP() << disk.why().toStdString();
    }
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const std::vector<FillPoint> points = fillPoints(work.path());
    for (std::size_t i = 0; i < points.size(); ++i)
        sweepAt(work.path(), i, points[i]);
}

INSTANTIATE_TEST_SUITE_P(Sweep, FullDiskSweep,
                         ::testing::Values(SweepCase{"NormalTabletFull", Mode::Normal, Full::Tablet},
                                           SweepCase{"NormalCentralFull", Mode::Normal, Full::Central},
                                           SweepCase{"SalesmanTabletFull", Mode::Salesman, Full::Tablet},
                                           SweepCase{"SalesmanCentralFull", Mode::Salesman, Full::Central}),
                         support::CaseNamed());

} // namespace
