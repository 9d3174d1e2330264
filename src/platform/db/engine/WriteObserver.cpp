#include "platform/db/engine/WriteObserver.h"

#include "platform/db/engine/Connection.h"

namespace db {

namespace {

std::function<void(Connection &, const QString &)> &observer()
{
    static std::function<void(Connection &, const QString &)> current;
    return current;
}

} // namespace

void setWriteObserver(std::function<void()> newObserver)
{
    if (!newObserver) {
        observer() = {};
        return;
    }
    observer() = [counted = std::move(newObserver)](Connection &, const QString &) { counted(); };
}

void setFileWriteObserver(std::function<void(Connection &connection, const QString &file)> newObserver)
{
    observer() = std::move(newObserver);
}

void noteRowWritten(Connection &connection, const char *alias)
{
    if (const auto &current = observer())
        current(connection, connection.fileOf(QString::fromUtf8(alias)));
}

} // namespace db
