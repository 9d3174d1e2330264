/*
 * Holds one observer slot for the process, which a WriteObserverForTests fills while it lives and
 * noteRowWritten() calls. Each one keeps the observer it displaced, so nested ones must end in the
 * reverse order of their making.
 */
#include "platform/db/engine/WriteObserver.h"

#include "platform/db/engine/Connection.h"

#include <utility>

namespace db {

namespace {

std::function<void(Connection &, const QString &)> &observer()
{
    static std::function<void(Connection &, const QString &)> current;
    return current;
}

} // namespace

WriteObserverForTests::WriteObserverForTests(std::function<void()> counted)
    : WriteObserverForTests([counted = std::move(counted)](Connection &, const QString &) { counted(); })
{
}

WriteObserverForTests::WriteObserverForTests(std::function<void(Connection &connection, const QString &file)> told)
    : m_before(std::exchange(observer(), std::move(told)))
{
}

WriteObserverForTests::~WriteObserverForTests()
{
    observer() = std::move(m_before);
}

void noteRowWritten(Connection &connection, const char *alias)
{
    // The file's path is looked up only when an observer is set.
    if (const auto &current = observer())
        current(connection, connection.fileOf(QString::fromUtf8(alias)));
}

} // namespace db
