#include "platform/db/engine/StatementDeadline.h"

#include "platform/db/engine/CoarseClock.h"
#include "platform/db/files/EngineHooks.h"

#include <sqlite3.h>

#include <cstring>

namespace db {

namespace {

// The engine looks at the clock once per this many of its steps: about every ten to fifty microseconds of a
// running statement, which keeps the look's cost out of sight.
constexpr int kStepsPerLook = 1000;

// What the engine tells: each statement it begins, and each row it hands over.
constexpr unsigned kHeard = SQLITE_TRACE_STMT | SQLITE_TRACE_ROW;

// The text the engine traces when a trigger's program begins inside a statement.
constexpr char kTriggerTrace[] = "-- TRIGGER ";

} // namespace

std::atomic<int> StatementDeadline::s_limitMs{kDefaultLimitMs};

StatementDeadline::LimitForTests::LimitForTests(int milliseconds)
    : m_before(s_limitMs.exchange(milliseconds, std::memory_order_relaxed))
{
}

StatementDeadline::LimitForTests::~LimitForTests()
{
    s_limitMs.store(m_before, std::memory_order_relaxed);
}

StatementDeadline::StatementDeadline(sqlite3 *db)
    : m_progress(EngineHooks::of(db).progress(kStepsPerLook, &StatementDeadline::onProgress, this)),
      m_trace(EngineHooks::of(db).trace(kHeard, &StatementDeadline::onTrace, this))
{
}

StatementDeadline::~StatementDeadline() = default;

void StatementDeadline::begin(qint64 spent, bool first)
{
    m_banked = first ? 0 : spent;
    m_restart = first;
    if (!first)
        m_since = coarseMilliseconds();
}

void StatementDeadline::end(qint64 &spent)
{
    spent = m_banked + (m_restart ? 0 : coarseMilliseconds() - m_since);
    m_banked = 0;
    m_restart = true;
}

StatementDeadline::QuietRows::QuietRows(StatementDeadline *deadline) : m_deadline(deadline)
{
    if (m_deadline && m_deadline->m_quiet++ == 0)
        m_deadline->m_trace.setTraceMask(kHeard & ~SQLITE_TRACE_ROW);
}

StatementDeadline::QuietRows::~QuietRows()
{
    if (m_deadline && --m_deadline->m_quiet == 0)
        m_deadline->m_trace.setTraceMask(kHeard);
}

int StatementDeadline::onProgress(void *self)
{
    auto &deadline = *static_cast<StatementDeadline *>(self);
    const qint64 now = coarseMilliseconds();
    if (deadline.m_restart) {
        deadline.m_restart = false;
        deadline.m_since = now;
        return 0;
    }
    if (deadline.m_banked + now - deadline.m_since < limit())
        return 0;
    deadline.m_stoppedInTrigger = QByteArray(deadline.m_trigger.data());
    return 1;
}

int StatementDeadline::onTrace(unsigned type, void *self, void * /*statement*/, void *detail)
{
    auto &deadline = *static_cast<StatementDeadline *>(self);
    if (type == SQLITE_TRACE_ROW) {
        // Within a Step, a row handed over is the caller's to take: the step ends when the engine returns.
        if (deadline.m_steps == 0)
            deadline.m_restart = true;
        return 0;
    }
    // A trigger's program, or a statement run inside another, is part of the statement that runs it; its text
    // comes as a comment.
    const char *text = static_cast<const char *>(detail);
    if (text[0] == '-' && text[1] == '-') {
        if (std::strncmp(text, kTriggerTrace, sizeof kTriggerTrace - 1) == 0) {
            std::strncpy(deadline.m_trigger.data(), text + sizeof kTriggerTrace - 1, deadline.m_trigger.size() - 1);
            deadline.m_trigger.back() = '\0';
        }
        return 0;
    }
    if (deadline.m_steps == 0)
        deadline.m_restart = true;
    deadline.m_trigger.front() = '\0';
    return 0;
}

} // namespace db
