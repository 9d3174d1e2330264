/*
 * Runs JournalDownload through the shared download sequence; when the registry does not confirm
 * the folder, its answer is returned and nothing is downloaded.
 */
#include "transfer/operations/CentralToTablet.h"

#include "transfer/operations/SharedSteps.h"
#include "transfer/routines/JournalDownload.h"

namespace transfer {

TransferAnswer CentralToTablet::run(TransferScreen &screen) const
{
    return steps::downloadWith<JournalDownload>(m_paths, m_terminal, m_progress, screen,
                                                TransferScreen::Step::JournalDownload);
}

} // namespace transfer
