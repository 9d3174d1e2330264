#include "reports/ReportsButton.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "platform/vb/Conversion.h"
#include "reports/OrderList.h"
#include "reports/StockReport.h"
#include "reports/TurnoverPrint.h"
#include "sales/QuickCollection.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/TextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace reports {

namespace {

void centre(shell::Screen &form, QWidget *widget)
{
    widget->move((form.width() - widget->width()) / 2, (form.height() - widget->height()) / 2);
}

} // namespace

ReportsButton::ReportsButton(shell::Screen &form, sales::QuickCollection &quickCollection)
    : m_form(form), m_quickCollection(quickCollection)
{
}

void ReportsButton::Command1_Click()
{
    shell::Screen &f = m_form;
    const shell::OptionSettings settings;
    const QString printer = settings.text(QStringLiteral("Size"), QStringLiteral("Dökn"), f.ReceiptPrinterName);
    if (!print::SelectPrinter(printer))
        return;
    if (f.FtpVar->isChecked()) {
        f.Command5.at(1)->click();
        return;
    }
    if (f.Command1->text() == QStringLiteral("Tahsilat")) {
        quickCollection();
        return;
    }

    const bool turnover = f.CiroChk->isChecked();
    if (turnover) {
        f.DateCriterion = TurnoverPrint::rangeCriterion(f.DTPicker2.at(0)->Value(), f.DTPicker2.at(1)->Value());
        openSumConnection();
    }
    const bool listShown = f.CariGrid->isVisibleTo(&f);
    if (turnover && listShown && f.CiroYaz.at(1)->isChecked()) {
        OrderList(f).print();
    } else if (turnover && listShown) {
        printTurnover();
    } else {
        closeSumConnection();
        if (f.StokChk->isChecked() && listShown)
            printStock();
        else
            togglePrintPanel();
    }
}

void ReportsButton::openSumConnection()
{
    shell::Screen &f = m_form;
    common::ResumeNext({[&] {
        const QString file = f.HareketData->DatabaseName();
        f.AdoRs.reset();
        f.AdoConn = std::make_unique<db::Database>(file);
    }});
}

void ReportsButton::closeSumConnection()
{
    shell::Screen &f = m_form;
    f.AdoRs.reset();
    if (f.AdoConn) {
        common::ResumeNext({[&] { f.AdoConn->Close(); }});
        f.AdoConn.reset();
    }
}

void ReportsButton::printTurnover()
{
    shell::Screen &f = m_form;
    TurnoverPrint::Input input;
    input.first = f.DTPicker2.at(0)->Value();
    input.last = f.DTPicker2.at(1)->Value();
    const int elements[6] = {2, 3, 4, 6, 8, 10};
    for (int i = 0; i < 6; ++i)
        input.totals[i] = f.Label9.at(elements[i])->Caption();
    input.nameOwnLine = f.AraVer->isChecked();
    input.quantityFormat = f.QuantityFormat;
    input.priceFormat = f.PriceFormat;
    input.bottomLines = f.BottomLines;
    input.baseSize = f.CompanyInfo[3];

    // The product list is walked quietly: its record-change handler stays out of the way at 66.
    f.BusyState = common::busy::kProductListMoving;
    common::ResumeNext({[&] {
        common::BofEof(*f.StokData);
        const auto products = f.StokData->Recordset();
        TurnoverPrint::listProducts(*products, input.products);
    }});
    f.BusyState = common::busy::kIdle;

    // A sum that cannot be read leaves every product unsold rather than the report unprinted.
    QHash<QString, double> sold;
    if (f.AdoConn)
        common::ResumeNext({[&] { sold = TurnoverPrint::soldQuantities(*f.AdoConn, f.DateCriterion); }});
    closeSumConnection();
    TurnoverPrint::print(print::Printer::instance(), input, sold);
}

void ReportsButton::printStock()
{
    shell::Screen &f = m_form;
    StockReport::Input input;
    input.today = io::Clock::today();
    input.quantityFormat = f.QuantityFormat;
    input.bottomLines = f.BottomLines;
    input.baseSize = f.CompanyInfo[3];
    f.BusyState = common::busy::kListRefilling;
    common::ResumeNext({[&] { common::BofEof(*f.CariData); }});
    f.BusyState = common::busy::kIdle;
    common::ResumeNext({[&] {
        const auto rows = f.CariData->Recordset();
        if (rows->RecordCount() == 0)
            return;
        for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
            const QVariant name = rows->value(QStringLiteral("StokAdi"));
            input.rows.push_back({name.isNull() ? QString() : vb::CStr(name), rows->value(QStringLiteral("GirenMik")),
                                  rows->value(QStringLiteral("CikanMik")), rows->value(QStringLiteral("KalanB")),
                                  rows->value(QStringLiteral("KalanA"))});
        }
    }});
    StockReport::print(print::Printer::instance(), input);
}

void ReportsButton::quickCollection()
{
    shell::Screen &f = m_form;
    QVariant balance;
    try {
        const auto customers = f.CariData->Recordset();
        balance = customers->value(QStringLiteral("Bakiye"));
    } catch (const std::exception &) {
        return;
    }
    if (balance.isNull() || balance.toDouble() == 0)
        return;
    f.Text2.at(2)->setText(vb::CStr(balance));
    m_quickCollection.ShowFrame();
}

void ReportsButton::togglePrintPanel()
{
    shell::Screen &f = m_form;
    f.Frame3->setVisible(!f.Frame3->isVisibleTo(&f));
    centre(f, f.Frame3);
    const bool shown = f.Frame3->isVisibleTo(&f);
    if (shown)
        f.Frame3->raise();
    f.CariGrid->setEnabled(!shown);
    f.Text2.at(2)->setEnabled(!shown);
    f.Text2.at(3)->setEnabled(!shown);
    f.Label3->setEnabled(!shown);
    f.DTPicker1->setValue(io::Clock::today());
    f.Command1->setFocus();
}

} // namespace reports
