// Start-up of the sales program's main window on a large data set (100,000 customers, 100,000 products,
// 1,000,000 journal lines): constructing the window, its load and showing it, which is what the user waits for
// before the first activation's deliberate one-second pause. The data set is the one db_bench builds and caches;
// it is built here the same way when the cache is missing.
#include "platform/io/WinPath.h"
#include "shell/Form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

constexpr int kCustomers = 100000;
constexpr int kProducts = 100000;
constexpr int kJournalLines = 1000000;

const QStringList kDataFiles = {"Cari.mdb", "Stok.mdb", "Index.mdb", "Tablet.mdb",
                                "SeriNo.mdb", "Fatura.mdb", "Temp.mdb", "DataStok.mdb"};
const QStringList kLargeFiles = {"Cari.mdb", "Stok.mdb", "Tablet.mdb"};

QString templateFile(const QString &name)
{
    return QStringLiteral(VR_BIN_DIR "/") + name;
}

QString cacheFolder()
{
    const QString env = qEnvironmentVariable("VELMARIS_BENCH_DATA");
    return env.isEmpty() ? QDir::temp().filePath(QStringLiteral("velmaris-bench-data")) : env;
}

void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string message = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(message + " in: " + sql);
    }
}

template <typename Bind>
void insertRows(const QString &file, const char *sql, int count, Bind bind)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.toStdString());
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

void bindText(sqlite3_stmt *st, int col, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, col, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString nameFor(const char *kind, int i)
{
    static const QStringList words = {"Çay", "Şeker", "Ürün", "Işık", "İpek", "Gözlük",
                                      "Kağıt", "Sabun", "Deterjan", "Makarna", "Pirinç", "Zeytin"};
    return QStringLiteral("%1 %2 %3 %4").arg(QString::fromLatin1(kind), words.at(i % words.size()),
                                           words.at((i / 7) % words.size())).arg(i);
}

// The same rows db_bench writes, so that either program may build the shared cache.
void buildCache(const QString &folder)
{
    QDir().mkpath(folder);
    for (const QString &name : kLargeFiles) {
        const QString target = QDir(folder).filePath(name);
        QFile::remove(target);
        if (!QFile::copy(templateFile(name), target))
            throw std::runtime_error("missing template " + name.toStdString());
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    insertRows(QDir(folder).filePath("Cari.mdb"), "INSERT INTO \"CariKartlar\" (\"CariKod\", \"Unvan\") VALUES (?, ?)",
               kCustomers, [](sqlite3_stmt *st, int i) {
                   bindText(st, 1, QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')));
                   bindText(st, 2, nameFor("Müşteri", i));
               });
    insertRows(QDir(folder).filePath("Stok.mdb"),
               "INSERT INTO \"StokKartlar\" (\"StokKod\", \"StokAdi\", \"Fiyat\") VALUES (?, ?, ?)", kProducts,
               [](sqlite3_stmt *st, int i) {
                   bindText(st, 1, QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0')));
                   bindText(st, 2, nameFor("Ürün", i));
                   sqlite3_bind_double(st, 3, 1.0 + (i % 1000) / 10.0);
               });
    insertRows(QDir(folder).filePath("Tablet.mdb"),
               "INSERT INTO \"Datam\" (\"DigerId\", \"StokKod\", \"Tarih\", \"CariKod\", \"Fiyat\", \"Miktar\", "
               "\"Tutar\", \"Durum\") VALUES (?, ?, ?, ?, ?, ?, ?, 'Satış')",
               kJournalLines, [](sqlite3_stmt *st, int i) {
                   bindText(st, 1, QStringLiteral("1%1").arg(i, 10, 10, QLatin1Char('0')));
                   bindText(st, 2, QStringLiteral("S%1").arg(i % kProducts, 7, 10, QLatin1Char('0')));
                   bindText(st, 3, QStringLiteral("2026-%1-%2 10:00:00")
                                       .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                       .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
                   bindText(st, 4, QStringLiteral("C%1").arg(i % kCustomers, 7, 10, QLatin1Char('0')));
                   sqlite3_bind_double(st, 5, 10.0);
                   sqlite3_bind_double(st, 6, 1 + i % 5);
                   sqlite3_bind_double(st, 7, 10.0 * (1 + i % 5));
               });
    QFile marker(QDir(folder).filePath("complete"));
    marker.open(QIODevice::WriteOnly);
}

// A home of its own: the program folder with every template, and the data folder with the large files from the
// cache and the rest from the templates, so that the start-up finds all eight files in place.
class BenchHome
{
public:
    BenchHome()
    {
        const QString cache = cacheFolder();
        if (!QFile::exists(QDir(cache).filePath("complete"))) {
            std::fprintf(stderr, "building the data set in %s ...\n", qPrintable(cache));
            buildCache(cache);
        }
        const QString program = m_dir.filePath("prog");
        const QString data = m_dir.filePath("TabletData");
        QDir().mkpath(program);
        QDir().mkpath(data);
        QDir().mkpath(m_dir.filePath("runtime"));
        QFile::setPermissions(m_dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString &name : kDataFiles + QStringList{"DataTemp.Mdb"})
            copy(templateFile(name), QDir(program).filePath(name));
        for (const QString &name : kDataFiles)
            copy(kLargeFiles.contains(name) ? QDir(cache).filePath(name) : templateFile(name),
                 QDir(data).filePath(name));

        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("share").toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_dir.filePath("runtime").toUtf8());
        qputenv("VELMARIS_UNC_ROOT", m_dir.filePath("unc").toUtf8());
        io::setProgramFolder(program);
        io::setExeName(QStringLiteral("VelmarisRerizu1"));
    }

private:
    static void copy(const QString &from, const QString &to)
    {
        if (!QFile::copy(from, to))
            throw std::runtime_error("cannot copy " + from.toStdString());
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir m_dir;
};

void BM_StartupToShownWindow(benchmark::State &state)
{
    static BenchHome home;
    for (auto _ : state) {
        shell::Form1 window;
        if (window.Form_Load() != shell::Form1::LoadResult::Loaded) {
            state.SkipWithError("the start-up failed");
            break;
        }
        window.show();
        QApplication::processEvents();
        state.PauseTiming(); // closing the window is not part of the start-up
        window.Form_Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
