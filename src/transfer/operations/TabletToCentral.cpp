/*
 * Runs the upload as two gates, a shared test and three closing steps. The journal check and the
 * registry entry each may hand back an answer that ends the run at once. The journal upload and
 * the customer file test then decide `reached`, with `stop` and `cause` kept for the answer when
 * it is false. The closing steps only add what failed to the answer's tally, so failures they
 * report for customers do not keep the invoices from being sent.
 */
#include "transfer/operations/TabletToCentral.h"

#include "transfer/operations/SharedSteps.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/StockSerialUpload.h"

namespace transfer {

using Step = TransferScreen::Step;

TransferAnswer TabletToCentral::run(TransferScreen &screen) const
{
    if (auto missing = steps::journalMissing(m_paths))
        return *missing;
    if (auto refused = steps::startInRegistry(m_paths, m_terminal, m_progress, screen, true))
        return *refused;
    TransferAnswer answer{TransferAnswer::Next::Download, {}, {}};
    FailureTally &tally = answer.failures;
    bool reached = false;
    StopKind stop = StopKind::Unreachable;
    QString cause;
    tally.phases([&] {
        screen.before(Step::JournalUpload);
        JournalUpload upload(m_paths, m_terminal, m_progress);
        reached = upload.run();
        tally.add(upload.failures());
        stop = upload.stop();
        // Copied out here because `upload` ends with the lambda, while the stop below still needs
        // its cause.
        cause = upload.failures().firstCause();
    });
    screen.after(Step::JournalUpload);
    if (reached)
        reached = steps::reachCentralCustomers(m_paths, m_progress, screen, stop, cause);
    // The tally gathered so far is dropped on this path: stopped() answers with an empty one.
    if (!reached)
        return TransferAnswer::stopped(stop, cause);
    tally.add(customerAccounts(screen));
    tally.add(stockAndSerials(screen));
    tally.add(invoices(screen));
    return answer;
}

FailureTally TabletToCentral::customerAccounts(TransferScreen &screen) const
{
    return steps::routineStep<CustomerAccountUpload>(m_paths, m_terminal, m_progress, screen, Step::CustomerAccounts);
}

FailureTally TabletToCentral::stockAndSerials(TransferScreen &screen) const
{
    return steps::routineStep<StockSerialUpload>(m_paths, m_terminal, m_progress, screen, Step::StockSerials);
}

FailureTally TabletToCentral::invoices(TransferScreen &screen) const
{
    return steps::uploadInvoices(m_paths, m_terminal, screen);
}

} // namespace transfer
