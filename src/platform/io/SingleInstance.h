#pragma once

#include <QString>

namespace io {

// Keeps a second copy of a program from running: a lock on "<runtime folder>/<name>.lock", one per executable name,
// held for the life of the object. The runtime folder is $XDG_RUNTIME_DIR, else Qt's runtime location, else
// /tmp/velmaris-<uid>. The lock is an flock() on the open file, so the system drops it when the process ends in
// any way; a crashed copy never leaves a lock that blocks the next start.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this object holds the lock (already or now); false when another holder has it or the lock file
    // cannot be made.
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }
    QString lockFile() const { return m_path; }

    static QString runtimeFolder();

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace io
