#include "reports/ReceiptPrinting.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/JournalKinds.h"
#include "core/base/ResumeNext.h"
#include "platform/db/Database.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/DTPicker.h"
#include "platform/vb/Conversion.h"
#include "reports/PrintSteps.h"
#include "reports/ReceiptPage.h"
#include "shell/Screen.h"
#include "shell/OptionSettings.h"
#include "shell/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>

#include <stdexcept>

namespace reports {

namespace {

const QString kArmed = QStringLiteral("Yazdır");
const QString kIdle = QStringLiteral("Tümünü Yazdır");

QString customerCode(const shell::Screen &f)
{
    return vb::CStr(f.CariData->Recordset()->value(QStringLiteral("CariKod")));
}

bool hasRows(const db::DataControl &control)
{
    return control.Recordset()->RecordCount() > 0;
}

// The receipt paper stored with the receipt printer; a missing or non-numeric entry cannot be printed on.
int storedPaper()
{
    const QString text = shell::OptionSettings().text(QStringLiteral("Size"), QStringLiteral("Döks"));
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error("no receipt paper size stored");
    return number;
}

QString field(const db::Recordset &rows, const char *name)
{
    return vb::CStr(rows.value(QString::fromLatin1(name)));
}

double number(const db::Recordset &rows, const char *name)
{
    const QVariant value = rows.value(QString::fromLatin1(name));
    return value.isNull() ? 0.0 : vb::CDbl(value);
}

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

ReceiptPrinting::ReceiptPrinting(shell::Screen &form, PrintSteps &steps)
    : m_form(form), m_steps(steps)
{
}

QString ReceiptPrinting::fromClause(const QDate &day)
{
    return QStringLiteral("Tarih>=#%1 00:00:00#").arg(day.toString(QStringLiteral("MM/dd/yyyy")));
}

QString ReceiptPrinting::toClause(const QDate &day)
{
    return QStringLiteral("Tarih<=#%1 23:59:59#").arg(day.toString(QStringLiteral("MM/dd/yyyy")));
}

void ReceiptPrinting::selectReceiptPrinter()
{
    const QString name = shell::OptionSettings().text(QStringLiteral("Size"), QStringLiteral("Dökn"),
                                                      m_form.ReceiptPrinterName);
    // Selecting the printer already current would start it over and lose the paper it was given.
    if (print::Printer::instance().deviceName() != name)
        print::SelectPrinter(name);
}

void ReceiptPrinting::BuildStatementTable(const QDate &day)
{
    m_steps.BuildStatementTable(customerCode(m_form), day);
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
    m_form.Command1->click();
}

void ReceiptPrinting::Command5_Click(int index)
{
    shell::Screen &f = m_form;
    ReceiptPrintRun run;
    run.PrintDate = f.DTPicker1->Value();
    f.BusyState = common::busy::kJournalListMoving;

    // The statement is rebuilt on every press but the one that prints an armed all-lines print.
    const bool armed = f.Command5.at(2)->text() == kArmed;
    if (!armed) {
        common::ResumeNext({
            [&] { f.DateCriterion = fromClause(run.PrintDate); },
            [&] { BuildStatementTable(run.PrintDate); },
        });
    }
    if (!f.CariHesCmd->isEnabled()) {
        f.CariHesCmd->setEnabled(true);
        ShowStatement();
        f.BusyState = common::busy::kIdle;
        return;
    }

    if (index == 2) {
        if (!armed) {
            f.Command5.at(1)->setEnabled(false);
            f.Command5.at(2)->setText(kArmed);
            f.BusyState = common::busy::kIdle;
            return;
        }
        f.DateCriterion = fromClause(run.PrintDate);
        f.Command5.at(1)->setEnabled(true);
        f.Command5.at(2)->setText(kIdle);
    } else {
        f.DateCriterion = fromClause(run.PrintDate) + QStringLiteral(" And ") + toClause(run.PrintDate);
        if (!chooseDayLines(run)) {
            closeRun();
            return;
        }
    }

    if (selectLines(run)) {
        sumLines(run);
        sumVat(run);
        printPage(run, index);
    }
    closeRun();
}

bool ReceiptPrinting::chooseDayLines(ReceiptPrintRun &run)
{
    shell::Screen &f = m_form;
    bool any = false;
    common::ResumeNext({[&] { any = hasRows(*f.HareketData); }});
    if (!any)
        return false;
    common::ResumeNext({[&] {
        db::Recordset &journal = *f.HareketData->Recordset();
        journal.MoveFirst();
        const QString receipt = vb::CStr(journal.value(QStringLiteral("SeriNo")));
        const bool byNumber = !f.DokNoYaz->isEnabled();
        if (byNumber && !receipt.isEmpty()) {
            run.LineFilter = QStringLiteral("SeriNo=?");
            run.FilterValues = {receipt};
        } else if (f.TahsilatFrame->isVisible()) {
            run.LineFilter = QStringLiteral("SeriNo<>''");
        } else if (byNumber) {
            run.LineFilter = QStringLiteral("(SeriNo Is Null Or SeriNo='')");
        }
    }});
    f.DokNoYaz->setEnabled(true);
    return true;
}

bool ReceiptPrinting::selectLines(const ReceiptPrintRun &run)
{
    shell::Screen &f = m_form;
    QString query = QStringLiteral("Select * From Datam Where CariKod=?");
    if (!run.LineFilter.isEmpty())
        query += QStringLiteral(" And ") + run.LineFilter;
    query += QStringLiteral(" And ") + f.DateCriterion + QStringLiteral(" Order By Tarih");
    try {
        f.HareketData->setRecordSource(query, QVariantList{customerCode(f)} + run.FilterValues);
        common::BofEof(*f.HareketData);
        return true;
    } catch (const std::exception &) {
        // Lines that could not be selected are not printed as if they were none.
        return false;
    }
}

void ReceiptPrinting::sumLines(ReceiptPrintRun &run)
{
    shell::Screen &f = m_form;
    common::ResumeNext({[&] {
        db::Recordset &rows = *f.HareketData->Recordset();
        if (rows.RecordCount() == 0)
            return;
        rows.MoveFirst();
        run.FirstLineMark = vb::CStr(rows.value(QStringLiteral("Sube")));
        for (; !rows.Eof(); rows.MoveNext()) {
            const QString durum = vb::CStr(rows.value(QStringLiteral("Durum")));
            if (durum == common::kinds::kSale) {
                run.SalesTotal += vb::CDbl(rows.value(QStringLiteral("Tutar")));
                continue;
            }
            const QVariant collected = rows.value(QStringLiteral("Tahsilat"));
            const double amount = collected.isNull() ? 0.0 : vb::CDbl(collected);
            if (amount <= 0 || durum == common::kinds::kCancelled)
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
        rows.MoveFirst();
    }});
}

void ReceiptPrinting::sumVat(ReceiptPrintRun &run)
{
    shell::Screen &f = m_form;
    run.VatValue = 0;
    common::ResumeNext({[&] {
        const QString file = f.CariHarData->DatabaseName();
        f.AdoConn = std::make_unique<db::Database>(file);
        const auto close = qScopeGuard([&f] {
            f.AdoRs.reset();
            common::ResumeNext({[&] { f.AdoConn->Close(); }});
            f.AdoConn.reset();
        });
        f.AdoRs = f.AdoConn->OpenRecordset(
            QStringLiteral("Select Sum(Alacak) From CariHareket Where CariHarKod='=110' And Carisi=? And ")
                + f.DateCriterion,
            {customerCode(f)});
        const QVariant sum = f.AdoRs->RecordCount() > 0 ? f.AdoRs->value(0) : QVariant();
        if (!sum.isNull())
            run.VatValue = vb::CDbl(sum);
    }});
}

void ReceiptPrinting::printPage(const ReceiptPrintRun &run, int index)
{
    shell::Screen &f = m_form;
    // The panel is off while its page prints; the control that had the focus in it keeps it, so that the focus
    // does not wander to the customer list (whose focus closes the panel).
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused && f.Frame3->isAncestorOf(focused))
        focused->clearFocus();
    else
        focused.clear();
    f.Frame3->setEnabled(false);
    common::ResumeNext({[&] { common::BofEof(*f.HareketData); }});
    bool printed = false;
    try {
        const ReceiptPage::Input input = pageInput(index);
        ReceiptPage::print(print::Printer::instance(), run, input);
        printed = true;
    } catch (const std::exception &) {
        // Nothing of a page that failed half-way reaches the printer, and nothing is left for the next document.
        print::Printer::instance().killDoc();
    }
    f.Frame3->setEnabled(true);
    if (focused)
        focused->setFocus();
    if (!printed || !f.FtpVar->isChecked() || index != 1 || !run.FirstLineMark.isEmpty())
        return;
    try {
        ExportReceiptCsv(run);
    } catch (const std::exception &) {
    }
}

ReceiptPage::Input ReceiptPrinting::pageInput(int index)
{
    shell::Screen &f = m_form;
    ReceiptPage::Input in;
    in.company = f.CompanyInfo;
    in.fontSize = vb::CDbl(f.CompanyInfo[3]);
    in.a5 = f.A5->isChecked();
    in.paper = in.a5 ? 78 : storedPaper();
    in.customerName = f.Text1.at(0)->text();
    db::Recordset &rows = *f.HareketData->Recordset();
    if (!in.a5)
        f.CurrentReceiptNo = rows.RecordCount() > 0 && !rows.Eof() ? field(rows, "SeriNo") : QString();
    in.receiptNo = f.CurrentReceiptNo;
    in.allLines = index == 2;
    in.today = io::Clock::today();
    if (rows.RecordCount() > 0)
        rows.MoveFirst();
    for (; rows.RecordCount() > 0 && !rows.Eof(); rows.MoveNext())
        in.lines.push_back(receiptLine(rows));
    const db::Recordset &card = *f.CariData->Recordset();
    in.hesap = field(card, "Hesap");
    in.bakiye = number(card, "Bakiye");
    in.nameOwnLine = f.AraVer->isChecked();
    in.collecting = f.TahsilatFrame->isVisible();
    in.discountText = f.Text2.at(3)->text();
    in.priceFormat = f.PriceFormat;
    in.quantityFormat = f.QuantityFormat;
    in.bottomLines = f.BottomLines;
    return in;
}

void ReceiptPrinting::closeRun()
{
    shell::Screen &f = m_form;
    common::ResumeNext({
        [&] {
            f.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod=? Order By Tarih Desc"),
                                           {customerCode(f)});
        },
        [&] { common::BofEof(*f.HareketData); },
    });
    f.BusyState = common::busy::kIdle;
    if (!f.TahsilatFrame->isVisible() && !f.FtpVar->isChecked())
        PressCommand1();
}

} // namespace reports
