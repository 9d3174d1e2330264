#pragma once

// The large data set of the benchmarks: 100,000 customers, 100,000 products and
// 1,000,000 journal lines written with raw SQLite into copies of the shipped
// templates. Built once into a cache folder ($VELMARIS_BENCH_DATA, default
// <tmp>/velmaris-bench-data) and reused by every benchmark program.

#include "platform/db/files/UntrustedFiles.h"
#include "platform/db/jet/JetFunctions.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

inline constexpr int kCustomers = 100000;
inline constexpr int kProducts = 100000;
inline constexpr int kJournalLines = 1000000;

// The files the data set fills; the other files of a data folder stay as templates.
inline const QStringList kLargeFiles = {QStringLiteral("Cari.mdb"), QStringLiteral("Stok.mdb"),
                                        QStringLiteral("Tablet.mdb")};

inline QString templateFile(const QString &name)
{
    return QStringLiteral(VR_BIN_DIR "/") + name;
}

inline void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string message = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(message + " in: " + sql);
    }
}

// The settings the programs give each file they open: a rollback journal synced in full, a page cache of 16 MiB
// per file (lists and searches walk whole tables), sorts and savepoint journals in memory. A raw baseline runs
// under the same, so that neither side gains from a cache or a sync the other lacks.
inline void applyProgramSettings(sqlite3 *db, const char *schema)
{
    const std::string s = schema;
    exec(db,
         ("PRAGMA " + s + ".journal_mode=DELETE; PRAGMA " + s + ".synchronous=FULL; PRAGMA " + s + ".cache_size=-16384")
             .c_str());
}

// An engine connection opened as the programs open theirs (one thread, no locking of each call), with the collation
// and functions the files' indexes need and the programs' settings; the raw baselines compare with COLLATE JET
// where the layer does, so that both use the same index.
inline sqlite3 *openRaw(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr)
        != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    db::applyUntrustedFileSettings(db);
    db::registerJetFunctions(db);
    exec(db, "PRAGMA temp_store=MEMORY");
    applyProgramSettings(db, "main");
    return db;
}

// Attaches another file to a raw baseline's connection under the alias given, with the programs' settings.
inline void attachRaw(sqlite3 *db, const QString &path, const char *alias)
{
    exec(db, ("ATTACH DATABASE '" + path.toStdString() + "' AS " + alias).c_str());
    applyProgramSettings(db, alias);
}

// The statements a raw baseline prepares on its connection, finalized together when it is done.
class RawStatements
{
public:
    explicit RawStatements(sqlite3 *db) : m_db(db) {}
    ~RawStatements()
    {
        for (sqlite3_stmt *st : m_all)
            sqlite3_finalize(st);
    }
    RawStatements(const RawStatements &) = delete;
    RawStatements &operator=(const RawStatements &) = delete;

    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in: " + sql);
        m_all.push_back(st);
        return st;
    }
    const std::vector<sqlite3_stmt *> &all() const { return m_all; }

private:
    sqlite3 *m_db;
    std::vector<sqlite3_stmt *> m_all;
};

// The statements run in one immediate transaction per iteration, prepared once; closes the connection.
template <typename State, std::size_t N>
void timeRawTransactions(State &state, sqlite3 *db, const char *const (&statements)[N])
{
    {
        bench::RawStatements prepared(db);
        for (const char *sql : statements)
            prepared.prepare(sql);
        for (auto _ : state) {
            bench::exec(db, "BEGIN IMMEDIATE");
            for (sqlite3_stmt *st : prepared.all()) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                }
                sqlite3_reset(st);
            }
            bench::exec(db, "COMMIT");
        }
    }
    sqlite3_close(db);
}

