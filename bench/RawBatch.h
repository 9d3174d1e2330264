#pragma once

// The transaction rule of a raw SQLite baseline. In one-transaction mode the whole run is one BEGIN IMMEDIATE ...
// COMMIT and the row calls do nothing. In batched mode the run follows the transfers' own batch rule: a batch is one
// BEGIN IMMEDIATE write transaction over every attached file, opened by the first row that finds none open; each
// row runs under its own savepoint; the batch is committed after maxRows rows or maxMs milliseconds, whichever comes
// first, and by finish(). The batched figure shows what the batch commits alone cost beside the one transaction.

#include "BenchDataSet.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace bench {

class RawBatch
{
public:
    enum class Mode { OneTransaction, Batched };

    RawBatch(sqlite3 *db, Mode mode, int maxRows = 300, int maxMs = 100)
        : m_db(db), m_batched(mode == Mode::Batched), m_maxRows(maxRows), m_maxMs(maxMs)
    {
        if (!m_batched) {
            exec(m_db, "BEGIN IMMEDIATE");
            return;
        }
        // Savepoint journals stay in memory, as on the transfers' connection.
        exec(m_db, "PRAGMA temp_store=MEMORY");
        m_begin = prepare("BEGIN IMMEDIATE");
        m_commit = prepare("COMMIT");
        m_savepoint = prepare("SAVEPOINT row");
        m_release = prepare("RELEASE row");
    }
    ~RawBatch() { finalize(); }
    RawBatch(const RawBatch &) = delete;
    RawBatch &operator=(const RawBatch &) = delete;

    // Before a row's writes: opens a batch when none is open, then the row's savepoint.
    void row()
    {
        if (!m_batched)
            return;
        if (!m_open) {
            run(m_begin);
            m_open = true;
            m_inBatch = 0;
            m_since = std::chrono::steady_clock::now();
        }
        run(m_savepoint);
    }

    // After a row's writes (or its skip): releases its savepoint, and commits the batch when it is full or old.
    void rowDone()
    {
        if (!m_batched)
            return;
        run(m_release);
        ++m_inBatch;
        if (m_inBatch >= m_maxRows || std::chrono::steady_clock::now() - m_since >= std::chrono::milliseconds(m_maxMs))
            commitBatch();
    }

    // Commits what is open and finalizes the batch's statements, so that the connection can be closed.
    void finish()
    {
        if (!m_batched)
            exec(m_db, "COMMIT");
        else if (m_open)
            commitBatch();
        finalize();
    }

private:
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in: " + sql);
        return st;
    }

    void run(sqlite3_stmt *st)
    {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_db)) + " in: " + sqlite3_sql(st));
    }

    void commitBatch()
    {
        run(m_commit);
        m_open = false;
    }

    void finalize()
    {
        for (sqlite3_stmt **st : {&m_begin, &m_commit, &m_savepoint, &m_release}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
    }

    sqlite3 *m_db;
    bool m_batched;
    int m_maxRows;
    int m_maxMs;
    sqlite3_stmt *m_begin = nullptr;
    sqlite3_stmt *m_commit = nullptr;
    sqlite3_stmt *m_savepoint = nullptr;
    sqlite3_stmt *m_release = nullptr;
    bool m_open = false;
    int m_inBatch = 0;
    std::chrono::steady_clock::time_point m_since;
};

} // namespace bench
