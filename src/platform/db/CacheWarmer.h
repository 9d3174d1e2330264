#pragma once

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

struct sqlite3;

namespace db {

// Reads a file's pages that a start is about to read, on a read-only connection and a thread of its own, so that
// they come from the system's cache when the window's own reads reach them and the waits for the disk overlap the
// rest of the start. It only reads: the result of the select is dropped, and a failure (a missing or locked file)
// is ignored, as the reads it stands in for report their own. Destroying it stops the reads and waits for the
// thread.
class CacheWarmer {
public:
    CacheWarmer(const QString &file, const QString &select);
    ~CacheWarmer();
    CacheWarmer(const CacheWarmer &) = delete;
    CacheWarmer &operator=(const CacheWarmer &) = delete;

private:
    void run(const QByteArray &file, const QByteArray &select);

    std::mutex m_mutex;
    sqlite3 *m_db = nullptr; // while the thread reads; guarded by m_mutex
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace db
