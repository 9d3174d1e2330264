#include "transfer/operations/SharedSteps.h"

#include "core/base/FileNames.h"
#include "core/base/ResumeNext.h"
#include "platform/db/database/Database.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/failures/DamagedFiles.h"
#include "transfer/operations/StockTotals.h"
#include "transfer/registry/TerminalRegistry.h"
#include "transfer/routines/InvoiceUpload.h"
#include "transfer/walk/TransferSession.h"

namespace transfer::steps {

// A folder Tesvira made before the sales program ever ran there (a replaced tablet set up as the README advises)
// has every file but the journal: without this check the upload would go as far as the shared journal and end as
// if the share were out of reach.
std::optional<TransferAnswer> journalMissing(const TransferPaths &paths)
{
    if (db::inspectDatabaseFile(transferPath(PathKind::LocalFile, paths, core::files::kTablet))
        != db::FileState::Missing)
        return std::nullopt;
    return TransferAnswer::again(
        QStringLiteral("Tablet Günlüğü %1 Bu Klasörde Yok (%2), Aktarım Yapılmadı.\nSatış Programını Bu "
                       "Klasörde Bir Kez Çalıştırın (Günlüğü O Oluşturur), Sonra Yeniden Aktarın.")
            .arg(core::files::kTablet, windowsPath(PathKind::LocalFile, paths)));
}

std::optional<TransferAnswer> startInRegistry(const TransferPaths &paths, const Terminal &terminal,
                                              const TransferProgress &progress, TransferScreen &screen, bool upload)
{
    try {
        const TerminalRegistry registry(paths, progress);
        if (upload)
            registry.enter(terminal);
        else
            registry.confirm(terminal);
        screen.after(TransferScreen::Step::Registry);
        return std::nullopt;
    } catch (const TransferRefused &refused) {
        screen.after(TransferScreen::Step::Registry);
        return TransferAnswer::again(refused.why());
    } catch (const std::exception &error) {
        screen.after(TransferScreen::Step::Registry);
        noteDamaged(error);
        return TransferAnswer::stopped(stopKind(error), failureCause(error));
    }
}

bool reachCentralCustomers(const TransferPaths &paths, const TransferProgress &progress, TransferScreen &screen,
                           StopKind &stop, QString &cause)
{
    try {
        {
            // Read once through a transfer's own connection, which waits while another tablet holds the file.
            const TransferSession probe(transferPath(PathKind::LocalFile, paths), progress);
            db::Database cari = probe.open(transferPath(PathKind::CompanyFile, paths, core::files::kCari));
            cari.OpenRecordset(QStringLiteral("Select Count(*) From CariKartlar"));
        }
        screen.after(TransferScreen::Step::CentralTest);
        screen.showCentralCustomers();
        return true;
    } catch (const std::exception &error) {
        screen.after(TransferScreen::Step::CentralTest);
        noteDamaged(error);
        stop = stopKind(error);
        cause = failureCause(error);
        return false;
    }
}

FailureTally uploadInvoices(const TransferPaths &paths, const Terminal &terminal, TransferScreen &screen)
{
    return screenedStep(screen, TransferScreen::Step::Invoices, [&] { return InvoiceUpload(paths, terminal); });
}

TransferAnswer download(const TransferPaths &paths, const Terminal &terminal, const TransferProgress &progress,
                        TransferScreen &screen, TransferScreen::Step step, const std::function<FailureTally()> &routine)
{
    if (auto refused = startInRegistry(paths, terminal, progress, screen, false))
        return *refused;
    TransferAnswer answer;
    screen.before(step);
    answer.failures.phases([&] { answer.failures.add(routine()); });
    // What the share gave this folder, kept for the day it is put back from a backup (see ReceivedCounts).
    core::ResumeNext({[&] { TerminalRegistry(paths, progress).noteReceived(); }});
    screen.after(step);
    answer.failures.add(StockTotals(paths, progress).run(screen));
    return answer;
}

} // namespace transfer::steps
