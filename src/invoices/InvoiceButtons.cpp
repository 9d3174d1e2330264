#include "invoices/InvoiceButtons.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/TableNames.h"
#include "invoices/InvoiceLayout.h"
#include "invoices/InvoicePrintout.h"
#include "core/posting/InvoiceRecording.h"
#include "invoices/InvoiceScreen.h"
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/Transaction.h"
#include "platform/io/Clock.h"
#include "platform/io/WinPath.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "shell/Screen.h"
#include "shell/OptionSettings.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"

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
const QString kVatAccount = QStringLiteral("=110");

void warn(const QString &message)
{
    ui::MsgBox(message, ui::vbCritical | ui::vbOKOnly, kWarning);
}

QString dataFolder(const shell::Screen &f)
{
    return QFileInfo(io::toLocalPath(f.Fatura->DatabaseName())).absolutePath();
}

// Puts the customer list on a record source and a card. The journal list stays the invoice screen's: the customer
// list's record change only refreshes it while the screen is open (the grid's row change resets BusyState on the
// way, so 100 alone would not keep it).
void showCard(shell::Screen &f, const QString &source, const QVariantList &parameters, const QString &cariKod)
{
    const int busy = std::exchange(f.BusyState, common::busy::kJournalListMoving);
    const auto idle = qScopeGuard([&f, busy] { f.BusyState = busy; });
    f.CariData->setRecordSource(source, parameters);
    common::BofEof(*f.CariData);
    f.CariData->Recordset()->FindFirst(QStringLiteral("CariKod=") + db::quote(cariKod));
}

} // namespace

InvoiceButtons::InvoiceButtons(shell::Screen &form, InvoiceScreen &invoiceScreen)
    : m_form(form), m_invoiceScreen(invoiceScreen)
{
    for (int i = 0; i < int(form.FatCmd.size()); ++i)
        connect(form.FatCmd[i], &QPushButton::clicked, this, [this, i] { FatCmd_Click(i); });
}

void InvoiceButtons::FatCmd_Click(int index)
{
    shell::Screen &f = m_form;
    if (index == 0) {
        close();
        return;
    }
    const QString printer = shell::OptionSettings().text(kSize, QStringLiteral("Prnn"), f.MnPop.at(10)->text());
    if (!print::SelectPrinter(printer))
        return;
    // No second press while this one prints: the event passes of the refreshes take no user input either.
    f.FatCmd.at(1)->setEnabled(false);
    try {
        PrintInvoice();
    } catch (...) {
        f.FatCmd.at(1)->setEnabled(true);
        throw;
    }
    f.FatCmd.at(1)->setEnabled(true);
}

void InvoiceButtons::close()
{
    shell::Screen &f = m_form;
    const QString code = m_invoiceScreen.cariKod();
    if (!code.isEmpty()) {
        try {
            db::Database cari(f.CariData->DatabaseName());
            db::Transaction saving(cari);
            cari.Execute(QStringLiteral("Update CariKartlar Set Adres1=?, Adres2=?, VergiDa=?, VergiNo=?, Email=? "
                                        "Where CariKod=?"),
                         {f.Fat.at(2)->text(), f.Fat.at(3)->text(), f.Fat.at(4)->text(), f.Fat.at(5)->text(),
                          f.Fat.at(9)->text(), code});
            saving.commit();
        } catch (const std::exception &error) {
            warn(QStringLiteral("Cari Kart Kaydedilemedi\n") + QString::fromUtf8(error.what()));
        }
        f.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod=? Order By Tarih Desc"),
                                       {code});
        common::BofEof(*f.HareketData);
    }
    f.FatDuzChk->setChecked(false);
    f.FatFrame->hide();
    f.BusyState = common::busy::kIdle;
}

void InvoiceButtons::PrintInvoice()
{
    shell::Screen &f = m_form;
    InvoiceScreen &screen = m_invoiceScreen;
    f.VatTotals = {};

    QVariantList parameters;
    QString selection;
    if (!selectTicked(selection, parameters))
        return;

    const QString folder = dataFolder(f);
    const QString number = f.Fat.at(0)->text();
    const bool plain = screen.plain();
    InvoiceRecording recording(folder, f.yearlyNumbers());
    InvoiceLayout layout;
    try {
        if (!plain)
            recording.checkNumber(number);
        layout = InvoiceLayout::read(folder + QStringLiteral("/FatSatir.Dat"));
    } catch (const InvoiceRefused &refused) {
        warn(refused.message());
        return;
    }

    const QDateTime now = io::Clock::now();

    // While the invoice posts its VAT the customer list shows the VAT account's card, on the whole card table;
    // whatever happens it comes back to its own record source and the invoice's customer (not the card that
    // the title box names, nor the sale in progress).
    const QString keptSource = f.CariData->RecordSource();
    const QVariantList keptParameters = f.CariData->parameters();
    const auto customersBack = qScopeGuard([&] {
        try {
            showCard(f, keptSource, keptParameters, screen.cariKod());
        } catch (const std::exception &) {
            // The list stays where the recording left it; the invoice itself is unaffected.
        }
    });
    if (!plain && !record(recording, number, selection, parameters, now))
        return;

    // The header of the number box's invoice; moving to it points the invoice lines at the same number.
    f.BusyState = common::busy::kJournalListMoving;
    common::BofEof(*f.Fatura);
    if (!f.Fatura->Recordset()->FindFirst(QStringLiteral("FaturaNo=") + db::quote(number))) {
        warn(QStringLiteral("Fatura Bulunamadı"));
        f.BusyState = common::busy::kIdle;
        return;
    }
    printOut(layout, printData(now), plain);
    f.FatDuzChk->setChecked(false);
    f.BusyState = common::busy::kIdle;
}

