#include "transfer/walk/BusyWait.h"

#include "platform/db/engine/Connection.h"
#include "platform/io/Clock.h"

#include <QThread>

#include <algorithm>
#include <exception>

namespace transfer {

namespace {
// What the engine's own wait was before: left behind when the transfer lets go of the connection.
constexpr int kEngineBusyTimeoutMs = 5000;
} // namespace

BusyWait::BusyWait(const std::shared_ptr<db::Connection> &connection, TransferProgress progress)
    : m_connection(connection), m_progress(std::move(progress))
{
    connection->setBusyHandler(&BusyWait::onBusy, this);
}

BusyWait::~BusyWait()
{
    const auto connection = m_connection.lock();
    if (connection && connection->isOpen())
        connection->setBusyTimeout(kEngineBusyTimeoutMs);
}

int BusyWait::onBusy(void *self, int count)
{
    return static_cast<BusyWait *>(self)->waitOnce(count);
}

int BusyWait::waitOnce(int count)
{
    if (count == 0) {
        m_fromClock = io::Clock::now();
        m_real.start();
    }
    const qint64 waited = std::max(m_fromClock.msecsTo(io::Clock::now()), m_real.elapsed());
    if (waited >= kLimitMs)
        return 0;
    try {
        m_progress.busyWaited(int(waited));
    } catch (const std::exception &) {
        // The window's display of the wait is no reason to stop waiting.
    }
    QThread::msleep(kPollMs);
    return 1;
}

} // namespace transfer
