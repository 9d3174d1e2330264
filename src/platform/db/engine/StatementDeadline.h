#pragma once

#include "platform/db/files/EngineHooks.h"

#include <QByteArray>

#include <array>
#include <atomic>

struct sqlite3;

namespace db {

// No statement on a connection runs without end. A data file may come from anywhere, and a trigger or view in it
// can make a plain insert or select run for ever (a recursive query, a join of a table with itself many times),
// holding the file's lock meanwhile, so that every other tablet and the central program wait. The engine's progress
// handler stops a statement that has run longer than the limit: it fails as interrupted (DatabaseError Interrupted),
// and a write inside a transaction rolls the whole transaction back, which releases the lock.
// The time counts while the engine runs the statement, all its steps together (what the engine runs inside them, a
// schema it loads or a trigger, included): a walk over a select that yields its rows one at a time, with work of
// the caller between them, counts the engine's time of each step and never the caller's. The layer marks each step
// of its statements, and each preparation, as a Step; its first step counts from the engine's first look at the
// clock in it, so that the wait for another program's lock at its start is BusyWait's to bound, not this. A
// statement run by the engine's own calls alone (outside any Step) counts from its start or from the row it last
// handed over. The limit is far above what any statement of the programs takes on a million rows; tests shorten it.
// In force on a connection for as long as this lives (a progress rule and a trace rule, see EngineHooks).
class StatementDeadline
{
public:
    static constexpr int kDefaultLimitMs = 120000;
    static int limit() { return s_limitMs.load(std::memory_order_relaxed); }
    // For the tests: while one lives, the limit of every connection is this one, from its next check on; its end
    // puts back the limit before it.
    class LimitForTests
    {
    public:
        explicit LimitForTests(int milliseconds);
        ~LimitForTests();
        LimitForTests(const LimitForTests &) = delete;
        LimitForTests &operator=(const LimitForTests &) = delete;

    private:
        int m_before;
    };

    explicit StatementDeadline(sqlite3 *db);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline &) = delete;
    StatementDeadline &operator=(const StatementDeadline &) = delete;

    // One step of a statement (or its preparation) while it lives: `spent` the engine's time in the statement's
    // earlier steps, which it adds this step's to when it ends; `first` for the first step of a run.
    // A step inside another (each step of a Burst) only counts itself in.
    class Step
    {
    public:
        Step(StatementDeadline *deadline, qint64 &spent, bool first) : m_deadline(deadline), m_spent(spent)
        {
            if (m_deadline && m_deadline->m_steps++ == 0)
                m_deadline->begin(spent, first);
        }
        ~Step()
        {
            if (m_deadline && --m_deadline->m_steps == 0)
                m_deadline->end(m_spent);
        }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        StatementDeadline *m_deadline;
        qint64 &m_spent;
    };

    // While one lives the engine hands its rows over without a word: rows handed over inside a Step are the
    // caller's to take and restart nothing, so a burst of steps, which holds a Step throughout, needs no word of
    // each. The statements begun inside it are still heard.
    class QuietRows
    {
    public:
        explicit QuietRows(StatementDeadline *deadline);
        ~QuietRows();
        QuietRows(const QuietRows &) = delete;
        QuietRows &operator=(const QuietRows &) = delete;

    private:
        StatementDeadline *m_deadline;
    };

    // The trigger that had begun last in the statement the limit stopped last ("" when none had): what the statement
    // ran of the file's when it was stopped.
    const QByteArray &lastTrigger() const { return m_stoppedInTrigger; }

private:
    static int onProgress(void *self);
    static int onTrace(unsigned type, void *self, void *statement, void *detail);

    void begin(qint64 spent, bool first);
    void end(qint64 &spent);

    static std::atomic<int> s_limitMs;
    bool m_restart = true; // a statement began or handed a row over: the next look at the clock starts the count
    qint64 m_since = 0;
    qint64 m_banked = 0; // the statement's time in its earlier steps
    int m_steps = 0;     // Steps open (more than one only where a step's work steps another statement)
    int m_quiet = 0;     // QuietRows open
    // The name of the trigger begun last in the statement (cut at the buffer's length): copied, since the statement
    // that holds it may be gone by the time another is stopped.
    std::array<char, 128> m_trigger{};
    QByteArray m_stoppedInTrigger;
    EngineHooks::Registration m_progress;
    EngineHooks::Registration m_trace;
};

} // namespace db
