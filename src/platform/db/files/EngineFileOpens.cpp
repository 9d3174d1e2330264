#include "platform/db/files/EngineFileOpens.h"

#include "platform/io/GuardedOpen.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace db {

namespace {

io::OpenCall g_realOpen = nullptr;

// The last few files each thread's engine opened, newest last.
struct Opened
{
    std::string path;
    FileIdentity identity;
};
constexpr std::size_t kRemembered = 8;
thread_local std::array<Opened, kRemembered> t_opened;
thread_local std::size_t t_next = 0;

bool usable(const char *path, const struct stat &status)
{
    if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return true;
    // The engine's own source of random bytes (the names of super-journals are drawn from it).
    return S_ISCHR(status.st_mode) && std::strcmp(path, "/dev/urandom") == 0;
}

int guardedOpen(const char *path, int flags, int mode)
{
    const io::GuardedOpen opened = io::openGuarded(path, flags, &usable, g_realOpen, mode);
    if (!opened.opened()) {
        errno = opened.outcome == io::GuardedOpen::Outcome::OpenFailed ? opened.error : ENXIO;
        return -1;
    }
    const int fd = opened.fd;
    const struct stat &status = opened.status;
    // Reads and writes of a regular file never wait on the flag; it is dropped all the same, as the engine asked
    // for none.
    if ((flags & O_NONBLOCK) == 0) {
        const int now = ::fcntl(fd, F_GETFL);
        if (now >= 0)
            ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK);
    }
    t_opened[t_next % kRemembered] = {path, {status.st_dev, status.st_ino}};
    ++t_next;
    return fd;
}

} // namespace

void guardEngineFileOpens()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs *posix = sqlite3_vfs_find("unix");
        if (!posix || posix->iVersion < 3 || !posix->xGetSystemCall || !posix->xSetSystemCall)
            return;
        g_realOpen = reinterpret_cast<io::OpenCall>(posix->xGetSystemCall(posix, "open"));
        if (g_realOpen)
            posix->xSetSystemCall(posix, "open", reinterpret_cast<sqlite3_syscall_ptr>(&guardedOpen));
    });
}

FileIdentity lastEngineOpen(const QByteArray &path)
{
    for (std::size_t back = 1; back <= kRemembered && back <= t_next; ++back) {
        const Opened &opened = t_opened[(t_next - back) % kRemembered];
        if (opened.path == path.toStdString())
            return opened.identity;
    }
    return {};
}

} // namespace db
