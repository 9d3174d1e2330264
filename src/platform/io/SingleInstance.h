#pragma once

#include <QString>

#include <stdexcept>

namespace io {

// A lock that could not be taken for a reason other than another running copy: the runtime folder is not the
// user's own, the lock file is a link or cannot be opened. The message names the folder or file.
class LockError : public std::runtime_error
{
public:
    explicit LockError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Keeps a second copy of a program from running: a lock on "<runtime folder>/<name>.lock", one per executable name,
// held for the life of the object. The lock is an flock() on the open file, so the system drops it when the process
// ends in any way; a crashed copy never leaves a lock that blocks the next start.
//
// The runtime folder is $XDG_RUNTIME_DIR when that is a folder of the user's that no one else may write, else
// "<temporary folder>/velmaris-<uid>", created 0700; a folder of that name that is a link, belongs to someone
// else or is writable by others is refused, as whoever controls it could plant links there. The lock file itself is
// opened without following a link.
class SingleInstance
{
public:
    // Throws LockError when no usable runtime folder can be had.
    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this object holds the lock (already or now); false when another copy holds it. Throws LockError
    // when the lock file cannot be opened or locked for any other reason.
    bool tryLock();
    bool isLocked() const { return m_fd >= 0; }
    QString lockFile() const { return m_path; }

    static QString runtimeFolder();

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace io
