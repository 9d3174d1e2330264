#include "platform/devices/ZipWriter.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace devices {

struct ZipWriter::Archive
{
    zip_t *zip = nullptr;
    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
};

namespace {

QString zipMessage(zip_t *zip)
{
    return QString::fromUtf8(zip_strerror(zip));
}

// libzip writes its own temporary file and renames it over the one it was opened on; that file must be on the disk
// before it takes the archive's name.
void syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw ZipError(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    ::close(fd);
}

} // namespace

ZipWriter::ZipWriter(QString archive) : m_archive(std::move(archive)), m_zip(std::make_unique<Archive>())
{
    const QFileInfo target(m_archive);
    if (target.isDir())
        throw ZipError(QStringLiteral("%1: a folder stands in its place").arg(m_archive));
    m_temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    int error = 0;
    m_zip->zip = zip_open(QFile::encodeName(m_temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!m_zip->zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const QString text = QString::fromUtf8(zip_error_strerror(&reason));
        zip_error_fini(&reason);
        throw ZipError(QStringLiteral("%1: %2").arg(m_archive, text));
    }
}

ZipWriter::~ZipWriter()
{
    m_zip.reset();
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
}

void ZipWriter::addFile(const QString &file, const QString &entryName)
{
    if (!m_zip->zip)
        throw ZipError(QStringLiteral("%1: the archive is already written").arg(m_archive));
    // Opened here, a regular file only, without blocking or following a link at its name; the library reads it
    // through a descriptor of its own on the file opened, which it closes when the archive is written.
    const io::RegularFile in(file);
    if (!in.isOpen())
        throw ZipError(QStringLiteral("%1: %2").arg(file, in.problem()));
    FILE *stream = nullptr;
    if (const int fd = in.duplicateDescriptor(); fd >= 0 && !(stream = ::fdopen(fd, "rb")))
        ::close(fd);
    if (!stream)
        throw ZipError(QStringLiteral("%1: %2").arg(file, QString::fromLocal8Bit(std::strerror(errno))));
    zip_source_t *source = zip_source_filep(m_zip->zip, stream, 0, -1);
    if (!source) {
        std::fclose(stream);
        throw ZipError(QStringLiteral("%1: %2").arg(file, zipMessage(m_zip->zip)));
    }
    if (zip_file_add(m_zip->zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        throw ZipError(QStringLiteral("%1: %2").arg(file, zipMessage(m_zip->zip)));
    }
    m_entries << entryName;
}

void ZipWriter::commit()
{
    if (!m_zip->zip)
        throw ZipError(QStringLiteral("%1: the archive is already written").arg(m_archive));
    // libzip writes no file for an archive without entries; an empty backup is a failure to report, not a success.
    if (m_entries.isEmpty())
        throw ZipError(QStringLiteral("%1: no file to put in the archive").arg(m_archive));
    if (zip_close(m_zip->zip) != 0)
        throw ZipError(QStringLiteral("%1: %2").arg(m_archive, zipMessage(m_zip->zip)));
    m_zip->zip = nullptr;
    syncFile(m_temporary);
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_archive).constData()) != 0)
        throw ZipError(QStringLiteral("%1: %2").arg(m_archive, QString::fromLocal8Bit(std::strerror(errno))));
    m_temporary.clear();
    io::syncFolder(QFileInfo(m_archive).absolutePath());
}

} // namespace devices
