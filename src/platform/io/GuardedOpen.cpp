/*
 * Opens a path with the guarding flags added, looks at the descriptor with fstat and lets the
 * caller's check decide; on any result but Opened, `fd` stays -1 and nothing is left open.
 */
#include "platform/io/GuardedOpen.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace io {

namespace {

// ::open is variadic, so it needs this wrapper to fit OpenCall.
int posixOpen(const char *path, int flags, int mode)
{
    return ::open(path, flags, mode);
}

} // namespace

bool regularFileOnly(const char *, const struct stat &status)
{
    return S_ISREG(status.st_mode);
}

GuardedOpen openGuarded(const char *path, int flags, TakesFile takes, OpenCall open, int mode)
{
    GuardedOpen result;
    const int fd = (open ? open : &posixOpen)(path, flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    if (::fstat(fd, &result.status) != 0) {
        // Taken before close() below, which may change errno.
        result.error = errno;
        result.outcome = GuardedOpen::Outcome::StatFailed;
    } else if (!takes(path, result.status)) {
        result.outcome = GuardedOpen::Outcome::Refused;
    } else {
        result.outcome = GuardedOpen::Outcome::Opened;
        result.fd = fd;
        return result;
    }
    ::close(fd);
    return result;
}

} // namespace io
