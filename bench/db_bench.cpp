// Figures of the database layer on the large benchmark data set
// (BenchDataSet.h). Each figure stands beside the same work done with raw
// SQLite.
#include "BenchDataSet.h"
#include "FigureReporter.h"
#include "PageCache.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/controls/DataControlModel.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/ConnectionRegistry.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/LocalTimeZone.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench::kCustomers;
using bench::kProducts;
using bench::openRaw;

// What a user types, keystroke by keystroke, into the product search.
const QStringList kTyped = {QStringLiteral("ş"), QStringLiteral("şe"), QStringLiteral("şek"), QStringLiteral("şeke"),
                            QStringLiteral("ÇAY 1")};

// Steps a statement that selects rowids to its end, keeping them as a
// keyset would, and finalizes it.
std::vector<sqlite3_int64> rowidsOf(sqlite3_stmt *st)
{
    std::vector<sqlite3_int64> ids;
    while (sqlite3_step(st) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return ids;
}

using bench::customerCode;

using bench::productCode;

QString file(const char *name)
{
    static const QString folder = bench::dataSet();
    return QDir(folder).filePath(QString::fromLatin1(name));
}

QStringList dataSetFiles()
{
    return {file("Tablet.mdb"), file("Cari.mdb"), file("Stok.mdb")};
}

// A connection left open by an earlier figure or run would hand the next its page cache, statements and counts.
void requireNoOpenConnection()
{
    if (db::ConnectionRegistry::find(QFileInfo(file("Tablet.mdb")).absolutePath()))
        throw std::runtime_error("a connection of an earlier figure or run is still open");
}

// Each figure stands on its own, whatever ran before it in this program or another:
// - every run starts without a connection of the layer on the data set;
// - a warm figure starts every run with the data set in the page cache (the cold figures drop it, and so may another
//   program or the system);
// - the codes a figure looks up are drawn from a generator of its own, started afresh, so the program and the raw
//   side look up the same ones, alone or in the whole run;
// - a figure that writes takes its rows out again (removeBenchPostings).
void warmDataSet(const benchmark::State &)
{
    requireNoOpenConnection();
    bench::loadIntoPageCache(dataSetFiles());
}

constexpr quint32 kSeed = 7;

// The rows the writing figures add, taken out again when they end: the data set stays as built for the others.
constexpr const char *kBenchPosting = "BENCH";

void removeBenchPostings()
{
    const std::pair<const char *, const char *> tables[] = {
        {"Tablet.mdb", "Datam"}, {"Cari.mdb", "CariHareket"}, {"Stok.mdb", "StokHareket"}};
    for (const auto &[name, table] : tables) {
        sqlite3 *db = openRaw(file(name));
        bench::exec(db, QStringLiteral("DELETE FROM \"%1\" WHERE \"DigerId\" = '%2'")
                            .arg(QLatin1String(table), QLatin1String(kBenchPosting))
                            .toUtf8()
                            .constData());
        sqlite3_close(db);
    }
}

// Another program on the journal (the other terminal's, the transfer), committing one line at a time as a posting
// does; its lines go when it does.
class OtherWriter
{
public:
    OtherWriter() : m_db(openRaw(file("Tablet.mdb")))
    {
        sqlite3_prepare_v2(m_db,
                           "INSERT INTO \"Datam\" (\"DigerId\", \"StokKod\", \"Tarih\", \"CariKod\", \"Fiyat\", "
                           "\"Miktar\", \"Tutar\", \"Durum\") VALUES ('BENCH', 'S0000001', datetime('now'), "
                           "'C0000001', 10, 1, 10, 'Satış')",
                           -1, &m_insert, nullptr);
    }
    ~OtherWriter()
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
        removeBenchPostings();
    }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    void commitOneLine()
    {
        if (sqlite3_step(m_insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(m_insert);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_insert = nullptr;
};

// Times `open` as a user meets it after every posting: each run is the first after another program's commit.
template <typename Open>
void timeAfterCommits(benchmark::State &state, Open open)
{
    OtherWriter other;
    for (auto _ : state) {
        state.PauseTiming();
        other.commitOneLine();
        state.ResumeTiming();
        open();
    }
}

// --- open a data control on the whole journal (target under 100 ms) ---
// "Cached": the same file opened again and again, unchanged since the last open; "AfterCommit": each open the first
// after another program's commit, as after every posting.

std::unique_ptr<db::DataControl> journalControl(const QString &recordSource)
{
    auto control = std::make_unique<db::DataControl>();
    control->setDatabaseName(file("Tablet.mdb"));
    control->setRecordSource(recordSource);
    return control;
}

void openJournal(db::DataControl &control)
{
    control.Refresh();
    benchmark::DoNotOptimize(control.Recordset()->RecordCount());
}

// A list of a whole table in an order no sort has to make opens with its first rows listed and the rest counted:
// the same here, counted as the engine counts fastest (a bare count(*) tallies the pages of the smallest index; a
// count beside another column would step through its every row).
void openListRaw(sqlite3 *db, const char *firstRows)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, firstRows, -1, &st, nullptr);
    benchmark::DoNotOptimize(rowidsOf(st).size());
    sqlite3_prepare_v2(db, "SELECT (SELECT count(*) FROM \"Datam\"), (SELECT max(rowid) FROM \"Datam\")", -1, &st,
                       nullptr);
    benchmark::DoNotOptimize(rowidsOf(st).size());
}

void openJournalRaw(sqlite3 *db)
{
    openListRaw(db, "SELECT rowid FROM \"Datam\" NOT INDEXED ORDER BY rowid LIMIT 513");
}

void BM_OpenJournalCached_DataControl(benchmark::State &state)
{
    const auto control = journalControl(QStringLiteral("Datam"));
    for (auto _ : state)
        openJournal(*control);
}
BENCHMARK(BM_OpenJournalCached_DataControl)->Unit(benchmark::kMillisecond)->Setup(warmDataSet);

void BM_OpenJournalCached_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    for (auto _ : state)
        openJournalRaw(db);
    sqlite3_close(db);
}
BENCHMARK(BM_OpenJournalCached_RawSqlite)->Unit(benchmark::kMillisecond)->Setup(warmDataSet);

