#include "transfer/operations/FolderSetUp.h"

#include "core/base/FileNames.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/io/TextFileLimit.h"
#include "platform/io/WinPath.h"
#include "transfer/failures/DamagedFiles.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/registry/FolderNumbers.h"
#include "transfer/share/FilePlacement.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <stdexcept>

namespace transfer {

FolderSetUp::FolderSetUp(TransferPaths paths, std::optional<Terminal> terminal, TransferProgress progress)
    : m_paths(std::move(paths)), m_terminal(std::move(terminal)), m_progress(std::move(progress))
{
}

QString FolderSetUp::run(ErrorFlag &errors, TransferScreen &screen) const
{
    errors.run([this] {
        const QString folder = transferPath(PathKind::LocalFile, m_paths);
        if (!QFileInfo::exists(folder))
            QDir().mkdir(folder);
    });
    QStringList failed;
    for (const QString &name : {core::files::kCari, core::files::kStok, core::files::kIndex, core::files::kSeriNo,
                                core::files::kFatura, QStringLiteral("FatSatir.Dat"), core::files::kTemp})
        errors.run([&] { make(name, failed, screen); });
    return failed.join(QLatin1Char('\n'));
}

void FolderSetUp::make(const QString &name, QStringList &failed, TransferScreen &screen) const
{
    if (io::exists(windowsPath(PathKind::LocalFile, m_paths, name)))
        return;
    const QString target = transferPath(PathKind::LocalFile, m_paths, name);
    const PathKind from = name == core::files::kTemp ? PathKind::ProgramFile : PathKind::CompanyFile;
    const QString source = transferPath(from, m_paths, name);
    try {
        if (name.endsWith(QLatin1String(".Dat"))) {
            if (!QFileInfo(source).isFile())
                throw std::runtime_error("the company's layout file is missing");
            if (!copyWithoutReplacing(source, target, io::kMostTextFileBytes) && !QFileInfo::exists(target))
                throw std::runtime_error("the copy could not be read or written");
        } else if (from == PathKind::ProgramFile) {
            db::DatabaseCopy::createFrom(source, target, 0600);
        } else {
            // The company's rows in the program's own tables: nothing else of another's file comes along.
            db::DatabaseCopy::createFromTemplate(transferPath(PathKind::ProgramFile, m_paths, name), source, target,
                                                 0600);
        }
    } catch (const io::FileTooLarge &) {
        failed << QStringLiteral("%1 Dosyası Çok Büyük, Kopyalanmadı").arg(QFileInfo(source).fileName());
        throw;
    } catch (const std::exception &error) {
        // Said for what it is, the tablet's file not made: the connection test before it passed.
        failed << TabletFileError(target, QString::fromUtf8(error.what())).words();
        throw;
    }
    // A folder made anew may be a replaced tablet's: the sales program may draw before its first upload takes the
    // number (see TerminalRegistry::enter), so its counters start past the number's identifiers already.
    if (name != core::files::kIndex || !m_terminal)
        return;
    try {
        FolderNumbers::continuePastShare(m_paths, *m_terminal, m_progress);
        screen.after(TransferScreen::Step::FolderNumbers);
    } catch (const std::exception &error) {
        screen.after(TransferScreen::Step::FolderNumbers);
        noteDamaged(error);
        failed << failureCause(error);
        throw;
    }
}

} // namespace transfer