inline void bindText(sqlite3_stmt *st, int col, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, col, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Steps through every row of a prepared statement, reading its first column, and resets it for the next run.
inline void drain(sqlite3_stmt *st)
{
    while (sqlite3_step(st) == SQLITE_ROW)
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
}

// A raw baseline of one query with one text value: each timed iteration binds the next value and reads every row.
template <typename State, typename NextValue>
void timeTextQuery(State &state, const QString &file, const char *sql, NextValue nextValue)
{
    sqlite3 *db = openRaw(file);
    {
        RawStatements statements(db);
        sqlite3_stmt *st = statements.prepare(sql);
        for (auto _ : state) {
            bindText(st, 1, nextValue());
            drain(st);
        }
    }
    sqlite3_close(db);
}

// The same for a query without values.
template <typename State>
void timeQuery(State &state, const QString &file, const char *sql)
{
    sqlite3 *db = openRaw(file);
    {
        RawStatements statements(db);
        sqlite3_stmt *st = statements.prepare(sql);
        for (auto _ : state)
            drain(st);
    }
    sqlite3_close(db);
}

template <typename Bind>
void insertRows(const QString &file, const char *sql, int count, Bind bind)
{
    sqlite3 *db = openRaw(file);
    exec(db, "PRAGMA synchronous=OFF; BEGIN");
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (int i = 0; i < count; ++i) {
        bind(st, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// Product and customer names with Turkish letters, so that searches fold.
// The codes the data set gives card i: "C0000042", "S0000042".
inline QString customerCode(int i)
{
    return QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0'));
}

inline QString productCode(int i)
{
    return QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0'));
}

inline QString nameFor(const char *kind, int i)
{
    static const QStringList words = {QStringLiteral("Çay"),     QStringLiteral("Şeker"),  QStringLiteral("Ürün"),
                                      QStringLiteral("Işık"),    QStringLiteral("İpek"),   QStringLiteral("Gözlük"),
                                      QStringLiteral("Kağıt"),   QStringLiteral("Sabun"),  QStringLiteral("Deterjan"),
                                      QStringLiteral("Makarna"), QStringLiteral("Pirinç"), QStringLiteral("Zeytin")};
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::fromUtf8(kind), words.at(i % words.size()), words.at((i / 7) % words.size()))
        .arg(i);
}

// The customers' names: the first half all begin with the same word (a search typing it ranges over half the
// table), the second half with one of several trade words, as a real customer list begins with many.
inline QString customerName(int i)
{
    static const char *const firstWords[] = {"Bakkal", "Market", "Eczane", "Kırtasiye", "Fırın",
                                             "Büfe",   "Manav",  "Kasap",  "İnşaat",    "Tekstil"};
    if (i < kCustomers / 2)
        return nameFor("Müşteri", i);
    return nameFor(firstWords[i % std::size(firstWords)], i);
}

// The marker of a complete data set; its name changes with what the data set holds, so that an older one is built
// again.
inline const QString kCompleteMarker = QStringLiteral("complete-2");

inline void build(const QString &folder)
{
    QDir().mkpath(folder);
    for (const QString &name : kLargeFiles) {
        const QString target = QDir(folder).filePath(name);
        QFile::remove(target);
        if (!QFile::copy(templateFile(name), target))
            throw std::runtime_error("missing template " + name.toStdString());
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    insertRows(QDir(folder).filePath(QStringLiteral("Cari.mdb")),
               "INSERT INTO \"CariKartlar\" (\"CariKod\", \"Unvan\") VALUES (?, ?)", kCustomers,
               [](sqlite3_stmt *st, int i) {
                   bindText(st, 1, QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')));
                   bindText(st, 2, customerName(i));
               });
    insertRows(QDir(folder).filePath(QStringLiteral("Stok.mdb")),
               "INSERT INTO \"StokKartlar\" (\"StokKod\", \"StokAdi\", \"Fiyat\") VALUES (?, ?, ?)", kProducts,
               [](sqlite3_stmt *st, int i) {
                   bindText(st, 1, QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0')));
                   bindText(st, 2, nameFor("Ürün", i));
                   sqlite3_bind_double(st, 3, 1.0 + (i % 1000) / 10.0);
               });
    insertRows(QDir(folder).filePath(QStringLiteral("Tablet.mdb")),
               "INSERT INTO \"Datam\" (\"DigerId\", \"StokKod\", \"Tarih\", \"CariKod\", \"Fiyat\", \"Miktar\", "
               "\"Tutar\", \"Durum\") VALUES (?, ?, ?, ?, ?, ?, ?, 'Satış')",
               kJournalLines, [](sqlite3_stmt *st, int i) {
                   bindText(st, 1, QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0')));
                   bindText(st, 2, QStringLiteral("S%1").arg(i % kProducts, 7, 10, QLatin1Char('0')));
                   bindText(st, 3,
                            QStringLiteral("2026-%1-%2 10:00:00")
                                .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
                   bindText(st, 4, QStringLiteral("C%1").arg(i % kCustomers, 7, 10, QLatin1Char('0')));
                   sqlite3_bind_double(st, 5, 10.0);
                   sqlite3_bind_double(st, 6, 1 + i % 5);
                   sqlite3_bind_double(st, 7, 10.0 * (1 + i % 5));
               });
    QFile marker(QDir(folder).filePath(kCompleteMarker));
    if (!marker.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the data set's marker");
}

// The cache folder, built first when it is missing or incomplete.
inline QString dataSet()
{
    const QString env = qEnvironmentVariable("VELMARIS_BENCH_DATA");
    const QString folder = env.isEmpty() ? QDir::temp().filePath(QStringLiteral("velmaris-bench-data")) : env;
    if (!QFile::exists(QDir(folder).filePath(kCompleteMarker))) {
        std::fprintf(stderr, "building the data set in %s ...\n", qPrintable(folder));
        build(folder);
    }
    return folder;
}

} // namespace bench