void BM_OpenJournalAfterCommit_DataControl(benchmark::State &state)
{
    const auto control = journalControl(QStringLiteral("Datam"));
    timeAfterCommits(state, [&control] { openJournal(*control); });
}
BENCHMARK(BM_OpenJournalAfterCommit_DataControl)->Unit(benchmark::kMillisecond)->Setup(warmDataSet);

void BM_OpenJournalAfterCommit_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    timeAfterCommits(state, [db] { openJournalRaw(db); });
    sqlite3_close(db);
}
BENCHMARK(BM_OpenJournalAfterCommit_RawSqlite)->Unit(benchmark::kMillisecond)->Setup(warmDataSet);

// --- FindFirst by code over 100,000 cards, listed by name ---
// A find answers with the card's position in the list: both sides find the card by its code through the index and
// look its rowid up in the list's positions, made once with the list.

void BM_FindFirstByCode_Recordset(benchmark::State &state)
{
    db::DataControl control;
    control.setDatabaseName(file("Cari.mdb"));
    control.setRecordSource(QStringLiteral("Select * From CariKartlar Order By Unvan Asc"));
    control.Refresh();
    QRandomGenerator random(kSeed);
    for (auto _ : state) {
        const QString code = customerCode(random.bounded(kCustomers));
        if (!control.Recordset()->FindFirst(QStringLiteral("CariKod='%1'").arg(code)))
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(control.Recordset()->AbsolutePosition());
    }
}
BENCHMARK(BM_FindFirstByCode_Recordset)->Unit(benchmark::kMillisecond)->Setup(warmDataSet);

