#pragma once

#include <sys/stat.h>

namespace io {

// The one open of a file that another machine may have put under its name (a file of the share or of a data
// folder, the engine's files): without blocking (a FIFO under the name would hold the program for ever), without
// following a link at its last name (a link fails with ELOOP), close-on-exec, with the caller's flags besides; and
// kept only when the descriptor held, not the name, is of a type the caller takes (a regular file unless it says
// otherwise), so that nothing can be swapped in between the look and the open.
// O_NONBLOCK stays set on the descriptor; a regular file's reads and writes never wait on it. With O_PATH nothing is
// opened for reading or writing, and a link is held itself: a look at what lies under the name.
struct GuardedOpen
{
    enum class Outcome {
        Opened,     // fd is open, and the caller's to close
        OpenFailed, // the open failed: error is its errno (ENOENT: nothing under the name, ELOOP: a link)
        StatFailed, // the descriptor could not be looked at (error is fstat's errno); it is closed again
        Refused,    // a file of a type the caller does not take; it is closed again
    };
    Outcome outcome = Outcome::OpenFailed;
    int fd = -1;
    int error = 0;
    struct stat status = {}; // the file's, once it could be looked at

    bool opened() const { return outcome == Outcome::Opened; }
};

// Which files a guarded open keeps, judged on the descriptor's status (and the path it was opened by).
using TakesFile = bool (*)(const char *path, const struct stat &status);
bool regularFileOnly(const char *path, const struct stat &status);
// The open call: ::open unless a caller opens through another (the engine's own, see EngineFileOpens).
using OpenCall = int (*)(const char *path, int flags, int mode);

GuardedOpen openGuarded(const char *path, int flags, TakesFile takes = &regularFileOnly, OpenCall open = nullptr,
                        int mode = 0);

} // namespace io
