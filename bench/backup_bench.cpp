// The exit backup on the large benchmark data set (BenchDataSet.h): the program's backup of the data folder beside
// the same work done directly, SQLite's backup API into temporary copies and libzip over those copies.
#include "BenchHome.h"
#include "FigureReporter.h"

#include "platform/io/LocalTimeZone.h"
#include "shell/DataBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zip.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// Made in main() once the application object exists and reset before that object goes; the raw
// baseline dereferences it unchecked, so it must be set before the benchmarks run.
std::unique_ptr<bench::BenchHome> home;

const QDateTime kMoment(QDate(2024, 8, 24), QTime(14, 35));

void BM_ExitBackup_Project(benchmark::State &state)
{
    for (auto _ : state)
        shell::DataBackup(QStringLiteral("C:"), QStringLiteral("C:\\TabletData\\")).run(kMoment);
}
// One iteration per repetition: each of the three samples times a single whole backup.
BENCHMARK(BM_ExitBackup_Project)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void rawCopy(const QString &from, const QString &to)
{
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    sqlite3_open_v2(from.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(to.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    // A page count of -1 copies the whole database in one step, so any result but SQLITE_DONE, a
    // busy file included, counts as failure.
    const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    // Finished before the connections close, since SQLite won't close one with an unfinished
    // backup; a null backup is a no-op here.
    sqlite3_backup_finish(backup);
    sqlite3_close(target);
    sqlite3_close(source);
    if (!copied)
        throw std::runtime_error("cannot copy " + from.toStdString());
}

void BM_ExitBackup_RawSqlite(benchmark::State &state)
{
    const QDir data(home->dataFolder());
    const QString archive = QDir::home().filePath(QStringLiteral("raw.zip"));
    for (auto _ : state) {
        QTemporaryDir copies;
        int error = 0;
        // ZIP_TRUNCATE drops the previous iteration's entries; without it, adding the same names
        // again with flags 0 would fail.
        zip_t *zip = zip_open(archive.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const QString &name : data.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
            const QString copy = copies.filePath(name);
            rawCopy(data.filePath(name), copy);
            // Only the path is registered here (from offset 0, -1 for up to the end); libzip reads
            // the copy in zip_close(), so the temporary folder must outlive that call.
            zip_file_add(zip, name.toUtf8().constData(), zip_source_file(zip, copy.toUtf8().constData(), 0, -1), 0);
        }
        // Reading, compressing and writing happen here, within the timed loop, as does the removal
        // of the copies when the iteration ends.
        if (zip_close(zip) != 0)
            throw std::runtime_error("cannot write the archive");
    }
}
BENCHMARK(BM_ExitBackup_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    home = std::make_unique<bench::BenchHome>();
    const int status = bench::runWithFigures(argc, argv);
    home.reset();
    return status;
}
