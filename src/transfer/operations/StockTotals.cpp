/*
 * Runs the stock totals download as a screened step, so a standard exception from building or
 * running the routine lands in the returned tally and does not reach the caller.
 */
#include "transfer/operations/StockTotals.h"

#include "transfer/operations/SharedSteps.h"
#include "transfer/routines/GirenCikanDownload.h"

namespace transfer {

StockTotals::StockTotals(TransferPaths paths, TransferProgress progress)
    : m_paths(std::move(paths)), m_progress(std::move(progress))
{
}

FailureTally StockTotals::run(TransferScreen &screen) const
{
    return steps::screenedStep(screen, TransferScreen::Step::StockTotals,
                               [this] { return GirenCikanDownload(m_paths, m_progress); });
}

} // namespace transfer
