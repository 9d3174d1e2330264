/*
 * Keeps the window's data controls out of the way of a transfer and shows its results between
 * steps. Around a step, before() closes the controls it names and shows the bar where the step
 * calls for it; after() ends a wait display, points controls at the resulting rows or hands over
 * to the next routine. A step without a case in one of them passes it with nothing done. Failures
 * in closeAll() and point() are let go so that a list that cannot be shown does not stop a
 * transfer, while the customer list and the pending counts pass their errors to the caller.
 */
#include "common/DataRefresh.h"
#include "core/base/FileNames.h"
#include "core/base/ResumeNext.h"
#include "core/base/TableNames.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Waits.h"
#include "transfer/window/Form1.h"

#include <QProgressBar>

// The window as the screen of the operations: what it closes, points and shows between their steps.

namespace transfer {

namespace {

void closeAll(std::initializer_list<db::DataControl *> controls)
{
    // Each control gets its own ResumeNext, so one that fails to close does not keep the next ones
    // open.
    for (db::DataControl *control : controls)
        core::ResumeNext({[control] { control->Close(); }});
}

} // namespace

void Form1::point(db::DataControl *control, const QString &database, const QString &source)
{
    // The three calls are one step: if one throws, the rest are skipped, and the control is not
    // opened on a half-set source.
    core::ResumeNext({[&] {
        control->setDatabaseName(database);
        control->setRecordSource(source);
        common::BofEof(*control);
    }});
}

void Form1::before(Step step)
{
    switch (step) {
    case Step::JournalUpload:
    case Step::SalesmanDownload:
    case Step::Clearing:
        ProgressBar1->show();
        break;
    case Step::JournalDownload:
        ProgressBar1->show();
        ProgressBar1->setValue(1);
        break;
    case Step::CustomerAccounts:
        ProgressBar1->show();
        closeAll({DataTemp, DataCari, DataCariHar});
        break;
    case Step::StockSerials:
        ProgressBar1->show();
        closeAll({DataTemp, DataStok, DataStokHar, DataMevcut});
        break;
    case Step::Invoices:
    case Step::SalesmanUpload:
        closeAll({DataTemp, DataTablet});
        break;
    // after() has no case for this step: both controls stay closed, and hiding the bar is left to
    // the end of the routine.
    case Step::StockTotals:
        closeAll({DataTemp, DataMevcut});
        ProgressBar1->show();
        break;
    // Command3_Click points these four again through showLocalLists, after a clearing or a failed
    // copy; when the clearing itself fails, the window unloads instead.
    case Step::ClearingCopy:
        // The recordsets of the window let go of the files the clearing writes.
        closeAll({DataCari, DataCariHar, DataStok, DataStokHar});
        break;
    default:
        break;
    }
}

void Form1::after(Step step)
{
    // A step of an upload ends as a routine of its own always has: the bar hidden and the events let through.
    const auto stepEnds = [this] {
        // Must come before hide(): it puts the bar back as it stood before the wait, visibility
        // included, and could otherwise show it again.
        endBusyWait();
        ProgressBar1->hide();
        ui::doEvents();
    };
    const auto company = [this](const QString &file) { return windowsPath(PathKind::CompanyFile, Paths, file); };
    switch (step) {
    // before() does nothing for these steps, so a wait display is all there is to undo.
    case Step::Registry:
    case Step::CentralTest:
    case Step::FolderNumbers:
        endBusyWait();
        break;
    case Step::JournalUpload:
        ProgressBar1->hide();
        break;
    case Step::CustomerAccounts:
        point(DataTemp, windowsPath(PathKind::LocalFile, Paths, core::files::kCari),
              QStringLiteral("Select * From CariHareket Where Yeni=1"));
        point(DataCari, company(core::files::kCari), core::tables::kCariKartlar);
        point(DataCariHar, company(core::files::kCari), core::tables::kCariHareket);
        stepEnds();
        break;
    case Step::StockSerials:
        point(DataTemp, windowsPath(PathKind::LocalFile, Paths, QStringLiteral("Serino.mdb")),
              QStringLiteral("Select * From Serino Where Yeni=1"));
        // DataStok holds serial numbers from here on, not the product cards showLocalLists gives
        // it; what it lists depends on the last step.
        point(DataStok, company(core::files::kSeriNo), core::tables::kSeriNo);
        point(DataStokHar, company(core::files::kStok), core::tables::kStokHareket);
        point(DataMevcut, company(core::files::kFatura), core::tables::kGirenCikan);
        stepEnds();
        break;
    case Step::Invoices:
        stepEnds();
        break;
    case Step::SalesmanUpload:
        closeAll({DataTemp, DataTablet});
        break;
    case Step::JournalDownload:
    case Step::SalesmanDownload:
        if (step == Step::JournalDownload)
            closeAll({DataTemp, DataStok});
        else
            closeAll({DataTemp, DataTablet, DataStok});
        // The download's routine ends, and the stock totals begin as a routine of their own; its failures are said
        // with theirs, before the program ends.
        endRoutine(false);
        beginRoutine();
        break;
    default:
        break;
    }
}

void Form1::showCentralCustomers()
{
    if (DataCari->hasRecordset())
        DataCari->Close();
    DataCari->setDatabaseName(windowsPath(PathKind::CompanyFile, Paths, core::files::kCari));
    DataCari->setRecordSource(core::tables::kCariKartlar);
    DataCari->Refresh();
}

// Does not go through point(), because an unreadable table must raise its error and not pass for a
// count of 0, which would offer the download.
int Form1::listPending(const QString &database, const QString &select, const QVariantList &parameters)
{
    DataPls->setDatabaseName(database);
    DataPls->setRecordSource(select, parameters);
    common::BofEof(*DataPls);
    return DataPls->Recordset()->RecordCount();
}

// Needs an earlier listPending(): the database, query and parameters are those it left in DataPls.
int Form1::listPendingAgain()
{
    common::BofEof(*DataPls);
    return DataPls->Recordset()->RecordCount();
}

void Form1::say(const QString &words)
{
    ui::MsgBox(words, ui::vbOKOnly, io::exeName());
}

} // namespace transfer