bool InvoiceButtons::selectTicked(QString &selection, QVariantList &parameters)
{
    shell::Screen &f = m_form;
    selection = m_invoiceScreen.ticked(parameters);
    f.GunData->setDatabaseName(f.HareketData->DatabaseName());
    f.GunData->setRecordSource(selection, parameters);
    common::BofEof(*f.GunData);
    return f.GunData->Recordset()->RecordCount() != 0;
}

bool InvoiceButtons::record(const InvoiceRecording &recording, const QString &number, const QString &selection,
                            const QVariantList &parameters, const QDateTime &now)
{
    shell::Screen &f = m_form;
    InvoiceScreen &screen = m_invoiceScreen;
    InvoiceValues values;
    values.number = number;
    values.cariKod = screen.cariKod();
    values.terminalNo = f.TerminalNo;
    values.vatIncluded = f.MnPop.at(13)->text() == u"Kdv Dahil";
    values.lineLimit = f.InvoiceLineLimit;
    values.now = now;
    values.selection = selection;
    values.selectionParameters = parameters;
    showCard(f, common::tables::kCariKartlar, {}, kVatAccount);
    try {
        const InvoiceRecording::Recorded recorded = recording.record(values);
        f.VatTotals = recorded.vat;
        f.CurrentDigerId = recorded.digerId;
    } catch (const InvoiceRefused &refused) {
        warn(refused.message());
        return false;
    } catch (const std::exception &error) {
        warn(QStringLiteral("Fatura Kaydedilemedi\n") + QString::fromUtf8(error.what()));
        return false;
    }
    // Back on the invoice's customer, the VAT card's new totals read again.
    showCard(f, common::tables::kCariKartlar, {}, screen.cariKod());
    QString digits = number;
    shell::OptionSettings().saveText(kSize, QStringLiteral("FatNo"), digits.remove(QLatin1Char('S')));
    common::BofEof(*f.GunData);
    return true;
}

InvoicePrintData InvoiceButtons::printData(const QDateTime &now)
{
    shell::Screen &f = m_form;
    InvoicePrintData data;
    data.time = now;
    for (int i = 0; i < 5; ++i)
        data.header[i] = f.Fat.at(i + 1)->text();
    const auto lines = f.FatHareket->Recordset();
    for (lines->MoveFirst(); !lines->Eof(); lines->MoveNext())
        data.lines.push_back({vb::CStr(lines->value(QStringLiteral("FatAciklama"))),
                              lines->value(QStringLiteral("FatKdv")).toDouble(),
                              vb::CStr(lines->value(QStringLiteral("Birim"))),
                              lines->value(QStringLiteral("FatMiktar")).toDouble(),
                              lines->value(QStringLiteral("FatFiyat")).toDouble(),
                              lines->value(QStringLiteral("FatTutar")).toDouble()});
    const auto header = f.Fatura->Recordset();
    data.lineTotal = header->value(QStringLiteral("FatTop")).toDouble();
    data.grossTotal = header->value(QStringLiteral("Toplam")).toDouble();
    data.vat = f.VatTotals;
    db::Database cari(f.CariData->DatabaseName());
    const auto card = cari.OpenRecordset(QStringLiteral("Select Bakiye, Hesap From CariKartlar Where CariKod=?"),
                                         {m_invoiceScreen.cariKod()});
    if (!card->Eof()) {
        data.balance = vb::CStr(card->value(QStringLiteral("Bakiye")));
        data.balanceSide = vb::CStr(card->value(QStringLiteral("Hesap")));
    }
    for (int i = 0; i < 10; ++i)
        data.flags[i] = f.MnPop.at(i)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    data.lineLimit = f.InvoiceLineLimit;
    data.quantityFormat = f.QuantityFormat;
    data.today = io::Clock::today();
    const shell::OptionSettings settings;
    const QString fontName = settings.text(QStringLiteral("Font"), QStringLiteral("YazFontName"));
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
        printInvoice(layout, data, printer);
        printer.endDoc();
    } catch (const std::exception &error) {
        printer.killDoc();
        warn((plain ? QStringLiteral("Fatura Yazdırılamadı") : QStringLiteral("Fatura Kaydedildi, Yazdırılamadı"))
             + QLatin1Char('\n') + QString::fromUtf8(error.what()));
    }
}

} // namespace invoices
