/*
 * Handles the two buttons of the invoice screen, printing and closing. A print runs in a fixed
 * order: pick the printer, collect the ticked lines in GunData, check the number and the layout,
 * record the invoice, find its header in Fatura, then read the values and print; a step that is
 * refused ends the run before the next. The recording hands its VAT to the printout through
 * VatTotals in the shared state. While it works, the customer list is lent to the VAT account, and
 * BusyState marks the list moves that belong to it.
 */
#include "invoices/InvoiceButtons.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/TableNames.h"
#include "core/posting/InvoiceRecording.h"
#include "invoices/InvoiceLayout.h"
#include "invoices/InvoicePrintout.h"
#include "invoices/InvoiceScreen.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/io/WinPath.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "shell/OptionSettings.h"
#include "shell/ProgramState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/InvoiceFrameArea.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>

#include <utility>

namespace invoices {

namespace {

const QString kSize = QStringLiteral("Size");
const QString kWarning = QStringLiteral("Dikkat");
// The equals sign is part of the CariKod itself, so the code goes through db::quote like that of a
// customer.
const QString kVatAccount = QStringLiteral("=110");

void warn(const QString &message)
{
    ui::MsgBox(message, ui::vbCritical | ui::vbOKOnly, kWarning);
}

QString dataFolder(const shell::DataControlsArea &data)
{
    // The layout file and the recording use the folder that holds the Fatura database. The name is
    // made a local path first, so that QFileInfo can split off its last part.
    return QFileInfo(io::toLocalPath(data.Fatura->DatabaseName())).absolutePath();
}

// Puts the customer list on a record source and a card. The journal list stays the invoice screen's: the customer
// list's record change only refreshes it while the screen is open (the grid's row change resets BusyState on the
// way, so 100 alone would not keep it).
void showCard(shell::DataControlsArea &data, shell::SharedState &state, const QString &source,
              const QVariantList &parameters, const QString &cariKod)
{
    // The guard puts back whatever state the caller had, not idle, even when the new source or the
    // search throws.
    const int busy = std::exchange(state.BusyState, common::busy::kJournalListMoving);
    const auto idle = qScopeGuard([&state, busy] { state.BusyState = busy; });
    data.CariData->setRecordSource(source, parameters);
    common::BofEof(*data.CariData);
    // The result of the search is dropped: a code that is not in the list raises no message here.
    data.CariData->Recordset()->FindFirst(QStringLiteral("CariKod=") + db::quote(cariKod));
}

} // namespace

InvoiceButtons::InvoiceButtons(shell::InvoiceFrameArea &invoice, shell::DataControlsArea &data,
                               shell::SharedState &state, shell::WindowServices &window, InvoiceScreen &invoiceScreen)
    : m_invoice(invoice), m_data(data), m_state(state), m_window(window), m_invoiceScreen(invoiceScreen)
{
    // Each button passes its place in FatCmd, so the order of that array decides what a press
    // does: 0 closes, any other index prints.
    for (int i = 0; i < int(m_invoice.FatCmd.size()); ++i)
        connect(m_invoice.FatCmd[i], &QPushButton::clicked, this, [this, i] { FatCmd_Click(i); });
}

void InvoiceButtons::FatCmd_Click(int index)
{
    if (index == 0) {
        close();
        return;
    }
    // The stored printer name comes first, with the text of menu item 10 as the fallback. A failed
    // selection returns before anything is recorded, so no invoice number is used up.
    const QString printer = shell::OptionSettings().text(kSize, QStringLiteral("Prnn"), m_invoice.MnPop.at(10)->text());
    if (!print::SelectPrinter(printer))
        return;
    // No second press while this one prints: the event passes of the refreshes take no user input either.
    m_invoice.FatCmd.at(1)->setEnabled(false);
    // The button has to come back on both ways out; the exception then goes on to the caller
    // unchanged.
    try {
        PrintInvoice();
    } catch (...) {
        m_invoice.FatCmd.at(1)->setEnabled(true);
        throw;
    }
    m_invoice.FatCmd.at(1)->setEnabled(true);
}

void InvoiceButtons::close()
{
    // Without a customer code there is no card to write and no journal to show, so only the last
    // three steps run.
    const QString code = m_invoiceScreen.cariKod();
    if (!code.isEmpty()) {
        try {
            db::Database cari(m_data.CariData->DatabaseName());
            db::Transaction saving(cari);
            // The values follow the order of the question marks: boxes 2 to 5, then box 9, and the
            // code for the Where clause. Box 1, the customer's title, is not written back.
            cari.Execute(QStringLiteral("Update CariKartlar Set Adres1=?, Adres2=?, VergiDa=?, VergiNo=?, Email=? "
                                        "Where CariKod=?"),
                         {m_invoice.Fat.at(2)->text(), m_invoice.Fat.at(3)->text(), m_invoice.Fat.at(4)->text(),
                          m_invoice.Fat.at(5)->text(), m_invoice.Fat.at(9)->text(), code});
            saving.commit();
        } catch (const std::exception &error) {
            // A card that could not be saved does not keep the screen open: after the warning the
            // close goes on, and what was edited in the boxes is not stored.
            warn(QStringLiteral("Cari Kart Kaydedilemedi\n") + QString::fromUtf8(error.what()));
        }
        // The list leaves the day of the invoice and takes all journal rows of the customer, the
        // latest first.
        m_data.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod=? Order By Tarih Desc"),
                                            {code});
        common::BofEof(*m_data.HareketData);
    }
    m_invoice.FatDuzChk->setChecked(false);
    m_invoice.FatFrame->hide();
    // Opening the screen leaves BusyState at kJournalListMoving, so the close has to set it to
    // idle.
    m_state.BusyState = common::busy::kIdle;
}

