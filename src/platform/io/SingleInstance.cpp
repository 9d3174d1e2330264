#include "platform/io/SingleInstance.h"

#include "platform/io/SafeFileName.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

SingleInstance::SingleInstance(const QString &name)
    : m_path(runtimeFolder() + u'/' + safeFileName(name) + QStringLiteral(".lock"))
{
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the flock; the file stays, harmlessly, for the next start
}

QString SingleInstance::runtimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir(xdg).exists())
        return QDir::cleanPath(xdg);
    const QString qtRuntime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!qtRuntime.isEmpty() && QDir(qtRuntime).exists())
        return qtRuntime;
    const QString fallback = QStringLiteral("/tmp/velmaris-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    return fallback;
}

bool SingleInstance::tryLock()
{
    if (m_fd >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The holder's pid, for whoever wonders which copy is running.
    const QByteArray pid = QByteArray::number(::getpid()) + '\n';
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.constData(), pid.size(), 0);
    m_fd = fd;
    return true;
}

} // namespace io
