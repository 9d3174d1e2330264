#include "platform/io/SingleInstance.h"

#include "platform/io/SafeFileName.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

namespace {

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a folder may not hold the lock, or empty when it may: it must be a real folder (not a link) of this user that
// no one else can write to.
QString unsafeFolder(const QString &folder)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return reason(errno);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("not a folder");
    if (st.st_uid != ::getuid())
        return QStringLiteral("owned by another user");
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("writable by other users");
    return {};
}

} // namespace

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
    if (!xdg.isEmpty() && unsafeFolder(xdg).isEmpty())
        return QDir::cleanPath(xdg);
    const QString fallback = QDir::tempPath() + QStringLiteral("/velmaris-%1").arg(::getuid());
    if (::mkdir(QFile::encodeName(fallback).constData(), 0700) != 0 && errno != EEXIST)
        throw LockError(QStringLiteral("Cannot create the lock folder %1: %2").arg(fallback, reason(errno)));
    if (const QString why = unsafeFolder(fallback); !why.isEmpty())
        throw LockError(QStringLiteral("The lock folder %1 cannot be used: %2").arg(fallback, why));
    return fallback;
}

bool SingleInstance::tryLock()
{
    if (m_fd >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw LockError(QStringLiteral("Cannot open the lock file %1: %2").arg(m_path, reason(errno)));
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        throw LockError(QStringLiteral("The lock file %1 is not a file of this user").arg(m_path));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        throw LockError(QStringLiteral("Cannot lock %1: %2").arg(m_path, reason(error)));
    }
    // The holder's pid, for whoever wonders which copy is running.
    const QByteArray pid = QByteArray::number(::getpid()) + '\n';
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.constData(), pid.size(), 0);
    m_fd = fd;
    return true;
}

} // namespace io
