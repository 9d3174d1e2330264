/*
 * Keeps one callback for the whole process, which setWriteObserver replaces and noteRowWritten
 * calls unless it is empty.
 */
#include "WriteObserver.h"

namespace db {

namespace {

std::function<void()> &observer()
{
    static std::function<void()> current;
    return current;
}

} // namespace

void setWriteObserver(std::function<void()> newObserver)
{
    observer() = std::move(newObserver);
}

void noteRowWritten()
{
    if (const auto &current = observer())
        current();
}

} // namespace db
