#pragma once

#include "platform/db/engine/TableTally.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

struct sqlite3;

namespace db {

// Counts a table's rows on a read-only connection and a thread of its own, while the caller does other work: a
// start that lists a long table last has its count (which reads the whole of the table's smallest index) made
// meanwhile, and the pages off the disk by the time its own reads reach them. The tally carries the file's change
// counter, so the connection it is offered to (Connection::offerTally) takes it only while the file is unchanged.
// A failure (a missing or locked file) only leaves no tally: the list counts for itself, as it would anyway.
// Destroying it stops the count and waits for the thread.
class TallyAhead
{
public:
    TallyAhead(const QString &file, const QString &table);
    ~TallyAhead();
    TallyAhead(const TallyAhead &) = delete;
    TallyAhead &operator=(const TallyAhead &) = delete;

    // Waits for the count; nullopt when it could not be made.
    std::optional<TableTally> result();

private:
    void run(const QByteArray &file, const QByteArray &table);

    std::mutex m_mutex;
    sqlite3 *m_db = nullptr; // while the thread reads; guarded by m_mutex
    std::atomic<bool> m_stop{false};
    std::optional<TableTally> m_tally; // written by the thread, read after it is joined
    std::thread m_thread;
};

} // namespace db