void BM_FindFirstByCode_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Cari.mdb"));
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM \"CariKartlar\" ORDER BY \"Unvan\" COLLATE JET", -1, &list, nullptr);
    const std::vector<sqlite3_int64> listed = rowidsOf(list);
    std::vector<std::pair<sqlite3_int64, int>> positions; // (rowid, position in the list), by rowid
    positions.reserve(listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i)
        positions.emplace_back(listed[i], int(i));
    std::sort(positions.begin(), positions.end());
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM \"CariKartlar\" WHERE \"CariKod\" = ? COLLATE JET", -1, &st, nullptr);
    QRandomGenerator random(kSeed);
    for (auto _ : state) {
        bench::bindText(st, 1, customerCode(random.bounded(kCustomers)));
        if (sqlite3_step(st) != SQLITE_ROW)
            state.SkipWithError("not found");
        const sqlite3_int64 rowid = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        const auto at = std::lower_bound(positions.begin(), positions.end(), std::make_pair(rowid, 0));
        if (at == positions.end() || at->first != rowid)
            state.SkipWithError("not listed");
        else
            benchmark::DoNotOptimize(at->second);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_FindFirstByCode_RawSqlite)->Unit(benchmark::kMillisecond)->Setup(warmDataSet);

// --- one keystroke of a Like search over 100,000 names (target under 30 ms) ---

void BM_LikeKeystroke_DataControl(benchmark::State &state)
{
    db::DataControl control;
    control.setDatabaseName(file("Stok.mdb"));
    int i = 0;
    for (auto _ : state) {
        control.setRecordSource(
            QStringLiteral("Select * From StokKartlar Where StokAdi Like '*%1*' Order By StokAdi Asc")
                .arg(kTyped.at(i++ % kTyped.size())));
        control.Refresh();
        benchmark::DoNotOptimize(control.Recordset()->RecordCount());
    }
}
BENCHMARK(BM_LikeKeystroke_DataControl)->Unit(benchmark::kMillisecond)->Setup(warmDataSet);

void BM_LikeKeystroke_RawSqlite(benchmark::State &state)
{
    // The program's Turkish Like (SQLite's own folds ASCII letters only, which would be less work).
    sqlite3 *db = openRaw(file("Stok.mdb"));
    int i = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT rowid FROM \"StokKartlar\" WHERE jet_like(\"StokAdi\", ?) ORDER BY \"StokAdi\" COLLATE JET", -1,
            &st, nullptr);
        const QByteArray pattern = (QLatin1Char('*') + kTyped.at(i++ % kTyped.size()) + QLatin1Char('*')).toUtf8();
        sqlite3_bind_text(st, 1, pattern.constData(), pattern.size(), SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(rowidsOf(st).size());
    }
    sqlite3_close(db);
}
BENCHMARK(BM_LikeKeystroke_RawSqlite)->Unit(benchmark::kMillisecond)->Setup(warmDataSet);

// --- the posting's inner step: a keyed card update inside a write transaction ---
// The transaction stays open over the repetitions and is rolled back: a commit's syncs cost both sides alike and
// would hide the difference.

void BM_KeyedCardUpdate_Recordset(benchmark::State &state)
{
    db::Database cari(file("Cari.mdb"));
    auto cards = cari.OpenRecordset(QStringLiteral("CariKartlar"));
    db::Transaction posting(cari, db::Transaction::Mode::Immediate);
    QRandomGenerator random(kSeed);
    for (auto _ : state) {
        cards->SetAbsolutePosition(random.bounded(kCustomers));
        cards->Edit();
        cards->setValue(QStringLiteral("Borc"), cards->value(QStringLiteral("Borc")).toDouble() + 1);
        cards->Update();
    }
}
BENCHMARK(BM_KeyedCardUpdate_Recordset)->Unit(benchmark::kMicrosecond)->Setup(warmDataSet);

void BM_KeyedCardUpdate_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Cari.mdb"));
    bench::exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt *read = nullptr;
    sqlite3_stmt *write = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM \"CariKartlar\" WHERE rowid = ?", -1, &read, nullptr);
    sqlite3_prepare_v2(db, "UPDATE \"CariKartlar\" SET \"Borc\" = ? WHERE rowid = ?", -1, &write, nullptr);
    int borcColumn = 0;
    while (borcColumn < sqlite3_column_count(read) && qstrcmp(sqlite3_column_name(read, borcColumn), "Borc") != 0)
        ++borcColumn;
    QRandomGenerator random(kSeed);
    for (auto _ : state) {
        const sqlite3_int64 rowid = 1 + random.bounded(kCustomers);
        sqlite3_bind_int64(read, 1, rowid);
        double borc = 0;
        if (sqlite3_step(read) == SQLITE_ROW)
            borc = sqlite3_column_double(read, borcColumn);
        sqlite3_reset(read);
        sqlite3_bind_double(write, 1, borc + 1);
        sqlite3_bind_int64(write, 2, rowid);
        sqlite3_step(write);
        sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    bench::exec(db, "ROLLBACK");
    sqlite3_close(db);
}
BENCHMARK(BM_KeyedCardUpdate_RawSqlite)->Unit(benchmark::kMicrosecond)->Setup(warmDataSet);