void InvoiceButtons::PrintInvoice()
{
    InvoiceScreen &screen = m_invoiceScreen;
    // A plain print never calls record, so these zeros are what keeps VAT rows, and the figures of
    // an earlier invoice, off its form.
    m_state.VatTotals = {};

    QVariantList parameters;
    QString selection;
    // With no line ticked the press ends without a message and without touching any record.
    if (!selectTicked(selection, parameters))
        return;

    const QString folder = dataFolder(m_data);
    const QString number = m_invoice.Fat.at(0)->text();
    // Read once, because the box is cleared before this method ends and the whole run must follow
    // one mode.
    const bool plain = screen.plain();
    InvoiceRecording recording(folder, m_window.yearlyNumbers());
    InvoiceLayout layout;
    try {
        // Number and layout are checked before anything is written, so a missing or broken
        // FatSatir.Dat cannot leave an invoice recorded that has no form to print on. A plain
        // print repeats a number that already exists, so it skips the number check.
        if (!plain)
            recording.checkNumber(number);
        layout = InvoiceLayout::read(folder + QStringLiteral("/FatSatir.Dat"));
    } catch (const InvoiceRefused &refused) {
        warn(refused.message());
        return;
    }

    // One moment serves both the recorded invoice and the date and time on paper, so they agree
    // even when recording takes a while.
    const QDateTime now = io::Clock::now();

    // While the invoice posts its VAT the customer list shows the VAT account's card, on the whole card table;
    // whatever happens it comes back to its own record source and the invoice's customer (not the card that
    // the title box names, nor the sale in progress).
    const QString keptSource = m_data.CariData->RecordSource();
    const QVariantList keptParameters = m_data.CariData->parameters();
    // The guard stands after the two kept values it refers to and so runs before they are
    // destroyed. It must not let an exception out, since one leaving a destructor ends the
    // program.
    const auto customersBack = qScopeGuard([&] {
        try {
            showCard(m_data, m_state, keptSource, keptParameters, screen.cariKod());
        } catch (const std::exception &) {
            // The list stays where the recording left it; the invoice itself is unaffected.
        }
    });
    if (!plain && !record(recording, number, selection, parameters, now))
        return;

    // The header of the number box's invoice; moving to it points the invoice lines at the same number.
    m_state.BusyState = common::busy::kJournalListMoving;
    common::BofEof(*m_data.Fatura);
    // The search uses the text of the number box. A plain print of a number that was never
    // recorded ends here.
    if (!m_data.Fatura->Recordset()->FindFirst(QStringLiteral("FaturaNo=") + db::quote(number))) {
        warn(QStringLiteral("Fatura Bulunamadı"));
        m_state.BusyState = common::busy::kIdle;
        return;
    }
    printOut(layout, printData(now), plain);
    // After a plain print this sets off FatDuzChk_Click, which shows the uninvoiced lines again
    // and sets BusyState to moving. The idle state therefore has to be set after it.
    m_invoice.FatDuzChk->setChecked(false);
    m_state.BusyState = common::busy::kIdle;
}

bool InvoiceButtons::selectTicked(QString &selection, QVariantList &parameters)
{
    selection = m_invoiceScreen.ticked(parameters);
    // GunData is put on the journal's own database before it gets the query. The query and its
    // parameters also go back to the caller, so that the recording selects by the same conditions
    // as the list tested here.
    m_data.GunData->setDatabaseName(m_data.HareketData->DatabaseName());
    m_data.GunData->setRecordSource(selection, parameters);
    common::BofEof(*m_data.GunData);
    return m_data.GunData->Recordset()->RecordCount() != 0;
}

