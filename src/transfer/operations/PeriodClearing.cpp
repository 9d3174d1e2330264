/*
 * Copies the tablet's databases to a dated folder, clears them and resets the saved receipt
 * number, strictly in that order. A failure returns at once with its own outcome, so clear() is
 * reached only after copyTo() returned without throwing.
 */
#include "transfer/operations/PeriodClearing.h"

#include "platform/io/Clock.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "transfer/routines/TabletClearing.h"

namespace transfer {

PeriodClearing::PeriodClearing(TransferPaths paths, TransferProgress progress)
    : m_paths(std::move(paths)), m_progress(std::move(progress))
{
}

PeriodClearing::Answer PeriodClearing::run(TransferScreen &screen) const
{
    screen.before(TransferScreen::Step::ClearingCopy);
    const TabletClearing clearing(transferPath(PathKind::LocalFile, m_paths), m_progress);
    try {
        const QString day = QStringLiteral("C:\\") + TabletClearing::dayFolderName(io::Clock::today());
        clearing.copyTo(io::toLocalPath(day));
    } catch (const std::exception &error) {
        return {Outcome::NotCopied,
                QStringLiteral("Yedek Alınamadı, Bilgiler Silinmedi\n") + QString::fromStdString(error.what())};
    }
    screen.before(TransferScreen::Step::Clearing);
    try {
        clearing.clear();
    } catch (const std::exception &error) {
        // Returning here also leaves the receipt number alone, so it goes on from where it was
        // while the old period stays.
        return {Outcome::NotCleared, QStringLiteral("Bilgiler Silinemedi\n") + QString::fromStdString(error.what())};
    }
    // The sales program's receipt numbers start again with the new period.
    io::SaveSetting(QStringLiteral("Velmaris Tablet"), QStringLiteral("Size"), QStringLiteral("DökNo"),
                    QStringLiteral("000000"));
    // A default Answer already means Cleared, with no words to show.
    return {};
}

} // namespace transfer