// --- the journal of one customer, newest first ---

void BM_CustomerJournal_DataControl(benchmark::State &state)
{
    db::DataControl control;
    control.setDatabaseName(file("Tablet.mdb"));
    QRandomGenerator random(kSeed);
    for (auto _ : state) {
        control.setRecordSource(QStringLiteral("Select * From Datam Where CariKod='%1' Order By Tarih Desc")
                                    .arg(customerCode(random.bounded(kCustomers))));
        control.Refresh();
        benchmark::DoNotOptimize(control.Recordset()->value(QStringLiteral("Tutar")));
    }
}
BENCHMARK(BM_CustomerJournal_DataControl)->Unit(benchmark::kMillisecond)->Repetitions(3)->Setup(warmDataSet);

void BM_CustomerJournal_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    QRandomGenerator random(kSeed);
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        // The rows themselves, as a list of them shows them.
        sqlite3_prepare_v2(db, "SELECT * FROM \"Datam\" WHERE \"CariKod\" = ? COLLATE JET ORDER BY \"Tarih\" DESC", -1,
                           &st, nullptr);
        bench::bindText(st, 1, customerCode(random.bounded(kCustomers)));
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            sum += sqlite3_column_double(st, 6);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_CustomerJournal_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(3)->Setup(warmDataSet);

// --- the first look at a customer after a start: the files out of the page cache (target under 50 ms) ---
// Each run starts as the program's start finds the journal: a new connection holding the whole journal's list
// open, the file then dropped from the page cache; timed is the customer's journal, or the list of the customer's
// lines of one day (summed, as the journal list sums its day) opened beside it.

QString dayOf(int customer)
{
    // The data set's first line of customer i is line i, dated on that line's day.
    return QStringLiteral("%1/%2/2026")
        .arg(1 + customer % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + customer % 28, 2, 10, QLatin1Char('0'));
}

QByteArray isoDayOf(int customer)
{
    return QStringLiteral("2026-%1-%2")
        .arg(1 + customer % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + customer % 28, 2, 10, QLatin1Char('0'))
        .toUtf8();
}

void dropDataSet()
{
    bench::dropFromPageCache(dataSetFiles());
}

// The journal's list as the start-up opens it, on a connection of its own.
std::unique_ptr<db::DataControl> startedJournal()
{
    requireNoOpenConnection();
    auto journal = std::make_unique<db::DataControl>();
    journal->setDatabaseName(file("Tablet.mdb"));
    journal->setRecordSource(QStringLiteral("Datam"));
    journal->Refresh();
    return journal;
}

// A raw connection that has read the journal's schema and first rows, as the start-up's has.
sqlite3 *startedRaw()
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM \"Datam\" NOT INDEXED ORDER BY rowid LIMIT 513", -1, &st, nullptr);
    rowidsOf(st);
    return db;
}

template <typename Start, typename Run, typename Stop>
void timeCold(benchmark::State &state, Start start, Run run, Stop stop)
{
    QRandomGenerator random(19);
    for (auto _ : state) {
        state.PauseTiming();
        auto started = start();
        dropDataSet();
        const int customer = int(random.bounded(kCustomers));
        state.ResumeTiming();
        run(started, customer);
        state.PauseTiming();
        stop(started);
        state.ResumeTiming();
    }
}

