#pragma once

#include <QString>

#include <sqlite3.h>

#include <set>

// The numbers of the test postings a file holds (table Posting, column n), read with a plain engine connection as
// another program would; none when the file cannot be read.
inline std::set<qlonglong> postingNumbers(const QString &file)
{
    std::set<qlonglong> found;
    sqlite3 *raw = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &raw) == SQLITE_OK) {
        sqlite3_busy_timeout(raw, 5000);
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(raw, "SELECT n FROM Posting", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                found.insert(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(raw);
    return found;
}
