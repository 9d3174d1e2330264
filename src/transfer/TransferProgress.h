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

    void setRange(int minimum, int maximum) const { if (range) range(minimum, maximum); }
    void setValue(int v) const { if (value) value(v); }
    void doEvents() const { if (yield) yield(); }
};

// A number field as the uploads read amounts: an empty (Null) value counts as 0.
double amountOf(const QVariant &value);

} // namespace transfer