void BM_CustomerJournalCold_DataControl(benchmark::State &state)
{
    timeCold(
        state, startedJournal,
        [](std::unique_ptr<db::DataControl> &journal, int customer) {
            journal->setRecordSource(QStringLiteral("Select * From Datam Where CariKod='%1' Order By Tarih Desc")
                                         .arg(customerCode(customer)));
            journal->Refresh();
            benchmark::DoNotOptimize(journal->Recordset()->value(QStringLiteral("Tutar")));
        },
        [](std::unique_ptr<db::DataControl> &journal) { journal.reset(); });
}
BENCHMARK(BM_CustomerJournalCold_DataControl)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_CustomerJournalCold_RawSqlite(benchmark::State &state)
{
    timeCold(
        state, startedRaw,
        [](sqlite3 *db, int customer) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, "SELECT * FROM \"Datam\" WHERE \"CariKod\" = ? COLLATE JET ORDER BY \"Tarih\" DESC",
                               -1, &st, nullptr);
            bench::bindText(st, 1, customerCode(customer));
            double sum = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                sum += sqlite3_column_double(st, 6);
            sqlite3_finalize(st);
            benchmark::DoNotOptimize(sum);
        },
        [](sqlite3 *db) { sqlite3_close(db); });
}
BENCHMARK(BM_CustomerJournalCold_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_DayListCold_DataControl(benchmark::State &state)
{
    timeCold(
        state, startedJournal,
        [](std::unique_ptr<db::DataControl> &journal, int customer) {
            db::DataControl day;
            day.setDatabaseName(file("Tablet.mdb"));
            day.setRecordSource(QStringLiteral("Select * From Datam Where CariKod=? And Tarih>=#%1 00:00:00# And "
                                               "Tarih<=#%1 23:59:59# Order By Tarih Asc")
                                    .arg(dayOf(customer)),
                                {customerCode(customer)});
            day.Refresh();
            const std::shared_ptr<db::Recordset> rows = day.Recordset();
            double sum = 0;
            for (; !rows->Eof(); rows->MoveNext())
                sum += rows->value(QStringLiteral("Tutar")).toDouble();
            if (sum <= 0)
                throw std::runtime_error("the day list found no line");
            benchmark::DoNotOptimize(sum);
            (void)journal;
        },
        [](std::unique_ptr<db::DataControl> &journal) { journal.reset(); });
}
BENCHMARK(BM_DayListCold_DataControl)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_DayListCold_RawSqlite(benchmark::State &state)
{
    timeCold(
        state, startedRaw,
        [](sqlite3 *db, int customer) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db,
                               "SELECT * FROM \"Datam\" WHERE \"CariKod\" = ?1 COLLATE JET AND \"Tarih\" >= ?2 || "
                               "' 00:00:00' AND \"Tarih\" <= ?2 || ' 23:59:59' ORDER BY \"Tarih\" ASC",
                               -1, &st, nullptr);
            bench::bindText(st, 1, customerCode(customer));
            const QByteArray day = isoDayOf(customer);
            sqlite3_bind_text(st, 2, day.constData(), int(day.size()), SQLITE_TRANSIENT);
            double sum = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                sum += sqlite3_column_double(st, 6);
            sqlite3_finalize(st);
            if (sum <= 0)
                throw std::runtime_error("the raw day list found no line");
            benchmark::DoNotOptimize(sum);
        },
        [](sqlite3 *db) { sqlite3_close(db); });
}
BENCHMARK(BM_DayListCold_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// --- a day's sales for one state, and one product's quantity of a day (the turnover print runs one per product) ---

QString dayCriterion(int day)
{
    return QStringLiteral("Tarih Between #03/%1/2026 00:00:00# And #03/%1/2026 23:59:59#")
        .arg(1 + day % 28, 2, 10, QLatin1Char('0'));
}

QByteArray dayText(int day)
{
    return QStringLiteral("2026-03-%1").arg(1 + day % 28, 2, 10, QLatin1Char('0')).toUtf8();
}

double sumOf(db::Database &journal, const QString &select)
{
    auto rows = journal.OpenRecordset(select);
    return rows->value(0).toDouble();
}

double rawSum(sqlite3_stmt *st)
{
    const double sum = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_reset(st);
    return sum;
}

void BM_DaySalesSum_Recordset(benchmark::State &state)
{
    db::Database journal(file("Tablet.mdb"));
    int day = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sumOf(journal, QStringLiteral("Select Sum(Tutar) As Toplam From Datam Where Durum='Satış' And ")
                               + dayCriterion(day++)));
}
BENCHMARK(BM_DaySalesSum_Recordset)->Unit(benchmark::kMillisecond)->Repetitions(3)->Setup(warmDataSet);