bool InvoiceButtons::record(const InvoiceRecording &recording, const QString &number, const QString &selection,
                            const QVariantList &parameters, const QDateTime &now)
{
    InvoiceScreen &screen = m_invoiceScreen;
    InvoiceValues values;
    values.number = number;
    values.cariKod = screen.cariKod();
    values.terminalNo = m_state.TerminalNo;
    // The menu text is the VAT mode itself: only the exact words "Kdv Dahil" mean included, and
    // any other text counts as excluded.
    values.vatIncluded = m_invoice.MnPop.at(13)->text() == u"Kdv Dahil";
    values.lineLimit = m_state.InvoiceLineLimit;
    values.now = now;
    values.selection = selection;
    values.selectionParameters = parameters;
    showCard(m_data, m_state, core::tables::kCariKartlar, {}, kVatAccount);
    try {
        const InvoiceRecording::Recorded recorded = recording.record(values);
        // The shared state changes only after record has returned, so a refused or failed invoice
        // leaves VatTotals at the zeros PrintInvoice set.
        m_state.VatTotals = recorded.vat;
        m_state.CurrentDigerId = recorded.digerId;
    } catch (const InvoiceRefused &refused) {
        warn(refused.message());
        return false;
    } catch (const std::exception &error) {
        warn(QStringLiteral("Fatura Kaydedilemedi\n") + QString::fromUtf8(error.what()));
        return false;
    }
    // Back on the invoice's customer, the VAT card's new totals read again.
    showCard(m_data, m_state, core::tables::kCariKartlar, {}, screen.cariKod());
    // The number is stored without its S: S000124 becomes 000124, from which nextNumber makes
    // S000125 at the next opening. The copy is needed because remove changes the string in place.
    // A refused invoice never gets here, so its number is offered again.
    QString digits = number;
    shell::OptionSettings().saveText(kSize, QStringLiteral("FatNo"), digits.remove(QLatin1Char('S')));
    common::BofEof(*m_data.GunData);
    return true;
}

InvoicePrintData InvoiceButtons::printData(const QDateTime &now)
{
    InvoicePrintData data;
    data.time = now;
    // Boxes 1 to 5 fill header entries 0 to 4; box 0 holds the invoice number, which is not among
    // them.
    for (int i = 0; i < 5; ++i)
        data.header[i] = m_invoice.Fat.at(i + 1)->text();
    // These are the lines of the right invoice only because the move to the header in PrintInvoice
    // made Fatura_Reposition bind them to the number. This method must not be called before that
    // move.
    const auto lines = m_data.FatHareket->Recordset();
    for (lines->MoveFirst(); !lines->Eof(); lines->MoveNext())
        data.lines.push_back(
            {vb::CStr(lines->value(QStringLiteral("FatAciklama"))), lines->value(QStringLiteral("FatKdv")).toDouble(),
             vb::CStr(lines->value(QStringLiteral("Birim"))), lines->value(QStringLiteral("FatMiktar")).toDouble(),
             lines->value(QStringLiteral("FatFiyat")).toDouble(), lines->value(QStringLiteral("FatTutar")).toDouble()});
    const auto header = m_data.Fatura->Recordset();
    data.lineTotal = header->value(QStringLiteral("FatTop")).toDouble();
    data.grossTotal = header->value(QStringLiteral("Toplam")).toDouble();
    data.vat = m_state.VatTotals;
    // The balance is queried afresh by customer code, so it does not depend on the row the
    // customer list stands on. If the card is gone, both texts stay empty.
    db::Database cari(m_data.CariData->DatabaseName());
    const auto card = cari.OpenRecordset(QStringLiteral("Select Bakiye, Hesap From CariKartlar Where CariKod=?"),
                                         {m_invoiceScreen.cariKod()});
    if (!card->Eof()) {
        data.balance = vb::CStr(card->value(QStringLiteral("Bakiye")));
        data.balanceSide = vb::CStr(card->value(QStringLiteral("Hesap")));
    }
    // The flags come from the marks in the menu, not from the stored string: item 4 ticked gives
    // '1' at position 4.
    for (int i = 0; i < 10; ++i)
        data.flags[i] = m_invoice.MnPop.at(i)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    data.lineLimit = m_state.InvoiceLineLimit;
    data.quantityFormat = m_state.QuantityFormat;
    data.today = io::Clock::today();
    const shell::OptionSettings settings;
    const QString fontName = settings.text(QStringLiteral("Font"), QStringLiteral("YazFontName"));
    // A stored size counts only together with a stored name, and falls back to 10 when it is not a
    // number. With no name the defaults of InvoicePrintData stay.
    if (!fontName.isEmpty()) {
        data.fontName = fontName;
        const QString size = settings.text(QStringLiteral("Font"), QStringLiteral("YazFontSize"));
        data.fontSize = vb::IsNumeric(size) ? vb::CDbl(size) : 10;
    }
    return data;
}

void InvoiceButtons::printOut(const InvoiceLayout &layout, const InvoicePrintData &data, bool plain)
{
    print::Printer &printer = print::Printer::instance();
    try {
        // endDoc stands inside the try, so a failure in ending the document cancels it too. By now
        // a normal invoice is already recorded and stays so; the message says this, while a plain
        // print has recorded nothing.
        printInvoice(layout, data, printer);
        printer.endDoc();
    } catch (const std::exception &error) {
        printer.killDoc();
        warn((plain ? QStringLiteral("Fatura Yazdırılamadı") : QStringLiteral("Fatura Kaydedildi, Yazdırılamadı"))
             + QLatin1Char('\n') + QString::fromUtf8(error.what()));
    }
}

} // namespace invoices
