#include "transfer/share/FolderIdentity.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Crypto.h"
#include "transfer/failures/FailureCause.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace transfer {

namespace {

constexpr int kBytes = 16;
// The identity and a line end, with room to spare: anything longer is not an identity file.
constexpr qint64 kMostBytes = 64;

[[noreturn]] void refuse(const QString &file, const QString &why)
{
    throw TransferRefused(QStringLiteral("Tablet Kimliği Okunamadı (%1: %2)").arg(file, why));
}

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The identity in the file, or "" when there is no file of that name.
QString read(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        refuse(file, errno == ELOOP ? QStringLiteral("bir bağlantı") : systemWords(errno));
    }
    struct stat status = {};
    QByteArray bytes(kMostBytes + 1, Qt::Uninitialized);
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
        refuse(file, systemWords(error));
    if (!S_ISREG(status.st_mode))
        refuse(file, QStringLiteral("bir dosya değil"));
    static const QRegularExpression identity(QStringLiteral("^[0-9a-f]{32}\n?$"));
    const QString text = QString::fromLatin1(bytes);
    if (got > kMostBytes || !identity.match(text).hasMatch())
        refuse(file, QStringLiteral("bozuk"));
    return text.trimmed();
}

} // namespace

QString FolderIdentity::of(const QString &folder)
{
    const QString file = QDir(folder).filePath(QString::fromLatin1(kFileName));
    if (const QString known = read(file); !known.isEmpty())
        return known;
    const QString made = QString::fromLatin1(io::crypto::randomBytes(kBytes).toHex());
    try {
        io::AtomicFile created(file, 0600);
        created.write(made.toLatin1() + '\n');
        // A file that took the name first is the folder's identity.
        if (!created.commit(io::AtomicFile::Existing::Keep)) {
            const QString first = read(file);
            if (first.isEmpty())
                refuse(file, systemWords(ENOENT));
            return first;
        }
    } catch (const io::FileWriteError &error) {
        throw TransferRefused(
            QStringLiteral("Tablet Kimliği Oluşturulamadı (%1)").arg(QString::fromUtf8(error.what())));
    }
    return made;
}

} // namespace transfer