void BM_DaySalesSum_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT sum(\"Tutar\") FROM \"Datam\" WHERE \"Durum\" = 'Satış' COLLATE JET AND \"Tarih\" BETWEEN "
        "?1 || ' 00:00:00' AND ?1 || ' 23:59:59'",
        -1, &st, nullptr);
    int day = 0;
    for (auto _ : state) {
        const QByteArray text = dayText(day++);
        sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(rawSum(st));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_DaySalesSum_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(3)->Setup(warmDataSet);

void BM_ProductDaySum_Recordset(benchmark::State &state)
{
    db::Database journal(file("Tablet.mdb"));
    QRandomGenerator random(kSeed);
    int day = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sumOf(journal, QStringLiteral("Select Sum(Miktar) As Toplam From Datam Where "
                                                               "StokKod='%1' And ")
                                                        .arg(productCode(random.bounded(kProducts)))
                                                    + dayCriterion(day++)));
}
BENCHMARK(BM_ProductDaySum_Recordset)->Unit(benchmark::kMillisecond)->Repetitions(3)->Setup(warmDataSet);

void BM_ProductDaySum_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT sum(\"Miktar\") FROM \"Datam\" WHERE \"StokKod\" = ?2 COLLATE JET AND \"Tarih\" BETWEEN "
                       "?1 || ' 00:00:00' AND ?1 || ' 23:59:59'",
                       -1, &st, nullptr);
    QRandomGenerator random(kSeed);
    int day = 0;
    for (auto _ : state) {
        const QByteArray text = dayText(day++);
        sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        bench::bindText(st, 2, productCode(random.bounded(kProducts)));
        benchmark::DoNotOptimize(rawSum(st));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_ProductDaySum_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(3)->Setup(warmDataSet);

// --- sales summed by day over the whole journal ---

void BM_SumByDay_Recordset(benchmark::State &state)
{
    db::Database journal(file("Tablet.mdb"));
    for (auto _ : state) {
        auto days = journal.OpenRecordset(QStringLiteral(
            "Select Year(Tarih) As Yil, Month(Tarih) As Ay, Day(Tarih) As Gun, Sum(Tutar) As Toplam From Datam "
            "Group By Year(Tarih), Month(Tarih), Day(Tarih)"));
        benchmark::DoNotOptimize(days->RecordCount());
    }
}
BENCHMARK(BM_SumByDay_Recordset)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->Setup(warmDataSet);

void BM_SumByDay_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT substr(\"Tarih\", 1, 10), sum(\"Tutar\") FROM \"Datam\" "
                           "GROUP BY substr(\"Tarih\", 1, 10)",
                           -1, &st, nullptr);
        int days = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++days;
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(days);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_SumByDay_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->Setup(warmDataSet);

// --- the journal in date order, as its grid opens: again on an unchanged file, and after another's commit ---

const QString kJournalByDate = QStringLiteral("Select * From Datam Order By Tarih");

// The date order is the date index's: the first rows of it, and the count.
void openJournalByDateRaw(sqlite3 *db)
{
    openListRaw(db, "SELECT rowid FROM \"Datam\" ORDER BY \"Tarih\" LIMIT 513");
}

void BM_OpenJournalByDateCached_DataControl(benchmark::State &state)
{
    const auto control = journalControl(kJournalByDate);
    for (auto _ : state)
        openJournal(*control);
}
BENCHMARK(BM_OpenJournalByDateCached_DataControl)->Unit(benchmark::kMillisecond)->Repetitions(3)->Setup(warmDataSet);

void BM_OpenJournalByDateCached_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    for (auto _ : state)
        openJournalByDateRaw(db);
    sqlite3_close(db);
}
BENCHMARK(BM_OpenJournalByDateCached_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(3)->Setup(warmDataSet);

void BM_OpenJournalByDateAfterCommit_DataControl(benchmark::State &state)
{
    const auto control = journalControl(kJournalByDate);
    timeAfterCommits(state, [&control] { openJournal(*control); });
}
BENCHMARK(BM_OpenJournalByDateAfterCommit_DataControl)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->Setup(warmDataSet);

void BM_OpenJournalByDateAfterCommit_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    timeAfterCommits(state, [db] { openJournalByDateRaw(db); });
    sqlite3_close(db);
}
BENCHMARK(BM_OpenJournalByDateAfterCommit_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(3)->Setup(warmDataSet);

// --- walking the whole journal: a MoveNext loop reading one field, and a grid painting every row ---

void BM_MoveNextLoop_Recordset(benchmark::State &state)
{
    db::Database journal(file("Tablet.mdb"));
    for (auto _ : state) {
        auto rows = journal.OpenRecordset(QStringLiteral("Datam"));
        double sum = 0;
        while (!rows->Eof()) {
            sum += rows->value(QStringLiteral("Tutar")).toDouble();
            rows->MoveNext();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MoveNextLoop_Recordset)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->Setup(warmDataSet);

void BM_MoveNextLoop_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    for (auto _ : state) {
        // The walk goes through the table in its own order, as a recordset of the table does: left to itself the
        // engine would scan an index that happens to hold the field, a third of the table's pages in another order.
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT \"Tutar\" FROM \"Datam\" NOT INDEXED", -1, &st, nullptr);
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            sum += sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_MoveNextLoop_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->Setup(warmDataSet);

constexpr int kGridColumns = 9; // the journal grid's columns

void BM_GridPass_DataControl(benchmark::State &state)
{
    db::DataControl control;
    control.setDatabaseName(file("Tablet.mdb"));
    control.setRecordSource(QStringLiteral("Datam"));
    control.Refresh();
    db::DataControlModel model(&control);
    for (auto _ : state) {
        qsizetype characters = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < kGridColumns; ++column)
                characters += model.data(model.index(row, column)).toString().size();
        benchmark::DoNotOptimize(characters);
    }
}
BENCHMARK(BM_GridPass_DataControl)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->Setup(warmDataSet);

void BM_GridPass_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Tablet.mdb"));
    for (auto _ : state) {
        // What a grid shows of a row is text: each of its columns read and turned into a string.
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM \"Datam\"", -1, &st, nullptr);
        qsizetype characters = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int column = 0; column < kGridColumns; ++column)
                characters += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column))).size();
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(characters);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_GridPass_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->Setup(warmDataSet);

