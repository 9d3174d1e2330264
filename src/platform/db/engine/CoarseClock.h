#pragma once

#include <QtGlobal>

#include <time.h>

namespace db {

// Milliseconds on the coarse monotonic clock: read without a call into the kernel and without reading the hardware,
// for checks made so often (every read of a recordset, every thousand steps of a statement) that a precise clock
// would show in their cost. Its resolution, a few milliseconds, is far below the intervals it measures.
inline qint64 coarseMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace db
