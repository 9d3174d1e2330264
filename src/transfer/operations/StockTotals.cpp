#include "transfer/operations/StockTotals.h"

#include "transfer/routines/GirenCikanDownload.h"

namespace transfer {

StockTotals::StockTotals(TransferPaths paths, TransferProgress progress)
    : m_paths(std::move(paths)), m_progress(std::move(progress))
{
}

FailureTally StockTotals::run(TransferScreen &screen) const
{
    screen.before(TransferScreen::Step::StockTotals);
    FailureTally tally;
    tally.phases([&] {
        GirenCikanDownload download(m_paths, m_progress);
        download.run();
        tally.add(download.failures());
    });
    screen.after(TransferScreen::Step::StockTotals);
    return tally;
}

} // namespace transfer
