/*
 * Mounts a tmpfs of a fixed size on a folder and detaches it in the destructor. A refused mount is
 * kept as text in m_why instead of being thrown, so a test asks mounted() before it relies on the
 * size limit.
 */
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallDisk::SmallDisk(const QString &folder, int kibibytes) : m_folder(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
        == 0)
        m_mounted = true;
    else
        m_why = QStringLiteral("cannot mount a tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH lets the unmount succeed even while a file on the disk is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

namespace {

QString fillerOf(const QString &folder)
{
    return folder + QStringLiteral("/filler");
}

} // namespace

void SmallDisk::fill(int leftKib) const
{
    const int fd = ::open(QFile::encodeName(fillerOf(m_folder)).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // A last byte-sized write takes whatever part of a page is left.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
    QFile filler(fillerOf(m_folder));
    // With a filler of 1024 KiB, leftKib = 8 shortens it to 1016 KiB; asking for more than the
    // filler holds empties it.
    filler.resize(std::max<qint64>(0, filler.size() - qint64(leftKib) * 1024));
}

void SmallDisk::removeFiller() const
{
    QFile::remove(fillerOf(m_folder));
}
