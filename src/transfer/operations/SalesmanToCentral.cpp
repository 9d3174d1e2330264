/*
 * Uploads the salesman's cards and lines, then the invoices, once the journal, the central
 * customer file and the registry have been checked in turn. A failed check returns its answer at
 * once; later failures are only collected in the answer.
 */
#include "transfer/operations/SalesmanToCentral.h"

#include "core/base/FileNames.h"
#include "core/base/ResumeNext.h"
#include "transfer/operations/SharedSteps.h"
#include "transfer/routines/SalesmanUpload.h"

namespace transfer {

using Step = TransferScreen::Step;

TransferAnswer SalesmanToCentral::run(TransferScreen &screen) const
{
    if (auto missing = steps::journalMissing(m_paths))
        return *missing;
    screen.before(Step::SalesmanUpload);
    StopKind stop = StopKind::Unreachable;
    QString cause;
    if (!steps::reachCentralCustomers(m_paths, m_progress, screen, stop, cause))
        return TransferAnswer::stopped(stop, cause);
    if (auto refused = steps::startInRegistry(m_paths, m_terminal, m_progress, screen, true))
        return *refused;
    TransferAnswer answer{TransferAnswer::Next::Download, {}, {}};
    SalesmanUpload upload(m_paths, m_terminal, m_progress);
    // Two separate phases, so an exception in sendCards() does not keep stageLines() from running.
    answer.failures.phases({[&] { upload.sendCards(); }, [&] { upload.stageLines(); }});
    // Added after the phases, so a cause thrown by one of them stays the first cause.
    answer.failures.add(upload.failures());
    screen.after(Step::SalesmanUpload);
    answer.failures.add(steps::uploadInvoices(m_paths, m_terminal, screen));
    // If the list cannot be read, the answer stays at Download.
    core::ResumeNext({[&] {
        if (screen.listPending(windowsPath(PathKind::CompanyFile, m_paths, core::files::kPlasiyer),
                               SalesmanUpload::pendingSelect(), {SalesmanUpload::salesmanCode(m_terminal)})
            != 0)
            answer.next = TransferAnswer::Next::Wait;
    }});
    return answer;
}

} // namespace transfer
