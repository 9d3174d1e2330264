#pragma once

// The transaction rule of a raw SQLite baseline. In one-transaction mode the whole run (or phase: the batch's life) is
// one BEGIN IMMEDIATE ... COMMIT and the row calls do nothing else. In batched mode the run follows the transfers' own
// batch rule: a batch is one BEGIN IMMEDIATE write transaction over every attached file, opened by the first row that
// finds none open; each row runs under its own savepoint; the batch is committed after maxRows rows or maxMs
// milliseconds, whichever comes first (the transfers' own bounds), and by finish(). The batched figure shows what the
// batch commits alone cost beside the one transaction. Given several connections (per-file mode: each central file on
// a connection of its own, as the transfers commit them), a batch is one BEGIN IMMEDIATE per connection, begun and
// committed in the order given, and each row runs under a savepoint on every one of them.
// Every batch has a number of its own, and the followers (the records a routine keeps of the rows it hands from one
// file to another, see RawHandoff.h) are told when a batch begins, when it is about to commit and when every side has
// committed, as the routines' batches tell theirs.

#include "BenchDataSet.h"

#include "transfer/walk/RowBatch.h"

#include <QRandomGenerator>
#include <QString>

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// What a batch tells the records that follow it: a batch begins, under its number; it is about to commit (a record
// of the tablet's goes into its open transaction); every side committed.
class RawBatchFollower
{
public:
    virtual ~RawBatchFollower() = default;
    virtual void begin(const std::string &batch) = 0;
    virtual void seal() = 0;
    virtual void committed() = 0;
};

class RawBatch
{
public:
    enum class Mode { OneTransaction, Batched, PerFile };

    RawBatch(sqlite3 *db, Mode mode, std::vector<RawBatchFollower *> followers = {},
             int maxRows = transfer::RowBatch::kMaxRows, int maxMs = transfer::RowBatch::kMaxMs)
        : RawBatch(std::vector<sqlite3 *>{db}, mode, std::move(followers), maxRows, maxMs)
    {
    }
    // The connections in the order their transactions begin and commit; one only in one-transaction mode.
    RawBatch(const std::vector<sqlite3 *> &dbs, Mode mode, std::vector<RawBatchFollower *> followers = {},
             int maxRows = transfer::RowBatch::kMaxRows, int maxMs = transfer::RowBatch::kMaxMs)
        : m_batched(mode != Mode::OneTransaction), m_maxRows(maxRows), m_maxMs(maxMs), m_followers(std::move(followers))
    {
        if (!m_batched) {
            if (dbs.size() != 1)
                throw std::logic_error("one transaction runs on one connection");
            m_sides.push_back({dbs.front()});
            exec(dbs.front(), "BEGIN IMMEDIATE");
            m_open = true;
            tellBegin();
            return;
        }
        for (sqlite3 *db : dbs) {
            // Savepoint journals stay in memory, as on the transfers' connections.
            exec(db, "PRAGMA temp_store=MEMORY");
            Side side{db};
            side.begin = prepare(db, "BEGIN IMMEDIATE");
            side.commit = prepare(db, "COMMIT");
            side.savepoint = prepare(db, "SAVEPOINT row");
            side.release = prepare(db, "RELEASE row");
            m_sides.push_back(side);
        }
    }
    ~RawBatch() { finalize(); }
    RawBatch(const RawBatch &) = delete;
    RawBatch &operator=(const RawBatch &) = delete;

    // Before a row's writes: opens a batch when none is open, then the row's savepoints.
    void row()
    {
        if (!m_batched)
            return;
        if (!m_open) {
            for (const Side &side : m_sides)
                run(side.db, side.begin);
            m_open = true;
            m_inBatch = 0;
            m_since = std::chrono::steady_clock::now();
            tellBegin();
        }
        for (const Side &side : m_sides)
            run(side.db, side.savepoint);
    }

    // After a row's writes (or its skip): releases its savepoints, and commits the batch when it is full or old.
    void rowDone()
    {
        if (!m_batched)
            return;
        for (const Side &side : m_sides)
            run(side.db, side.release);
        ++m_inBatch;
        if (m_inBatch >= m_maxRows || std::chrono::steady_clock::now() - m_since >= std::chrono::milliseconds(m_maxMs))
            commitBatch();
    }

    // Commits what is open and finalizes the batch's statements, so that the connections can be closed.
    void finish()
    {
        if (m_open)
            commitBatch();
        finalize();
    }

private:
    struct Side
    {
        sqlite3 *db;
        sqlite3_stmt *begin = nullptr;
        sqlite3_stmt *commit = nullptr;
        sqlite3_stmt *savepoint = nullptr;
        sqlite3_stmt *release = nullptr;
    };

    static sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
        return st;
    }

    static void run(sqlite3 *db, sqlite3_stmt *st)
    {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sqlite3_sql(st));
    }

    // A number no batch had before, as the routines draw theirs.
    void tellBegin()
    {
        const std::string batch = QString::number(QRandomGenerator::system()->generate64(), 16)
                                      .rightJustified(16, QLatin1Char('0'))
                                      .toStdString();
        for (RawBatchFollower *follower : m_followers)
            follower->begin(batch);
    }

    void commitBatch()
    {
        for (RawBatchFollower *follower : m_followers)
            follower->seal();
        if (!m_batched)
            exec(m_sides.front().db, "COMMIT");
        else
            for (const Side &side : m_sides)
                run(side.db, side.commit);
        m_open = false;
        for (RawBatchFollower *follower : m_followers)
            follower->committed();
    }

    void finalize()
    {
        for (Side &side : m_sides)
            for (sqlite3_stmt **st : {&side.begin, &side.commit, &side.savepoint, &side.release}) {
                sqlite3_finalize(*st);
                *st = nullptr;
            }
    }

    bool m_batched;
    int m_maxRows;
    int m_maxMs;
    std::vector<RawBatchFollower *> m_followers;
    std::vector<Side> m_sides;
    bool m_open = false;
    int m_inBatch = 0;
    std::chrono::steady_clock::time_point m_since;
};

} // namespace bench
