#pragma once

// Files taken out of the operating system's page cache, as after a reboot or a long pause: their next reads come
// from the disk. A cold figure drops its files before each timed run.
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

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

} // namespace bench
