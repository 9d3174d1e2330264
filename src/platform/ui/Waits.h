#pragma once

#include <functional>

namespace ui {

// Waits that keep the program responsive, as the programs' DoEvents loops did: a nested event loop runs, and the
// condition is polled every few milliseconds until it holds or the deadline passes. Deadlines are measured on the
// monotonic clock, not io::Clock, so a test that freezes "now" cannot make a wait endless.
//
// Returns whether the condition held. A condition that already holds returns at once without running events.
bool waitUntil(const std::function<bool()> &condition, int deadlineMs);

// Yields for the given time (scaled like every deadline), running events meanwhile.
void pause(int ms);

// Multiplies every deadline of waitUntil and pause; tests set it below 1 to run long waits quickly.
void setWaitScale(double scale);
double waitScale();

// Runs the pending events once, as DoEvents did.
void doEvents();

// While one lives, doEvents runs timers and paints but leaves taps and keys queued: a tap handled in the middle of
// a posting's transaction would write into it, and be rolled back with it should the posting fail.
class UserInputHold
{
public:
    UserInputHold();
    ~UserInputHold();
    UserInputHold(const UserInputHold &) = delete;
    UserInputHold &operator=(const UserInputHold &) = delete;
};
bool userInputHeld();

} // namespace ui
