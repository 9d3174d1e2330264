/*
 * Replaces a file's content in one step: the bytes go to a temporary file in the same folder,
 * which commit() syncs, closes and renames to the target name. The order is construct, write() as
 * often as needed, then commit() once; after that the descriptor is gone and both calls throw. A
 * failure in these steps goes through fail(), which removes the temporary file before throwing,
 * and destroying an uncommitted object removes it too.
 */
#include "platform/io/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace io {

namespace {

QMutex hookMutex;
AtomicFile::FaultHook &faultHook()
{
    static AtomicFile::FaultHook hook;
    return hook;
}

int injectedFault(const QString &path)
{
    // The hook runs with this non-recursive mutex held, so it must not write or commit an
    // AtomicFile itself, or it would deadlock.
    QMutexLocker lock(&hookMutex);
    return faultHook() ? faultHook()(path) : 0;
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Renames without replacing: the kernel's no-replace rename where the file system has it, else a hard link (which
// fails on an existing name) and the removal of the temporary name. Answers the errno, 0 on success.
int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These three mean the no-replace rename is not supported here; any other error, EEXIST
    // included, is the final answer.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

} // namespace

FileWriteError::FileWriteError(const QString &file, const QString &reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(file, reason).toStdString()), m_file(file)
{
}

AtomicFile::AtomicFile(const QString &path, unsigned newFileMode) : m_path(path)
{
    const QFileInfo info(path);
    struct stat existing
    {
    };
    const bool replaces = ::stat(encoded(path).constData(), &existing) == 0;
    if (replaces && S_ISDIR(existing.st_mode))
        fail(QStringLiteral("a folder stands in its place"), EISDIR);

    // Same folder as the target, because a rename cannot cross file systems.
    const QString stem = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.';
    // O_EXCL refuses a name already taken, so only EEXIST is worth another random name.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QString candidate = stem + QString::number(QRandomGenerator::global()->generate(), 36)
                                  + QStringLiteral(".tmp");
        m_fd = ::open(encoded(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      newFileMode & 07777);
        if (m_fd >= 0)
            m_temporary = candidate;
        else if (errno != EEXIST)
            fail(QStringLiteral("cannot create a file in %1").arg(info.absolutePath()), errno);
    }
    if (m_fd < 0)
        fail(QStringLiteral("cannot create a file in %1").arg(info.absolutePath()), EEXIST);
    // The mode given to open() is cut by the umask, so the old file's bits are set explicitly:
    // 0664 under umask 022 would otherwise become 0644.
    if (replaces && ::fchmod(m_fd, existing.st_mode & 07777) != 0)
        fail(QStringLiteral("cannot set the file's permissions"), errno);
}

std::pair<quint64, quint64> AtomicFile::temporaryIdentity() const
{
    struct stat status = {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0)
        return {0, 0};
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(encoded(m_temporary).constData());
    m_temporary.clear();
}

void AtomicFile::fail(const QString &what, int error)
{
    // Needed even though the destructor discards: when the constructor throws, the destructor does
    // not run. The error comes in by value, since close and unlink may change errno.
    discard();
    throw FileWriteError(m_path, what + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) + u')');
}

void AtomicFile::write(const QByteArray &bytes)
{
    if (m_fd < 0)
        throw FileWriteError(m_path, QStringLiteral("the file is already closed"));
    if (const int error = injectedFault(m_path))
        fail(QStringLiteral("cannot write"), error);
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A write may take only part: of 10000 bytes with 4096 taken, the next round starts at
        // offset 4096 with 5904 left.
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so it is reported as a full disk.
        if (n <= 0)
            fail(QStringLiteral("cannot write"), n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
}

bool AtomicFile::commit(Existing existing)
{
    if (m_fd < 0)
        throw FileWriteError(m_path, QStringLiteral("the file is already closed"));
    if (const int error = injectedFault(m_path))
        fail(QStringLiteral("cannot write"), error);
    // Synced before the rename, or a crash could leave the target name on incomplete content.
    if (::fsync(m_fd) != 0)
        fail(QStringLiteral("cannot write"), errno);
    const int fd = m_fd;
    // Cleared before the close, so that a failing close does not make discard() close the same
    // number twice.
    m_fd = -1;
    if (::close(fd) != 0)
        fail(QStringLiteral("cannot write"), errno);

    const QByteArray from = encoded(m_temporary);
    const QByteArray to = encoded(m_path);
    if (existing == Existing::Replace) {
        if (::rename(from.constData(), to.constData()) != 0)
            fail(QStringLiteral("cannot put the new file in place"), errno);
    } else if (const int error = renameNoReplace(from, to)) {
        // An existing target is an answer rather than an error: the new content is dropped and the
        // caller gets false.
        if (error != EEXIST)
            fail(QStringLiteral("cannot put the new file in place"), error);
        discard();
        return false;
    }
    // The temporary name no longer exists, so the destructor has nothing to unlink.
    m_temporary.clear();
    syncFolder(QFileInfo(m_path).absolutePath());
    return true;
}

void AtomicFile::save(const QString &path, const QByteArray &bytes, unsigned newFileMode)
{
    AtomicFile file(path, newFileMode);
    file.write(bytes);
    file.commit();
}

AtomicFile::FaultHookForTests::FaultHookForTests(FaultHook hook)
{
    QMutexLocker lock(&hookMutex);
    m_before = std::exchange(faultHook(), std::move(hook));
}

AtomicFile::FaultHookForTests::~FaultHookForTests()
{
    QMutexLocker lock(&hookMutex);
    // Hooks nest: each restores the one it replaced, so they must end in reverse order.
    faultHook() = std::move(m_before);
}

void syncFolder(const QString &folder)
{
    // Makes the rename itself durable; failure is ignored because the file is already in place.
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace io
