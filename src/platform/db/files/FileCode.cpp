#include "platform/db/files/FileCode.h"

#include <sqlite3.h>

#include <mutex>
#include <utility>

namespace db {

namespace {

constexpr char kCutLogTrigger[] = "vr_cut_log_";
constexpr char kCutLog[] = "vr_cut_log";

thread_local FileCodeRefusal t_lastRefusal;

std::mutex g_testMutex;
QByteArrayList &allowedForTests()
{
    static QByteArrayList names;
    return names;
}

bool allowedForTest(const char *object)
{
    const std::lock_guard lock(g_testMutex);
    return allowedForTests().contains(QByteArray(object));
}

// What a cut-log trigger does: reads the table and the log, adds a row to the log and trims it.
bool cutLogMay(int action, const char *first)
{
    switch (action) {
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION: // which functions a file's trigger may call is the engine's rule (trusted_schema off)
        return true;
    case SQLITE_INSERT:
    case SQLITE_DELETE:
        return first && sqlite3_stricmp(first, kCutLog) == 0;
    default:
        return false;
    }
}

bool isCutLogTrigger(const char *name)
{
    return sqlite3_strnicmp(name, kCutLogTrigger, int(sizeof(kCutLogTrigger) - 1)) == 0;
}

int authorize(void *, int action, const char *first, const char *, const char *schema, const char *object)
{
    // A statement of the program's own: nothing of a file's runs in it.
    if (!object)
        return SQLITE_OK;
    if (isCutLogTrigger(object) ? cutLogMay(action, first) : allowedForTest(object))
        return SQLITE_OK;
    t_lastRefusal = {QByteArray(schema ? schema : ""), QByteArray(object)};
    return SQLITE_DENY;
}

} // namespace

bool programsMayRun(const QByteArray &triggerOrView)
{
    return isCutLogTrigger(triggerOrView.constData()) || allowedForTest(triggerOrView.constData());
}

void refuseFileCode(sqlite3 *db)
{
    sqlite3_set_authorizer(db, &authorize, nullptr);
}

FileCodeRefusal takeRefusal()
{
    return std::exchange(t_lastRefusal, {});
}

TriggersAllowedForTests::TriggersAllowedForTests(const QByteArrayList &names)
{
    const std::lock_guard lock(g_testMutex);
    m_before = allowedForTests();
    allowedForTests() += names;
}

TriggersAllowedForTests::~TriggersAllowedForTests()
{
    const std::lock_guard lock(g_testMutex);
    allowedForTests() = m_before;
}

} // namespace db
