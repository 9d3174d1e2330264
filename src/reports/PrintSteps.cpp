#include "reports/PrintSteps.h"

#include "common/DataRefresh.h"
#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"
#include "core/totals/ReceiptCsvExport.h"
#include "core/totals/StatementTable.h"
#include "shell/ConnectionModes.h"
#include "shell/Screen.h"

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

PrintSteps::PrintSteps(shell::Screen &form, shell::ConnectionModes &connection)
    : m_form(form), m_connection(connection)
{
}

QString PrintSteps::workFile()
{
    return io::toLocalPath(io::programFolder() + u'/' + common::files::kDataTemp);
}

void PrintSteps::BuildStatementTable(const QString &cariKod, const QDate &day)
{
    shell::Screen &f = m_form;
    m_rebuildFailed = false;
    try {
        StatementTable::rebuild(workFile(), f.CariHarData->DatabaseName(), cariKod, day);
    } catch (const StatementError &) {
        m_rebuildFailed = true;
    }
    f.DateCriterion = StatementTable::fromCriterion(day);
    f.CariHarData->setRecordSource(StatementTable::listedMovementsSql(day), {cariKod});
    tryBofEof(*f.CariHarData);

    f.DataTmp->setDatabaseName(workFile());
    f.DataTmp->setRecordSource(common::tables::kCariHareket);
    if (!m_rebuildFailed) {
        try {
            common::BofEof(*f.DataTmp);
            return;
        } catch (const std::exception &) {
            m_rebuildFailed = true;
        }
    }
    // Whatever the work table still holds may be another customer's statement: show none.
    f.DataTmp->Close();
}

void PrintSteps::ShowStatement()
{
    shell::Screen &f = m_form;
    f.CariHesCmd->setEnabled(true);
    if (!m_rebuildFailed)
        tryBofEof(*f.DataTmp);
    f.CariFrame->raise();
    f.CariFrame->show();
    if (m_rebuildFailed)
        ui::MsgBox(QStringLiteral("Cari hesap dökümü hazırlanamadı."), ui::vbExclamation, QStringLiteral("Dikkat"));
}

void PrintSteps::ExportReceiptCsv(int index, const QString &firstLineMark)
{
    shell::Screen &f = m_form;
    if (!f.FtpVar->isChecked() || index != 1 || !firstLineMark.isEmpty())
        return;
    ReceiptCsvRequest request;
    request.terminalNo = f.TerminalNo;
    request.receiptNo = f.CurrentReceiptNo;
    f.CurrentReceiptNo.clear();
    request.now = io::Clock::now();
    request.journalFile = f.HareketData->DatabaseName();
    request.linesSql = f.HareketData->RecordSource();
    request.linesParameters = f.HareketData->parameters();
    request.folder = io::driveRoot(u'C');
    QString name;
    try {
        const auto customers = f.CariData->Recordset();
        request.customerCode = customers->value(0);
        name = ReceiptCsvExport::write(request);
    } catch (const std::exception &) {
        return;
    }
    // The journal list shows the lines' new marks.
    tryBofEof(*f.HareketData);
    m_connection.UploadReceiptFile(name);
}

} // namespace reports
