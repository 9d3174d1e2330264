#pragma once

// Helpers of the benchmarks that work on a copy of the large data set's journal: extra lines for one customer and
// day, raw connections with the other files attached, and reading every column of a raw query's rows as the
// project's recordsets read them.
#include "BenchDataSet.h"
#include "BenchHome.h"
#include "BenchWindow.h"
#include "FigureReporter.h"

#include <QDate>
#include <QDir>
#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <initializer_list>
#include <string>

namespace bench {

// The home of a benchmark program that works on one copy of the data set, made on first use.
inline BenchHome &sharedHome()
{
    static BenchHome instance;
    return instance;
}

// A data file of that copy.
inline QString dataFile(const char *name)
{
    return QDir(sharedHome().dataFolder()).filePath(QString::fromLatin1(name));
}

// The main of a window benchmark: runs the chosen benchmarks, prints the figures, closes the window.
inline int runWindowFigures(int argc, char **argv)
{
    const WindowBenchApp app(argc, argv);
    const int status = runFigures();
    closeWindow();
    return status;
}

// A raw connection on one file of `folder` with the others attached as "x" and their lower-case base name
// ("xcari" for Cari.mdb), synced as the program syncs.
inline sqlite3 *openAttached(const QString &folder, const char *main, std::initializer_list<const char *> others)
{
    sqlite3 *db = openRaw(QDir(folder).filePath(QString::fromLatin1(main)));
    for (const char *name : others) {
        const std::string alias = "x"
                                  + QString::fromLatin1(name).section(QLatin1Char('.'), 0, 0).toLower().toStdString();
        attachRaw(db, QDir(folder).filePath(QString::fromLatin1(name)), alias.c_str());
    }
    return db;
}

// Steps through every row reading every column, as a recordset that loads its rows does; resets the statement.
inline int drainAll(sqlite3_stmt *st)
{
    int rows = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    }
    sqlite3_reset(st);
    return rows;
}

// `count` sale lines of customer `cariKod` on `day`, spread over the day, of the products firstProduct onwards;
// their journal identifiers start with "9" and `tag` so that they never meet the data set's or a posting's.
inline void addDayLines(const QString &tabletFile, const QString &cariKod, const QDate &day, int count,
                        int firstProduct, const QString &tag)
{
    insertRows(tabletFile,
               "INSERT INTO \"Datam\" (\"DigerId\", \"StokKod\", \"Tarih\", \"CariKod\", \"Fiyat\", \"Miktar\", "
               "\"Tutar\", \"CariAd\", \"StokAd\", \"Birim\", \"Durum\", \"yeni\") "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'AD', 'Satış', 1)",
               count, [&](sqlite3_stmt *st, int i) {
                   bindText(st, 1, QStringLiteral("9%1%2").arg(tag).arg(i, 6, 10, QLatin1Char('0')));
                   bindText(st, 2, productCode(firstProduct + i));
                   bindText(st, 3,
                            QStringLiteral("%1 %2:%3:00")
                                .arg(day.toString(QStringLiteral("yyyy-MM-dd")))
                                .arg(8 + i % 12, 2, 10, QLatin1Char('0'))
                                .arg(i % 60, 2, 10, QLatin1Char('0')));
                   bindText(st, 4, cariKod);
                   sqlite3_bind_double(st, 5, 12.5);
                   sqlite3_bind_double(st, 6, 1 + i % 3);
                   sqlite3_bind_double(st, 7, 12.5 * (1 + i % 3));
                   bindText(st, 8, customerName(cariKod.mid(1).toInt()));
                   bindText(st, 9, nameFor("Ürün", firstProduct + i));
               });
}

} // namespace bench
