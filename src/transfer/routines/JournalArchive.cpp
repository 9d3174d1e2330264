/*
 * Packing and placing are two stages with separate outcomes. Inside the try block the old archive
 * is removed, the journal is copied into a scratch folder and that copy is zipped; an exception
 * there ends the run as ArchiveFailed. Placing starts only once the archive exists, so its
 * failures leave the local archive in place and are told by the outcome alone.
 */
#include "transfer/routines/JournalArchive.h"

#include "core/base/FileNames.h"
#include "platform/db/files/DatabaseCopy.h"
#include "transfer/share/FilePlacement.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <stdexcept>

namespace transfer {

namespace {

class ArchiveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

QString zipMessage(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// Writes the archive with its one entry; zip_close writes to a temporary file and renames it over the target, so a
// failed write leaves no half archive under the name.
void writeZip(const QString &snapshot, const QString &archive)
{
    // A failed open yields no archive handle to ask, so the text is built from this code.
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw ArchiveError(text.toStdString());
    }
    // The snapshot is read only when zip_close writes the archive, so it must exist until then.
    zip_source_t *source = zip_source_file(zip, QFile::encodeName(snapshot).constData(), 0, -1);
    // A successful add hands the source to the archive; it is freed here only when the add failed.
    if (!source || zip_file_add(zip, core::files::kTablet.toUtf8().constData(), source, ZIP_FL_OVERWRITE) < 0) {
        const QString text = zipMessage(zip);
        if (source)
            zip_source_free(source);
        zip_discard(zip);
        throw ArchiveError(text.toStdString());
    }
    // A failed close leaves the handle open, so it still has to be discarded, after its message is
    // read.
    if (zip_close(zip) != 0) {
        const QString text = zipMessage(zip);
        zip_discard(zip);
        throw ArchiveError(text.toStdString());
    }
}

} // namespace

JournalArchive::Outcome JournalArchive::run(const QString &journal, const QString &archive,
                                            const QString &centralTarget, QString *message)
{
    try {
        if (QFileInfo::exists(archive) && !QFile::remove(archive))
            throw ArchiveError(QStringLiteral("%1 silinemedi").arg(archive).toStdString());
        if (!QFileInfo(journal).isFile())
            throw ArchiveError(QStringLiteral("%1 bulunamadı").arg(journal).toStdString());
        // Deleted with the snapshot when the try block is left, by an exception too.
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw ArchiveError(scratch.errorString().toStdString());
        const QString snapshot = scratch.filePath(core::files::kTablet);
        db::DatabaseCopy::createFrom(journal, snapshot, 0600);
        writeZip(snapshot, archive);
    } catch (const std::exception &error) {
        if (message)
            *message = QString::fromStdString(error.what());
        return Outcome::ArchiveFailed;
    }

    if (centralTarget.isEmpty() || !QFileInfo(QFileInfo(centralTarget).path()).isDir())
        return Outcome::CopyFailed;
    if (QFileInfo::exists(centralTarget))
        return Outcome::CentralPresent;
    // The second look tells an archive that arrived after the check above from a copy that failed.
    return copyWithoutReplacing(archive, centralTarget) ? Outcome::Placed
           : QFileInfo::exists(centralTarget)           ? Outcome::CentralPresent
                                                        : Outcome::CopyFailed;
}

} // namespace transfer
