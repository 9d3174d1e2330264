/*
 * Reads and replaces a folder's small files, turning failures into TransferRefused with a message
 * for the user. A read opens the file through openGuarded, fills a buffer one byte longer than the
 * limit, closes the descriptor and only then judges the result. A write hands the bytes to an
 * AtomicFile and commits it. Absence is the one open failure that is reported as an empty result
 * rather than thrown.
 */
#include "transfer/share/FolderFile.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/GuardedOpen.h"
#include "transfer/failures/FailureCause.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    const io::GuardedOpen opened = io::openGuarded(QFile::encodeName(file).constData(), O_RDONLY);
    if (opened.outcome == io::GuardedOpen::Outcome::OpenFailed) {
        if (opened.error == ENOENT)
            return std::nullopt;
        refuse(file, what, opened.error == ELOOP ? QStringLiteral("bir bağlantı") : systemWords(opened.error));
    }
    if (opened.outcome == io::GuardedOpen::Outcome::StatFailed)
        refuse(file, what, systemWords(opened.error));
    if (opened.outcome == io::GuardedOpen::Outcome::Refused)
        refuse(file, what, QStringLiteral("bir dosya değil"));
    const int fd = opened.fd;
    // One byte beyond the limit makes an overlong file show itself: with `most` 64, a file of 65
    // bytes or more brings `got` to 65.
    QByteArray bytes(most + 1, Qt::Uninitialized);
    qint64 got = 0;
    int error = 0;
    // read() may return fewer bytes than asked, so only 0, a full buffer or an error ends the
    // loop; EINTR repeats the call.
    while (error == 0 && got < bytes.size()) {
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
