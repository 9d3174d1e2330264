#pragma once

#include "transfer/walk/TransferProgress.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <memory>

namespace db {
class Connection;
}

namespace transfer {

// How a transfer waits for a file that another tablet (or the central program) holds locked: instead of the
// engine's few seconds, up to kLimitMs of the program's clock, polling every kPollMs and telling the window the time
// waited at each poll (so the progress bar shows the wait and the window answers). Real time counts as well, so a
// clock that tests hold still cannot make the wait endless. Past the limit the statement fails as busy
// (DatabaseError Busy), which the window reports as files in use by another tablet.
class BusyWait
{
public:
    static constexpr int kLimitMs = 60000;
    static constexpr int kPollMs = 25;

    // Waits on the connection from now on; when this goes, the connection (if still open) waits as the engine
    // does by default.
    BusyWait(const std::shared_ptr<db::Connection> &connection, TransferProgress progress);
    ~BusyWait();
    BusyWait(const BusyWait &) = delete;
    BusyWait &operator=(const BusyWait &) = delete;

private:
    static int onBusy(void *self, int count);
    int waitOnce(int count);

    std::weak_ptr<db::Connection> m_connection;
    TransferProgress m_progress;
    QDateTime m_fromClock;
    QElapsedTimer m_real;
};

} // namespace transfer
