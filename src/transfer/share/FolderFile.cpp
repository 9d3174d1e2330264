#include "transfer/share/FolderFile.h"

#include "platform/io/AtomicFile.h"
#include "transfer/failures/FailureCause.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace transfer {

namespace {

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

void FolderFile::refuse(const QString &file, const QString &what, const QString &why)
{
    throw TransferRefused(QStringLiteral("%1 Okunamadı (%2: %3)").arg(what, file, why));
}

std::optional<QByteArray> FolderFile::read(const QString &file, qint64 most, const QString &what)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        refuse(file, what, errno == ELOOP ? QStringLiteral("bir bağlantı") : systemWords(errno));
    }
    struct stat status = {};
    QByteArray bytes(most + 1, Qt::Uninitialized);
    qint64 got = 0;
    int error = ::fstat(fd, &status) != 0 ? errno : 0;
    while (error == 0 && S_ISREG(status.st_mode) && got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n == 0)
            break;
        if (n > 0)
            got += n;
        else if (errno != EINTR)
            error = errno;
    }
    bytes.truncate(got);
    ::close(fd);
    if (error != 0)
        refuse(file, what, systemWords(error));
    if (!S_ISREG(status.st_mode))
        refuse(file, what, QStringLiteral("bir dosya değil"));
    if (got > most)
        refuse(file, what, QStringLiteral("bozuk"));
    return bytes;
}

void FolderFile::write(const QString &file, const QByteArray &bytes, const QString &what)
{
    try {
        io::AtomicFile written(file, 0600);
        written.write(bytes);
        written.commit();
    } catch (const io::FileWriteError &error) {
        throw TransferRefused(QStringLiteral("%1 Yazılamadı (%2)").arg(what, QString::fromUtf8(error.what())));
    }
}

} // namespace transfer
