#pragma once

#include <QString>

namespace db {

// A lock that every connection holds, shared, on its folder's commit file for as long as it is open, so that a
// connection can tell whether it is the only one on the folder in any program (of this machine, or of any machine
// that shares the folder where the file system passes locks on). The lock lies on a byte of the file far beyond
// the range the engine locks, and belongs to this object's own open of the file (an open-file-description lock):
// the engine's locks and closes of the same file neither take it away nor are disturbed by it.
class CommitFileLock
{
public:
    explicit CommitFileLock(const QString &commitFile);
    ~CommitFileLock();
    CommitFileLock(const CommitFileLock &) = delete;
    CommitFileLock &operator=(const CommitFileLock &) = delete;

    // Takes the lock alone, without waiting: true when no other connection holds it. False as well when the
    // file system has no locks or the file may only be read: then no one can be sure to be alone.
    bool holdsAlone();
    // Holds the lock shared from now on (a lock held alone becomes shared at once); waits while another holds it
    // alone, which lasts only while that one tidies the folder.
    void share();

private:
    bool lock(short type, bool wait);

    int m_fd = -1;
    bool m_writable = false;
};

} // namespace db