// --- posting one sale line: the cards found and updated, three movement rows written, one transaction ---

void BM_PostSaleLine_Recordset(benchmark::State &state)
{
    db::Database cari(file("Cari.mdb"));
    db::Database stok(file("Stok.mdb"));
    db::Database tablet(file("Tablet.mdb"));
    auto customers = cari.OpenRecordset(QStringLiteral("CariKartlar"));
    auto products = stok.OpenRecordset(QStringLiteral("StokKartlar"));
    QRandomGenerator random(kSeed);
    for (auto _ : state) {
        const QString customer = customerCode(random.bounded(kCustomers));
        const QString product = productCode(random.bounded(kProducts));
        db::Transaction posting(cari, db::Transaction::Mode::Immediate);
        customers->FindFirst(QStringLiteral("CariKod='%1'").arg(customer));
        products->FindFirst(QStringLiteral("StokKod='%1'").arg(product));
        const double price = products->value(QStringLiteral("Fiyat")).toDouble();
        tablet.Execute(QStringLiteral("Insert Into Datam (DigerId, StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, "
                                      "Durum) Values (?, ?, Now(), ?, ?, 1, ?, 'Satış')"),
                       {QString::fromLatin1(kBenchPosting), product, customer, price, price});
        cari.Execute(
            QStringLiteral("Insert Into CariHareket (CariHarKod, Tarih, DigerId, Borc) Values (?, Now(), ?, ?)"),
            {customer, QString::fromLatin1(kBenchPosting), price});
        stok.Execute(QStringLiteral("Insert Into StokHareket (StokHarKod, Tarih, DigerId, Miktar, Tutar) "
                                    "Values (?, Now(), ?, 1, ?)"),
                     {product, QString::fromLatin1(kBenchPosting), price});
        customers->Edit();
        customers->setValue(QStringLiteral("Borc"), customers->value(QStringLiteral("Borc")).toDouble() + price);
        customers->Update();
        products->Edit();
        products->setValue(QStringLiteral("CikanMik"), products->value(QStringLiteral("CikanMik")).toDouble() + 1);
        products->Update();
        posting.commit();
    }
    removeBenchPostings();
}
BENCHMARK(BM_PostSaleLine_Recordset)->Unit(benchmark::kMillisecond)->Repetitions(3)->Setup(warmDataSet);

