/*
 * Runs SalesmanDownload through the shared download sequence, which builds the routine only after
 * the registry has confirmed the folder.
 */
#include "transfer/operations/CentralToSalesman.h"

#include "transfer/operations/SharedSteps.h"
#include "transfer/routines/SalesmanDownload.h"

namespace transfer {

TransferAnswer CentralToSalesman::run(TransferScreen &screen) const
{
    return steps::downloadWith<SalesmanDownload>(m_paths, m_terminal, m_progress, screen,
                                                 TransferScreen::Step::SalesmanDownload);
}

} // namespace transfer
