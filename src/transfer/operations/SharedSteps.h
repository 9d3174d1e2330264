#pragma once

#include "transfer/failures/FailureCause.h"
#include "transfer/failures/FailureTally.h"
#include "transfer/operations/TransferAnswer.h"
#include "transfer/operations/TransferScreen.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>

#include <functional>
#include <optional>

namespace transfer {

// The steps the transfer operations share, each with the screen's calls around it.
namespace steps {

// Before an upload writes anything (the registry, the share): the tablet's journal, which only the sales program
// makes, is in the folder. None when it is; otherwise the answer that says what to do.
std::optional<TransferAnswer> journalMissing(const TransferPaths &paths);

// At the start of an upload (`upload`: the folder holds its terminal number from then on, see TerminalRegistry::enter)
// or of a download (it may still write the share, see TerminalRegistry::confirm). None when the transfer may go on;
// otherwise refused (nothing written, the button offered again) or stopped (the central folder out of reach).
std::optional<TransferAnswer> startInRegistry(const TransferPaths &paths, const Terminal &terminal,
                                              const TransferProgress &progress, TransferScreen &screen, bool upload);

// The connection test of an upload: the company's customer file read once through a transfer's own connection
// (waited for while another tablet holds it), then shown by the window. True when reached; otherwise `stop` and
// `cause` say why.
bool reachCentralCustomers(const TransferPaths &paths, const TransferProgress &progress, TransferScreen &screen,
                           StopKind &stop, QString &cause);

// The tablet's invoices to the company: what failed.
FailureTally uploadInvoices(const TransferPaths &paths, const Terminal &terminal, TransferScreen &screen);

// A download: the registry confirms the folder may still write the share; `routine` of `step` runs (its failures
// noted); the registry keeps what the share gave the folder (see ReceivedCounts; a failure there costs nothing but
// that note); then the stock totals (see StockTotals). Next: Exit, or Again or Stop as the registry answered.
TransferAnswer download(const TransferPaths &paths, const Terminal &terminal, const TransferProgress &progress,
                        TransferScreen &screen, TransferScreen::Step step,
                        const std::function<FailureTally()> &routine);

// The routine `make` returns, run as one step: the screen's calls around it, what failed.
template <typename Make>
FailureTally screenedStep(TransferScreen &screen, TransferScreen::Step step, Make make)
{
    screen.before(step);
    FailureTally tally;
    tally.phases([&] {
        auto routine = make();
        routine.run();
        tally.add(routine.failures());
    });
    screen.after(step);
    return tally;
}

// `Routine` (a routine of this tablet's terminal) as one step.
template <typename Routine>
FailureTally routineStep(const TransferPaths &paths, const Terminal &terminal, const TransferProgress &progress,
                         TransferScreen &screen, TransferScreen::Step step)
{
    return screenedStep(screen, step, [&] { return Routine(paths, terminal, progress); });
}

// download() with `Routine` (a download of this tablet's terminal) as its routine.
template <typename Routine>
TransferAnswer downloadWith(const TransferPaths &paths, const Terminal &terminal, const TransferProgress &progress,
                            TransferScreen &screen, TransferScreen::Step step)
{
    return download(paths, terminal, progress, screen, step, [&] {
        Routine routine(paths, terminal, progress);
        routine.run();
        return routine.failures();
    });
}

} // namespace steps

} // namespace transfer
