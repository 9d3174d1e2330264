#pragma once

#include "transfer/walk/TransferProgress.h"

#include <QElapsedTimer>

namespace transfer {

// Shows a walk's position on the window's bar, and lets the window's events through when asked, at most once per
// interval instead of after every row: painting the bar and processing events after each of a hundred thousand rows
// costs more than many of the rows themselves, while a bar moved and a window answering a few dozen times a second
// looks and feels the same. The first position is shown at once and the last always (finish()), so the bar ends
// where the walk ended; a walk of no rows shows nothing.
class ProgressPacer
{
public:
    static constexpr int kIntervalMs = 40;

    ProgressPacer(const TransferProgress &progress, bool yields, int intervalMs = kIntervalMs);

    // After each row: the walk has reached `position`.
    void reached(int position);
    // After the last row: shows the position reached and lets the events through once more.
    void finish();

private:
    void show();

    const TransferProgress &m_progress;
    bool m_yields;
    int m_intervalMs;
    int m_position = 0;
    int m_shown = 0;
    QElapsedTimer m_since;
};

} // namespace transfer
