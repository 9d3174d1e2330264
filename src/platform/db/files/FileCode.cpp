#include "platform/db/files/FileCode.h"

#include "platform/db/files/CutLog.h"
#include "platform/db/files/EngineHooks.h"

#include <sqlite3.h>

#include <mutex>
#include <utility>

namespace db {

namespace {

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

int authorize(void *, int action, const char *first, const char *, const char *schema, const char *object)
{
    // A statement of the program's own: nothing of a file's runs in it.
    if (!object)
        return SQLITE_OK;
    if (cutlog::isTriggerName(object) ? cutlog::triggerMay(action, first) : allowedForTest(object))
        return SQLITE_OK;
    t_lastRefusal = {QByteArray(schema ? schema : ""), QByteArray(object)};
    return SQLITE_DENY;
}

} // namespace

bool programsMayRun(const QByteArray &triggerOrView)
{
    return cutlog::isTriggerName(triggerOrView.constData()) || allowedForTest(triggerOrView.constData());
}

void refuseFileCode(sqlite3 *db)
{
    EngineHooks::of(db).keepAuthorizer(&authorize, nullptr);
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
