/*
 * Turns one press of a receipt button into a printed page. The press sets a date range, narrows
 * the shared journal list to the wanted lines, sums them into a ReceiptPrintRun, copies what the
 * page shows into a plain input and hands both to ReceiptPage. The order is fixed: the sums and
 * the page read whatever selection HareketData holds at that moment, and the list and VAT queries
 * both use the DateCriterion written before them. Once the choice of lines has begun, each way out
 * goes through closeRun, which gives the journal list its full contents back.
 */
#include "reports/ReceiptPrinting.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/JournalKinds.h"
#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "reports/PrintSteps.h"
#include "reports/ReceiptPage.h"
#include "shell/CompanyInfoFile.h"
#include "shell/OptionSettings.h"
#include "shell/PrinterChoice.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/areas/CollectionFrameArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/OptionMenusArea.h"
#include "shell/areas/PrintPanelArea.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

#include <optional>

namespace reports {

namespace {

// The caption of Command5(2) is also where the armed state is stored: Command5_Click compares the
// button's text with this one. Code elsewhere that arms the button has to write exactly the same
// text, or the press would only arm it again.
const QString kArmed = QStringLiteral("Yazdır");
const QString kIdle = QStringLiteral("Tümünü Yazdır");

// Reads the row CariData stands on at the moment of the call, so a move of the customer list in
// the middle of a run would mix two customers.
QString customerCode(const shell::DataControlsArea &data)
{
    return vb::CStr(data.CariData->Recordset()->value(QStringLiteral("CariKod")));
}

bool hasRows(const db::DataControl &control)
{
    return control.Recordset()->RecordCount() > 0;
}

void sayNotPrinted(const QString &why)
{
    ui::MsgBox(QStringLiteral("Fiş yazdırılamadı..!\n") + why, ui::vbExclamation, QStringLiteral("Dikkat"));
}

QString field(const db::Recordset &rows, const char *name)
{
    return vb::CStr(rows.value(QString::fromLatin1(name)));
}

// Null counts as 0 and is caught before the conversion.
double number(const db::Recordset &rows, const char *name)
{
    const QVariant value = rows.value(QString::fromLatin1(name));
    return value.isNull() ? 0.0 : vb::CDbl(value);
}

// Copies the current row without moving the list. Date, quantity and price stay variants, so the
// page can still tell Null from 0; the two amounts arrive as plain numbers.
ReceiptPage::Line receiptLine(const db::Recordset &rows)
{
    ReceiptPage::Line line;
    line.status = field(rows, "Durum");
    line.amount = number(rows, "Tutar");
    line.collected = number(rows, "Tahsilat");
    line.date = rows.value(QStringLiteral("Tarih"));
    line.salesman = field(rows, "Plasiyer");
    line.productName = field(rows, "StokAd");
    line.productCode = field(rows, "StokKod");
    line.unit = field(rows, "Birim");
    line.quantity = rows.value(QStringLiteral("Miktar"));
    line.price = rows.value(QStringLiteral("Fiyat"));
    return line;
}

} // namespace

ReceiptPrinting::ReceiptPrinting(shell::EntryLineArea &entry, shell::PrintPanelArea &printPanel,
                                 shell::CollectionFrameArea &collection, shell::OptionMenusArea &options,
                                 shell::DataControlsArea &data, shell::SharedState &state, PrintSteps &steps)
    : m_entry(entry), m_printPanel(printPanel), m_collection(collection), m_options(options), m_data(data),
      m_state(state), m_steps(steps)
{
}

// The day is written into the text instead of being bound, so the clause can be joined with others
// and kept in DateCriterion without values of its own. The third of May becomes 05/03.
QString ReceiptPrinting::fromClause(const QDate &day)
{
    return QStringLiteral("Tarih>=#%1 00:00:00#").arg(day.toString(QStringLiteral("MM/dd/yyyy")));
}

// Ends at the last second of the day, so lines stamped with a time of that day are still inside.
QString ReceiptPrinting::toClause(const QDate &day)
{
    return QStringLiteral("Tarih<=#%1 23:59:59#").arg(day.toString(QStringLiteral("MM/dd/yyyy")));
}

void ReceiptPrinting::selectReceiptPrinter()
{
    const QString name = shell::OptionSettings().text(QStringLiteral("Size"), QStringLiteral("Dökn"),
                                                      m_state.ReceiptPrinterName);
    // Selecting the printer already current would start it over and lose the paper it was given.
    if (print::Printer::instance().deviceName() != name)
        print::SelectPrinter(name);
}

void ReceiptPrinting::BuildStatementTable(const QDate &day)
{
    m_steps.BuildStatementTable(customerCode(m_data), day);
}

void ReceiptPrinting::ShowStatement()
{
    m_steps.ShowStatement();
}

void ReceiptPrinting::ExportReceiptCsv(const ReceiptPrintRun &run)
{
    // Only the day receipt's own button exports.
    m_steps.ExportReceiptCsv(1, run.FirstLineMark);
}

void ReceiptPrinting::PressCommand1()
{
    m_printPanel.Command1->click();
}

// A press ends in one of three ways: the statement is shown, the all-lines print is armed, or the
// run goes on to select and print. The first two return before the journal list is pointed
// elsewhere, so they skip closeRun and reset BusyState themselves.
void ReceiptPrinting::Command5_Click(int index)
{
    ReceiptPrintRun run;
    run.PrintDate = m_printPanel.DTPicker1->Value();
    // Raised before the list is touched. Each return below has to lower it again, directly or
    // through closeRun; a new early return must do the same.
    m_state.BusyState = common::busy::kJournalListMoving;

    // The statement is rebuilt on every press but the one that prints an armed all-lines print.
    const bool armed = m_printPanel.Command5.at(2)->text() == kArmed;
    if (!armed) {
        core::ResumeNext({
            [&] { m_state.DateCriterion = fromClause(run.PrintDate); },
            [&] { BuildStatementTable(run.PrintDate); },
        });
    }
    // The disabled button is a mark that counts once: enabling it here makes the next press print
    // instead of showing the statement again.
    if (!m_printPanel.CariHesCmd->isEnabled()) {
        m_printPanel.CariHesCmd->setEnabled(true);
        ShowStatement();
        m_state.BusyState = common::busy::kIdle;
        return;
    }

    if (index == 2) {
        if (!armed) {
            m_printPanel.Command5.at(1)->setEnabled(false);
            m_printPanel.Command5.at(2)->setText(kArmed);
            m_state.BusyState = common::busy::kIdle;
            return;
        }
        // An armed press skipped the block above, so the criterion is built here from the day the
        // picker shows now. It has no upper end: all later lines are included.
        m_state.DateCriterion = fromClause(run.PrintDate);
        m_printPanel.Command5.at(1)->setEnabled(true);
        m_printPanel.Command5.at(2)->setText(kIdle);
    } else {
        // Closes the range that was left open for the statement, so that both the lines and the
        // VAT sum stay within the one day.
        m_state.DateCriterion = fromClause(run.PrintDate) + QStringLiteral(" And ") + toClause(run.PrintDate);
        if (!chooseDayLines(run)) {
            closeRun();
            return;
        }
    }

    // The sums must be complete before printPage, which receives the run as const. A failed
    // selection has already shown its message, so only the clean-up remains.
    if (selectLines(run)) {
        sumLines(run);
        sumVat(run);
        printPage(run, index);
    }
    closeRun();
}

// Has to run before selectLines, because it takes the receipt number from the list as the user
// last saw it. It only fills the filter; the query itself is built later.
bool ReceiptPrinting::chooseDayLines(ReceiptPrintRun &run)
{
    bool any = false;
    // A list that cannot be read leaves this false and is treated like an empty one.
    core::ResumeNext({[&] { any = hasRows(*m_data.HareketData); }});
    if (!any)
        return false;
    core::ResumeNext({[&] {
        db::Recordset &journal = *m_data.HareketData->Recordset();
        // closeRun sorts the list newest first, so after an earlier run this row is the customer's
        // latest line.
        journal.MoveFirst();
        const QString receipt = vb::CStr(journal.value(QStringLiteral("SeriNo")));
        // A disabled DokNoYaz asks for a single receipt. If the first row's number is A12, the
        // filter is SeriNo=? with A12 bound. If that number is empty, an open collection frame
        // selects the lines that have a number, and a closed one those that have none. With the
        // button enabled and the frame closed no filter is set and the whole day prints.
        const bool byNumber = !m_printPanel.DokNoYaz->isEnabled();
        if (byNumber && !receipt.isEmpty()) {
            run.LineFilter = QStringLiteral("SeriNo=?");
            run.FilterValues = {receipt};
        } else if (m_collection.TahsilatFrame->isVisible()) {
            run.LineFilter = QStringLiteral("SeriNo<>''");
        } else if (byNumber) {
            run.LineFilter = QStringLiteral("(SeriNo Is Null Or SeriNo='')");
        }
    }});
    // Cleared only after the filter has read it, so the next press is not taken for a
    // single-receipt print.
    m_printPanel.DokNoYaz->setEnabled(true);
    return true;
}

bool ReceiptPrinting::selectLines(const ReceiptPrintRun &run)
{
    QString query = QStringLiteral("Select * From Datam Where CariKod=?");
    if (!run.LineFilter.isEmpty())
        query += QStringLiteral(" And ") + run.LineFilter;
    query += QStringLiteral(" And ") + m_state.DateCriterion + QStringLiteral(" Order By Tarih");
    try {
        // The bound values follow the order of the question marks: the customer's code first, then
        // those of the filter. The ascending order matters too, since the first row supplies both
        // the transfer mark and the receipt number.
        m_data.HareketData->setRecordSource(query, QVariantList{customerCode(m_data)} + run.FilterValues);
        common::BofEof(*m_data.HareketData);
        return true;
    } catch (const std::exception &error) {
        // Lines that could not be selected are not printed as if they were none.
        sayNotPrinted(QString::fromUtf8(error.what()));
        return false;
    }
}

// Sales add their Tutar; other lines count only with a positive Tahsilat and when not cancelled,
// and their StokAd picks the total. A sale of 100 followed by a "Nakit Tahsilat" of 40 gives
// SalesTotal 100 and CashTotal 40. A collection under another name enters none of the totals.
void ReceiptPrinting::sumLines(ReceiptPrintRun &run)
{
    core::ResumeNext({[&] {
        db::Recordset &rows = *m_data.HareketData->Recordset();
        if (rows.RecordCount() == 0)
            return;
        rows.MoveFirst();
        // Stays empty when there are no lines or the mark itself is empty; printPage exports only
        // in that case.
        run.FirstLineMark = vb::CStr(rows.value(QStringLiteral("Sube")));
        for (; !rows.Eof(); rows.MoveNext()) {
            const QString durum = vb::CStr(rows.value(QStringLiteral("Durum")));
            if (durum == core::kinds::kSale) {
                run.SalesTotal += vb::CDbl(rows.value(QStringLiteral("Tutar")));
                continue;
            }
            const QVariant collected = rows.value(QStringLiteral("Tahsilat"));
            const double amount = collected.isNull() ? 0.0 : vb::CDbl(collected);
            if (amount <= 0 || durum == core::kinds::kCancelled)
                continue;
            const QString kind = vb::CStr(rows.value(QStringLiteral("StokAd")));
            if (kind == u"Nakit Tahsilat")
                run.CashTotal += amount;
            else if (kind == u"Kredi Kartı Tahsilat")
                run.CardTotal += amount;
            else if (kind == u"Çek Tahsilat")
                run.ChequeTotal += amount;
            else if (kind == u"Senet Tahsilat")
                run.NoteTotal += amount;
        }
        // The loop ended behind the last row, and pageInput reads the receipt number from the
        // current row before it moves the list itself.
        rows.MoveFirst();
    }});
}

// Reads another table through a connection of its own, opened on the file CariHarData uses.
// DateCriterion fits here as well because it names no column but Tarih. The sum follows the
// customer and the dates, not the run's receipt filter.
void ReceiptPrinting::sumVat(ReceiptPrintRun &run)
{
    run.VatValue = 0;
    core::ResumeNext({[&] {
        const QString file = m_data.CariHarData->DatabaseName();
        m_state.AdoConn = std::make_unique<db::Database>(file);
        // Set up before the query so that it also runs when the query throws. The recordset is
        // released before the connection it came from.
        const auto close = qScopeGuard([this] {
            m_state.AdoRs.reset();
            core::ResumeNext({[&] { m_state.AdoConn->Close(); }});
            m_state.AdoConn.reset();
        });
        m_state.AdoRs = m_state.AdoConn->OpenRecordset(
            QStringLiteral("Select Sum(Alacak) From CariHareket Where CariHarKod='=110' And Carisi=? And ")
                + m_state.DateCriterion,
            {customerCode(m_data)});
        // An SQL Sum over no rows is Null, not 0; VatValue then keeps the 0 set above.
        const QVariant sum = m_state.AdoRs->RecordCount() > 0 ? m_state.AdoRs->value(0) : QVariant();
        if (!sum.isNull())
            run.VatValue = vb::CDbl(sum);
    }});
}

void ReceiptPrinting::printPage(const ReceiptPrintRun &run, int index)
{
    // The panel is off while its page prints; the control that had the focus in it keeps it, so that the focus
    // does not wander to the customer list (whose focus closes the panel).
    QPointer<QWidget> focused = QApplication::focusWidget();
    // Qt passes the focus on when the widget holding it is disabled, so it is taken away first.
    // The QPointer becomes null if the widget is destroyed during printing, and it is emptied here
    // when the focus was outside the panel, so nothing is refocused then.
    if (focused && m_printPanel.Frame3->isAncestorOf(focused))
        focused->clearFocus();
    else
        focused.clear();
    m_printPanel.Frame3->setEnabled(false);
    core::ResumeNext({[&] { common::BofEof(*m_data.HareketData); }});
    print::Printer &printer = print::Printer::instance();
    // Held back until the panel is enabled and has its focus again; the message box opens after
    // that.
    std::optional<QString> failure;
    try {
        const ReceiptPage::Input input = pageInput(index);
        // Without a paper stored for the receipt printer the page goes on the printer's own paper, not on the one
        // an earlier document left it with.
        if (!input.paper)
            printer.startOver();
        ReceiptPage::print(printer, run, input);
    } catch (const std::exception &error) {
        // Nothing of a page that failed half-way reaches the printer, and nothing is left for the next document.
        printer.killDoc();
        failure = QString::fromUtf8(error.what());
    }
    m_printPanel.Frame3->setEnabled(true);
    if (focused)
        focused->setFocus();
    if (failure) {
        sayNotPrinted(*failure);
        return;
    }
    // Reached only when the page printed without an error. The export also needs the option, the
    // day button and a first line without a mark.
    if (!m_options.FtpVar->isChecked() || index != 1 || !run.FirstLineMark.isEmpty())
        return;
    // The page is already printed at this point, so a failing export changes nothing about the
    // receipt and shows no message.
    try {
        ExportReceiptCsv(run);
    } catch (const std::exception &) {
    }
}

ReceiptPage::Input ReceiptPrinting::pageInput(int index)
{
    ReceiptPage::Input in;
    in.company = m_state.CompanyInfo;
    in.fontSize = shell::CompanyInfoFile::printSize(m_state.CompanyInfo);
    in.a5 = m_options.A5->isChecked();
    // With A5 ticked the paper is fixed, so printPage does not start the printer over. Otherwise
    // the value may be empty, which is what triggers that restart.
    in.paper = in.a5 ? std::optional<int>(78) : shell::PrinterChoice::receiptPaper();
    in.customerName = m_entry.Text1.at(0)->text();
    db::Recordset &rows = *m_data.HareketData->Recordset();
    // Must come before the loop, which leaves the list at its end. With no lines the number
    // becomes empty; for A5 the shared number is left as it was.
    if (!in.a5)
        m_state.CurrentReceiptNo = rows.RecordCount() > 0 && !rows.Eof() ? field(rows, "SeriNo") : QString();
    in.receiptNo = m_state.CurrentReceiptNo;
    in.allLines = index == 2;
    in.today = io::Clock::today();
    if (rows.RecordCount() > 0)
        rows.MoveFirst();
    for (; rows.RecordCount() > 0 && !rows.Eof(); rows.MoveNext())
        in.lines.push_back(receiptLine(rows));
    const db::Recordset &card = *m_data.CariData->Recordset();
    in.hesap = field(card, "Hesap");
    in.bakiye = number(card, "Bakiye");
    in.nameOwnLine = m_options.AraVer->isChecked();
    in.collecting = m_collection.TahsilatFrame->isVisible();
    in.discountText = m_entry.Text2.at(3)->text();
    in.priceFormat = m_state.PriceFormat;
    in.quantityFormat = m_state.QuantityFormat;
    in.bottomLines = m_state.BottomLines;
    return in;
}

// Points the journal list back at all of the customer's lines, newest first, and only then lowers
// BusyState, so the refill still counts as busy.
void ReceiptPrinting::closeRun()
{
    core::ResumeNext({
        [&] {
            m_data.HareketData->setRecordSource(
                QStringLiteral("Select * From Datam Where CariKod=? Order By Tarih Desc"), {customerCode(m_data)});
        },
        [&] { common::BofEof(*m_data.HareketData); },
    });
    m_state.BusyState = common::busy::kIdle;
    // With FtpVar ticked, Command1 presses Command5(1) in turn, which would end here again; this
    // test keeps the two buttons from pressing each other without end.
    if (!m_collection.TahsilatFrame->isVisible() && !m_options.FtpVar->isChecked())
        PressCommand1();
}

} // namespace reports
