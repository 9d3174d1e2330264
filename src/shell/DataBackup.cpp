#include "shell/DataBackup.h"

#include "core/base/FileNames.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/devices/ZipWriter.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/RegularFile.h"
#include "platform/io/WinPath.h"
#include "shell/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace shell {

namespace {

// A folder of the backup path: made when nothing of that name exists; a file in its place is an error.
void makeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        throw BackupError(QStringLiteral("Yedek alınamadı: %1 bir klasör değil.").arg(folder));
    if (!info.exists() && !QDir().mkpath(folder))
        throw BackupError(QStringLiteral("Yedek alınamadı: %1 klasörü oluşturulamadı.").arg(folder));
}

} // namespace

DataBackup::DataBackup(QString drive, QString dataPath) : m_drive(std::move(drive)), m_dataPath(std::move(dataPath))
{
    const bool wellFormed = m_drive.size() == 2 && m_drive.at(0).isLetter() && m_drive.at(1) == u':'
                            && m_drive.at(0).unicode() < 128;
    const QChar letter = wellFormed ? m_drive.at(0).toUpper() : QChar();
    if (!wellFormed || (letter != u'C' && !io::mappedDriveLetters().contains(letter)))
        throw BackupError(QStringLiteral("Yedek alınamadı: \"%1\" sürücüsü bulunamadı.").arg(m_drive));
}

QString DataBackup::archivePath(const QDateTime &moment) const
{
    return QStringLiteral("%1\\TabletYedek\\%2\\%3Data.ZIP")
        .arg(m_drive, moment.date().toString(QStringLiteral("yyyyMMdd")),
             moment.time().toString(QStringLiteral("HHmm")));
}

QStringList DataBackup::files() const
{
    QStringList found;
    const QDir local(io::toLocalPath(DataFolder::localPath()));
    // Without QDir::CaseSensitive the patterns ignore case; hidden files (temporary copies) are left out, and so are
    // links (a data file is used under its own name only) and FIFOs.
    for (const QString &pattern : {QStringLiteral("*.mdb"), QStringLiteral("*.Dat")}) {
        for (const QString &name : local.entryList({pattern}, QDir::Files | QDir::NoSymLinks, QDir::Name))
            found << local.filePath(name);
    }
    const QString journal = io::toLocalPath(m_dataPath + core::files::bound::kTablet);
    // Under its own name only, as the local files: a link, a FIFO or a folder there is left out.
    if (io::RegularFile(journal).isOpen())
        found << journal;

    // In local mode the journal is one of the ".mdb" files already: each file goes in once.
    QStringList files;
    QSet<QString> seen;
    for (const QString &file : found) {
        const QString canonical = QFileInfo(file).canonicalFilePath();
        if (!seen.contains(canonical)) {
            seen.insert(canonical);
            files << file;
        }
    }
    return files;
}

QString DataBackup::run(const QDateTime &moment) const
{
    const QString archive = io::toLocalPath(archivePath(moment));
    const QFileInfo target(archive);
    makeFolder(target.dir().path().section(u'/', 0, -2));
    makeFolder(target.dir().path());

    QTemporaryDir snapshots;
    if (!snapshots.isValid())
        throw BackupError(
            QStringLiteral("Yedek alınamadı: geçici klasör oluşturulamadı (%1).").arg(snapshots.errorString()));
    try {
        devices::ZipWriter zip(archive);
        QSet<QString> names;
        for (const QString &file : files()) {
            QString entry = QFileInfo(file).fileName();
            // Two files of one name (a central journal beside a local file) must both survive.
            for (int n = 2; names.contains(entry.toLower()); ++n)
                entry = QStringLiteral("%1-%2").arg(n).arg(QFileInfo(file).fileName());
            names.insert(entry.toLower());
            QString source = file;
            if (db::DatabaseCopy::isDatabase(file)) {
                source = snapshots.filePath(QString::number(names.size()) + QStringLiteral(".db"));
                db::DatabaseCopy::snapshot(file, source);
            }
            zip.addFile(source, entry);
        }
        zip.commit();
    } catch (const devices::ZipError &error) {
        throw BackupError(QStringLiteral("Yedek alınamadı: %1").arg(error.message()));
    } catch (const io::FileWriteError &error) {
        throw BackupError(QStringLiteral("Yedek alınamadı: %1").arg(QString::fromStdString(error.what())));
    }
    return archive;
}

} // namespace shell
