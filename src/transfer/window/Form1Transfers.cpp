/*
 * Runs the transfer window's uploads and downloads and turns their outcome into messages and
 * button states. Between beginRoutine and endRoutine, a transfer click disables its button, hides
 * the alternatives, runs the transfer and hands the TransferAnswer to showUploadAnswer or
 * showDownloadAnswer. These offer a retry, stop and close the window, or go on and add the
 * failures to the shared m_report. A finished upload brings up the matching download button, in
 * the salesman's case sometimes after a wait, and a finished download closes the window.
 */
#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Waits.h"
#include "transfer/operations/CentralToSalesman.h"
#include "transfer/operations/CentralToTablet.h"
#include "transfer/operations/SalesmanToCentral.h"
#include "transfer/operations/SalesmanWait.h"
#include "transfer/operations/StockTotals.h"
#include "transfer/operations/TabletArchive.h"
#include "transfer/operations/TabletToCentral.h"
#include "transfer/window/Form1.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>

namespace transfer {

// Returns whether the step was allowed to run, not whether it succeeded: failures only reach
// m_report, and a refusal by beginRoutine leaves the report untouched.
bool Form1::runAlone(const std::function<FailureTally()> &step)
{
    if (!beginRoutine())
        return false;
    m_report.add(step());
    endRoutine();
    return true;
}

void Form1::UploadCustomerAccounts()
{
    runAlone([this] { return TabletToCentral(Paths, TerminalNo.value(), progress()).customerAccounts(*this); });
}

void Form1::UploadStockAndSerials()
{
    runAlone([this] { return TabletToCentral(Paths, TerminalNo.value(), progress()).stockAndSerials(*this); });
}

void Form1::UploadInvoices()
{
    runAlone([this] { return TabletToCentral(Paths, TerminalNo.value(), progress()).invoices(*this); });
}

void Form1::DownloadGirenCikanAndExit()
{
    // Closes the window even if the run had failures; it stays open only when beginRoutine refused
    // the step.
    if (runAlone([this] { return StockTotals(Paths, progress()).run(*this); }))
        unloadNow();
}

void Form1::Command1_Click()
{
    if (!beginRoutine())
        return;
    Command1->setEnabled(false);
    Command2->hide();
    Command3->hide();
    // Lets the changed buttons be repainted before the transfer, which is called directly from
    // this click, holds up the event loop.
    ui::doEvents();
    // On false, offerAgain or stopTransfer has already ended the routine, so endRoutine must not
    // be called again here.
    if (!showUploadAnswer(Command1, TabletToCentral(Paths, TerminalNo.value(), progress()).run(*this)))
        return;
    Command1->hide();
    Command2->show();
    Command4->show();
    endRoutine();
}

void Form1::PlasiyerCmd1_Click()
{
    if (!beginRoutine())
        return;
    PlasiyerCmd1->setEnabled(false);
    Command2->hide();
    Command3->hide();
    ui::doEvents();
    const TransferAnswer answer = SalesmanToCentral(Paths, TerminalNo.value(), progress()).run(*this);
    if (!showUploadAnswer(PlasiyerCmd1, answer))
        return;
    PlasiyerCmd1->hide();
    Command2->show();
    // PlasiyerCmd2 stays hidden while Frame2 is up; Command5_Click swaps the two once the wait is
    // over.
    if (answer.next == TransferAnswer::Next::Wait)
        Frame2->show();
    else
        PlasiyerCmd2->show();
    endRoutine();
}

void Form1::Command4_Click()
{
    if (!beginRoutine())
        return;
    Command4->setEnabled(false);
    Command2->hide();
    ui::doEvents();
    showDownloadAnswer(Command4, CentralToTablet(Paths, TerminalNo.value(), progress()).run(*this));
}

void Form1::PlasiyerCmd2_Click()
{
    if (!beginRoutine())
        return;
    PlasiyerCmd2->setEnabled(false);
    Command2->hide();
    ui::doEvents();
    showDownloadAnswer(PlasiyerCmd2, CentralToSalesman(Paths, TerminalNo.value(), progress()).run(*this));
}

// Checks once per click: an answer of Wait changes nothing on screen, so the user can simply press
// again.
void Form1::Command5_Click()
{
    const SalesmanWait::Answer answer = SalesmanWait::check(*this);
    if (answer.next == SalesmanWait::Next::Stop) {
        ui::MsgBox(answer.said, ui::vbOKOnly, io::exeName());
        unloadNow();
        return;
    }
    if (answer.next == SalesmanWait::Next::Wait)
        return;
    Frame2->hide();
    PlasiyerCmd2->show();
    Command2->show();
}

void Form1::ArchiveTabletMdb()
{
    const QString said = TabletArchive(Paths, progress()).run(*this);
    if (!said.isEmpty())
        ui::MsgBox(said, ui::vbOKOnly, io::exeName());
    // Reached with or without a message, so Command1 is enabled whatever the archive step reports.
    Command1->setEnabled(true);
}

bool Form1::showUploadAnswer(QPushButton *pressed, const TransferAnswer &answer)
{
    switch (answer.next) {
    case TransferAnswer::Next::Again:
        ui::MsgBox(answer.said, ui::vbOKOnly + ui::vbExclamation, io::exeName());
        offerAgain(pressed);
        return false;
    case TransferAnswer::Next::Stop:
        stopTransfer(answer.said);
        return false;
    // Wait also lands here: it counts as a finished upload, and PlasiyerCmd1_Click tells it apart
    // afterwards.
    default:
        m_report.add(answer.failures);
        return true;
    }
}

void Form1::showDownloadAnswer(QPushButton *pressed, const TransferAnswer &answer)
{
    switch (answer.next) {
    case TransferAnswer::Next::Again:
        ui::MsgBox(answer.said, ui::vbOKOnly + ui::vbExclamation, io::exeName());
        offerAgain(pressed, false);
        return;
    case TransferAnswer::Next::Stop:
        stopTransfer(answer.said);
        return;
    // Unlike the upload case, the routine is ended here, so the download clicks have nothing left
    // to do after this call.
    default:
        m_report.add(answer.failures);
        endRoutine();
        unloadNow();
    }
}

void Form1::stopTransfer(const QString &said)
{
    m_report.clear();
    ui::MsgBox(said, ui::vbOKOnly, io::exeName());
    endRoutine(false);
    unloadNow();
}

// Ends the routine for its caller. After a download Command3 stays hidden, because the download
// clicks hide only Command2.
void Form1::offerAgain(QPushButton *pressed, bool upload)
{
    pressed->setEnabled(true);
    Command2->show();
    if (upload)
        Command3->show();
    endRoutine(false);
}

} // namespace transfer
