#pragma once

// Files taken out of the operating system's page cache, as after a reboot or a long pause: their next reads come
// from the disk. A cold figure drops its files before each timed run; a warm one loads them first.
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

inline void dropFromPageCache(const QString &path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path.toStdString());
    // Pages not yet written are kept by the cache whatever it is told: written first, they go too.
    ::fdatasync(fd);
    const int rc = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    if (rc != 0)
        throw std::runtime_error("cannot drop " + path.toStdString() + " from the page cache");
}

inline void dropFromPageCache(const QStringList &paths)
{
    for (const QString &path : paths)
        dropFromPageCache(path);
}

// The files read through once, so that their pages are in the cache: a warm figure starts so whatever ran before
// it (a cold figure, another program, the system short of memory), and measures itself rather than the disk.
inline void loadIntoPageCache(const QStringList &paths)
{
    std::vector<char> buffer(1 << 20);
    for (const QString &path : paths) {
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
        if (fd < 0)
            throw std::runtime_error("cannot open " + path.toStdString());
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        ssize_t got = 0;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
        }
        ::close(fd);
        if (got < 0)
            throw std::runtime_error("cannot read " + path.toStdString());
    }
}

} // namespace bench
