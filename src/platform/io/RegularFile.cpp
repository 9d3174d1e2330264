/*
 * Opens the file through openGuarded() in the constructor and keeps the descriptor, size and
 * permissions found then; reads go by explicit offset, and the destructor closes the descriptor.
 */
#include "platform/io/RegularFile.h"

#include "platform/io/GuardedOpen.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace io {

RegularFile::RegularFile(const QString &path)
{
    const GuardedOpen opened = openGuarded(QFile::encodeName(path).constData(), O_RDONLY);
    if (opened.outcome == GuardedOpen::Outcome::OpenFailed) {
        m_missing = opened.error == ENOENT;
        m_problem = opened.error == ELOOP ? QStringLiteral("a link")
                                          : QString::fromLocal8Bit(std::strerror(opened.error));
        return;
    }
    if (!opened.opened()) {
        m_problem = QStringLiteral("not a regular file");
        return;
    }
    m_fd = opened.fd;
    m_size = opened.status.st_size;
    // Keeps the permission, set-id and sticky bits and drops the file type.
    m_permissions = opened.status.st_mode & 07777;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray RegularFile::read(qint64 offset, qint64 length) const
{
    QByteArray bytes;
    if (m_fd < 0 || offset < 0 || length <= 0)
        return bytes;
    bytes.resize(length);
    qint64 done = 0;
    while (done < length) {
        // pread leaves the file position alone, which descriptors from duplicateDescriptor() share
        // with this one.
        const ssize_t n = ::pread(m_fd, bytes.data() + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    // Asking for 100 bytes of a 40-byte file reads 40, then 0, and returns 40.
    bytes.truncate(done);
    return bytes;
}

int RegularFile::duplicateDescriptor() const
{
    return m_fd < 0 ? -1 : ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
}

} // namespace io
