#include "platform/db/engine/CommitFileLock.h"

#include "platform/io/GuardedOpen.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

// Past the engine's lock bytes (from 1 GiB on, 512 bytes); no page of a commit file ever lies there.
constexpr off_t kLockByte = 0x40000000 + 4096;

} // namespace

CommitFileLock::CommitFileLock(const QString &commitFile)
{
    const QByteArray path = QFile::encodeName(commitFile);
    // Never blocking on a FIFO put under the name, never through a link; only a regular file is locked. Read-only
    // where it cannot be written (it can then never be held alone).
    io::GuardedOpen opened = io::openGuarded(path.constData(), O_RDWR);
    if (opened.outcome == io::GuardedOpen::Outcome::OpenFailed)
        opened = io::openGuarded(path.constData(), O_RDONLY);
    else
        m_writable = opened.opened();
    m_fd = opened.fd;
}

CommitFileLock::~CommitFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CommitFileLock::lock(short type, bool wait)
{
    if (m_fd < 0)
        return false;
    struct flock range
    {
    };
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kLockByte;
    range.l_len = 1;
    for (;;) {
        if (::fcntl(m_fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool CommitFileLock::holdsAlone()
{
    return m_writable && lock(F_WRLCK, false);
}

void CommitFileLock::share()
{
    lock(F_RDLCK, true);
}

} // namespace db
