/*
 * Prepares and shows the account statement around a receipt print, and exports the receipt's lines
 * as a CSV file. BuildStatementTable has to run before ShowStatement: it fills the work table,
 * points the data controls at it and leaves the outcome in m_rebuildFailed, which ShowStatement
 * reads to choose between a refresh and a message. ExportReceiptCsv stands apart from these two
 * and works on the lines HareketData currently holds.
 */
#include "reports/PrintSteps.h"

#include "common/DataRefresh.h"
#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "core/totals/ReceiptCsvExport.h"
#include "core/totals/StatementTable.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"
#include "shell/ConnectionModes.h"
#include "shell/SharedState.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/OptionMenusArea.h"
#include "shell/areas/PrintPanelArea.h"
#include "shell/areas/StatementFrameArea.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>

namespace reports {

namespace {

// A refresh whose failure leaves the control as it is: the statement and print steps go on without it.
void tryBofEof(db::DataControl &control)
{
    try {
        common::BofEof(control);
    } catch (const std::exception &) {
    }
}

} // namespace

PrintSteps::PrintSteps(shell::PrintPanelArea &printPanel, shell::StatementFrameArea &statement,
                       shell::OptionMenusArea &options, shell::DataControlsArea &data, shell::SharedState &state,
                       shell::ConnectionModes &connection)
    : m_printPanel(printPanel), m_statement(statement), m_options(options), m_data(data), m_state(state),
      m_connection(connection)
{
}

QString PrintSteps::workFile()
{
    return io::toLocalPath(io::programFolder() + u'/' + core::files::kDataTemp);
}

void PrintSteps::BuildStatementTable(const QString &cariKod, const QDate &day)
{
    // Cleared on each build, so that an earlier customer's failure does not carry over.
    m_rebuildFailed = false;
    try {
        // A StatementError is kept for ShowStatement to report; other exceptions go on to the
        // caller.
        StatementTable::rebuild(workFile(), m_data.CariHarData->DatabaseName(), cariKod, day);
    } catch (const StatementError &) {
        m_rebuildFailed = true;
    }
    // The criterion and the movement list are set even after a failed rebuild, as they do not read
    // the work table.
    m_state.DateCriterion = StatementTable::fromCriterion(day);
    m_data.CariHarData->setRecordSource(StatementTable::listedMovementsSql(day), {cariKod});
    tryBofEof(*m_data.CariHarData);

    m_data.DataTmp->setDatabaseName(workFile());
    m_data.DataTmp->setRecordSource(core::tables::kCariHareket);
    if (!m_rebuildFailed) {
        try {
            common::BofEof(*m_data.DataTmp);
            return;
        } catch (const std::exception &) {
            // A table that was rebuilt but cannot be opened counts as a failed rebuild too.
            m_rebuildFailed = true;
        }
    }
    // Whatever the work table still holds may be another customer's statement: show none.
    m_data.DataTmp->Close();
}

void PrintSteps::ShowStatement()
{
    m_printPanel.CariHesCmd->setEnabled(true);
    // After a failure DataTmp was closed by the build and must stay so; a refresh could bring old
    // rows back.
    if (!m_rebuildFailed)
        tryBofEof(*m_data.DataTmp);
    m_statement.CariFrame->raise();
    m_statement.CariFrame->show();
    if (m_rebuildFailed)
        ui::MsgBox(QStringLiteral("Cari hesap dökümü hazırlanamadı."), ui::vbExclamation, QStringLiteral("Dikkat"));
}

void PrintSteps::ExportReceiptCsv(int index, const QString &firstLineMark)
{
    if (!m_options.FtpVar->isChecked() || index != 1 || !firstLineMark.isEmpty())
        return;
    ReceiptCsvRequest request;
    request.terminalNo = m_state.TerminalNo;
    request.receiptNo = m_state.CurrentReceiptNo;
    // Cleared once the request has its copy and before anything can fail, so the number is gone
    // whether or not the file gets written. The early return above leaves it in place.
    m_state.CurrentReceiptNo.clear();
    request.now = io::Clock::now();
    request.journalFile = m_data.HareketData->DatabaseName();
    // Query and parameters are taken over together, so the export selects the same lines as the
    // journal list.
    request.linesSql = m_data.HareketData->RecordSource();
    request.linesParameters = m_data.HareketData->parameters();
    request.folder = io::driveRoot(u'C');
    QString name;
    try {
        const auto customers = m_data.CariData->Recordset();
        request.customerCode = customers->value(0);
        name = ReceiptCsvExport::write(request);
    } catch (const std::exception &) {
        // Without a file there are no new marks to show and nothing to upload.
        return;
    }
    // The journal list shows the lines' new marks.
    tryBofEof(*m_data.HareketData);
    // Outside the try block, so an exception from the upload would reach the caller.
    m_connection.UploadReceiptFile(name);
}

} // namespace reports
