#include "transfer/operations/TabletArchive.h"

#include "core/base/FileNames.h"
#include "platform/io/WinPath.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/registry/TerminalRegistry.h"
#include "transfer/routines/JournalArchive.h"

namespace transfer {

TabletArchive::TabletArchive(TransferPaths paths, TransferProgress progress)
    : m_paths(std::move(paths)), m_progress(std::move(progress))
{
}

QString TabletArchive::run(TransferScreen &screen) const
{
    QString central;
    try {
        central = transferPath(PathKind::ExchangeFile, m_paths, QStringLiteral("Tablet.rar"));
    } catch (const std::exception &) {
        // A central path too short to name a folder: the archive is still made on the tablet.
    }
    // A copy of another tablet's folder, or an older copy of this one, places nothing on the share.
    if (!central.isEmpty()) {
        try {
            TerminalRegistry(m_paths, m_progress).check();
        } catch (const TransferRefused &refused) {
            central.clear();
            screen.say(QStringLiteral("Arşiv Merkeze Konmadı\n") + refused.why());
        } catch (const std::exception &) {
            // The central copy meets the same failure, and is said with it.
        }
        screen.after(TransferScreen::Step::Registry);
    }
    QString why;
    const auto outcome = JournalArchive::run(io::toLocalPath(QStringLiteral("C:\\TabletData\\") + core::files::kTablet),
                                             io::toLocalPath(QStringLiteral("C:\\Tablet.rar")), central, &why);
    return outcome == JournalArchive::Outcome::ArchiveFailed ? QStringLiteral("Arşiv Oluşturulamadı\n") + why
                                                             : QString();
}

} // namespace transfer
