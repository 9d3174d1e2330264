#pragma once

#include <QVariant>

#include <functional>

namespace transfer {

// What a transfer routine tells the window while it walks its rows: the bar's range, the position, and a moment
// for the window to process its events. Any of them may be left empty.
struct TransferProgress
{
    std::function<void(int minimum, int maximum)> range;
    std::function<void(int value)> value;
    std::function<void()> yield;
    // A central file is held by another tablet and the transfer waits for it (see BusyWait): the time waited so far.
    // The window shows it and processes its events.
    std::function<void(int waitedMs)> busy;

    void setRange(int minimum, int maximum) const
    {
        if (range)
            range(minimum, maximum);
    }
    void setValue(int v) const
    {
        if (value)
            value(v);
    }
    void doEvents() const
    {
        if (yield)
            yield();
    }
    void busyWaited(int ms) const
    {
        if (busy)
            busy(ms);
    }
};

} // namespace transfer