void BM_PostSaleLine_RawSqlite(benchmark::State &state)
{
    sqlite3 *db = openRaw(file("Cari.mdb"));
    bench::attachRaw(db, file("Stok.mdb"), "stok");
    bench::attachRaw(db, file("Tablet.mdb"), "tablet");
    auto statements = std::make_unique<bench::RawStatements>(db);
    auto prepare = [&statements](const char *sql) { return statements->prepare(sql); };
    sqlite3_stmt *findCustomer = prepare("SELECT rowid, * FROM main.\"CariKartlar\" WHERE \"CariKod\" = ? COLLATE JET");
    sqlite3_stmt *findProduct = prepare("SELECT rowid, * FROM stok.\"StokKartlar\" WHERE \"StokKod\" = ? COLLATE JET");
    sqlite3_stmt *journal = prepare("INSERT INTO tablet.\"Datam\" (\"DigerId\", \"StokKod\", \"Tarih\", \"CariKod\", "
                                    "\"Fiyat\", \"Miktar\", \"Tutar\", \"Durum\") VALUES ('BENCH', ?1, "
                                    "datetime('now'), ?2, 10, 1, 10, 'Satış')");
    sqlite3_stmt *account = prepare("INSERT INTO main.\"CariHareket\" (\"CariHarKod\", \"Tarih\", \"DigerId\", "
                                    "\"Borc\") VALUES (?1, datetime('now'), 'BENCH', 10)");
    sqlite3_stmt *stock = prepare("INSERT INTO stok.\"StokHareket\" (\"StokHarKod\", \"Tarih\", \"DigerId\", "
                                  "\"Miktar\", \"Tutar\") VALUES (?1, datetime('now'), 'BENCH', 1, 10)");
    sqlite3_stmt *card = prepare("UPDATE main.\"CariKartlar\" SET \"Borc\" = \"Borc\" + 10 WHERE rowid = ?");
    sqlite3_stmt *product = prepare("UPDATE stok.\"StokKartlar\" SET \"CikanMik\" = \"CikanMik\" + 1 WHERE rowid = ?");
    auto run = [](sqlite3_stmt *st) {
        sqlite3_step(st);
        const sqlite3_int64 rowid = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        return rowid;
    };
    QRandomGenerator random(kSeed);
    for (auto _ : state) {
        const QString customer = customerCode(random.bounded(kCustomers));
        const QString productCodeText = productCode(random.bounded(kProducts));
        bench::exec(db, "BEGIN IMMEDIATE");
        bench::bindText(findCustomer, 1, customer);
        bench::bindText(findProduct, 1, productCodeText);
        const sqlite3_int64 customerRow = run(findCustomer);
        const sqlite3_int64 productRow = run(findProduct);
        bench::bindText(journal, 1, productCodeText);
        bench::bindText(journal, 2, customer);
        run(journal);
        bench::bindText(account, 1, customer);
        run(account);
        bench::bindText(stock, 1, productCodeText);
        run(stock);
        sqlite3_bind_int64(card, 1, customerRow);
        run(card);
        sqlite3_bind_int64(product, 1, productRow);
        run(product);
        bench::exec(db, "COMMIT");
    }
    statements.reset();
    sqlite3_close(db);
    removeBenchPostings();
}
BENCHMARK(BM_PostSaleLine_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(3)->Setup(warmDataSet);

} // namespace

int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    file("Cari.mdb");
    return bench::runWithFigures(argc, argv);
}
