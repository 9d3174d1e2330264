/*
 * Decides what the reports button does from the state of the window: print a day receipt, open the
 * quick collection, print an order list, a turnover or a stock report, or show and hide the print
 * panel. The receipt printer is selected first because the reports print on the shared printer
 * object. The turnover path also shares a date criterion and a database connection through
 * SharedState, which are set before the report is chosen. Each report first gathers its rows and
 * settings into an input and then prints from that copy.
 */
#include "reports/ReportsButton.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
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
#include "shell/CompanyInfoFile.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/ListViewsArea.h"
#include "shell/areas/OptionMenusArea.h"
#include "shell/areas/PrintPanelArea.h"
#include "shell/areas/TurnoverPanelArea.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace reports {

namespace {

void centre(const QWidget &window, QWidget *widget)
{
    widget->move((window.width() - widget->width()) / 2, (window.height() - widget->height()) / 2);
}

} // namespace

ReportsButton::ReportsButton(const Areas &areas, sales::QuickCollection &quickCollection)
    : m_header(areas.header), m_entry(areas.entry), m_customers(areas.customers), m_views(areas.views),
      m_printPanel(areas.printPanel), m_turnoverPanel(areas.turnoverPanel), m_options(areas.options),
      m_data(areas.data), m_state(areas.state), m_window(areas.window), m_quickCollection(quickCollection)
{
}

// The order of the tests is the priority: the FtpVar option wins over the "Tahsilat" caption, and
// both win over the report choices. A printer that cannot be selected ends the press before any of
// them, the panel toggle included.
void ReportsButton::Command1_Click()
{
    const shell::OptionSettings settings;
    const QString printer = settings.text(QStringLiteral("Size"), QStringLiteral("Dökn"), m_state.ReceiptPrinterName);
    if (!print::SelectPrinter(printer))
        return;
    if (m_options.FtpVar->isChecked()) {
        m_printPanel.Command5.at(1)->click();
        return;
    }
    if (m_printPanel.Command1->text() == QStringLiteral("Tahsilat")) {
        quickCollection();
        return;
    }

    const bool turnover = m_views.CiroChk->isChecked();
    if (turnover) {
        // Written before the connection is opened; printTurnover later passes this same text to
        // the query for the sold quantities.
        m_state.DateCriterion = TurnoverPrint::rangeCriterion(m_turnoverPanel.DTPicker2.at(0)->Value(),
                                                              m_turnoverPanel.DTPicker2.at(1)->Value());
        openSumConnection();
    }
    // Asks whether the grid itself is hidden inside the main window, so the answer does not depend
    // on the window being on screen.
    const bool listShown = m_customers.CariGrid->isVisibleTo(&m_window.mainWindow());
    // The connection opened above goes along inside m_state.
    if (turnover && listShown && m_turnoverPanel.CiroYaz.at(1)->isChecked()) {
        OrderList(m_turnoverPanel, m_data, m_state).print();
    } else if (turnover && listShown) {
        printTurnover();
    } else {
        // Also reached with turnover ticked while the list is hidden; the connection opened for it
        // is not needed then.
        closeSumConnection();
        if (m_views.StokChk->isChecked() && listShown)
            printStock();
        else
            togglePrintPanel();
    }
}

// The old recordset is dropped before its connection is replaced. A failed opening is not reported
// here, so users of AdoConn have to test it for null, as printTurnover does.
void ReportsButton::openSumConnection()
{
    core::ResumeNext({[&] {
        const QString file = m_data.HareketData->DatabaseName();
        m_state.AdoRs.reset();
        m_state.AdoConn = std::make_unique<db::Database>(file);
    }});
}

void ReportsButton::closeSumConnection()
{
    m_state.AdoRs.reset();
    if (m_state.AdoConn) {
        // A failing Close must not keep the pointer alive, so the reset stands outside the guarded
        // step.
        core::ResumeNext({[&] { m_state.AdoConn->Close(); }});
        m_state.AdoConn.reset();
    }
}

void ReportsButton::printTurnover()
{
    TurnoverPrint::Input input;
    input.first = m_turnoverPanel.DTPicker2.at(0)->Value();
    input.last = m_turnoverPanel.DTPicker2.at(1)->Value();
    // Maps report positions to label indexes: totals[0] comes from Label9(2), totals[3] from
    // Label9(6) and totals[5] from Label9(10). The captions are passed on as text.
    const int elements[6] = {2, 3, 4, 6, 8, 10};
    for (int i = 0; i < 6; ++i)
        input.totals[i] = m_turnoverPanel.Label9.at(elements[i])->Caption();
    input.nameOwnLine = m_options.AraVer->isChecked();
    input.quantityFormat = m_state.QuantityFormat;
    input.priceFormat = m_state.PriceFormat;
    input.bottomLines = m_state.BottomLines;
    input.baseSize = shell::CompanyInfoFile::printSize(m_state.CompanyInfo);

    // The product list is walked quietly: its record-change handler stays out of the way at 66.
    m_state.BusyState = common::busy::kProductListMoving;
    core::ResumeNext({[&] {
        common::BofEof(*m_data.StokData);
        const auto products = m_data.StokData->Recordset();
        TurnoverPrint::listProducts(*products, input.products);
    }});
    m_state.BusyState = common::busy::kIdle;

    // A sum that cannot be read leaves every product unsold rather than the report unprinted.
    QHash<QString, double> sold;
    if (m_state.AdoConn)
        core::ResumeNext({[&] { sold = TurnoverPrint::soldQuantities(*m_state.AdoConn, m_state.DateCriterion); }});
    // The quantities are in memory by now, so the connection is closed before printing and an
    // error from the printer cannot leave it open.
    closeSumConnection();
    TurnoverPrint::print(print::Printer::instance(), input, sold);
}

// In this mode the rows come from CariData, the control that otherwise holds the customers; the
// columns read below exist only while it lists stock. The caller therefore checks StokChk and the
// visible list first.
void ReportsButton::printStock()
{
    StockReport::Input input;
    input.today = io::Clock::today();
    input.quantityFormat = m_state.QuantityFormat;
    input.bottomLines = m_state.BottomLines;
    input.baseSize = shell::CompanyInfoFile::printSize(m_state.CompanyInfo);
    m_state.BusyState = common::busy::kListRefilling;
    core::ResumeNext({[&] { common::BofEof(*m_data.CariData); }});
    m_state.BusyState = common::busy::kIdle;
    // If a row cannot be read, the walk stops and the report prints with the rows collected up to
    // there.
    core::ResumeNext({[&] {
        const auto rows = m_data.CariData->Recordset();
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

// Opens the collection frame with the current customer's balance already entered. A balance of 250
// puts 250 into Text2(2), and a negative one is passed on as well. A Null, zero or unreadable
// balance ends the press without a message.
void ReportsButton::quickCollection()
{
    QVariant balance;
    try {
        const auto customers = m_data.CariData->Recordset();
        balance = customers->value(QStringLiteral("Bakiye"));
    } catch (const std::exception &) {
        return;
    }
    if (balance.isNull() || balance.toDouble() == 0)
        return;
    // Filled in before the frame is shown, so the amount is there when it opens.
    m_entry.Text2.at(2)->setText(vb::CStr(balance));
    m_quickCollection.ShowFrame();
}

void ReportsButton::togglePrintPanel()
{
    QWidget &window = m_window.mainWindow();
    m_printPanel.Frame3->setVisible(!m_printPanel.Frame3->isVisibleTo(&window));
    centre(window, m_printPanel.Frame3);
    // Read again after the change, because everything below follows the new state: the grid, the
    // two entry boxes and the label are disabled while the panel is shown and enabled once it is
    // hidden.
    const bool shown = m_printPanel.Frame3->isVisibleTo(&window);
    if (shown)
        m_printPanel.Frame3->raise();
    // Focus on the customer list closes the panel, so the list is kept from taking it while the
    // panel is open.
    m_customers.CariGrid->setEnabled(!shown);
    m_entry.Text2.at(2)->setEnabled(!shown);
    m_entry.Text2.at(3)->setEnabled(!shown);
    m_header.Label3->setEnabled(!shown);
    // Runs on hiding as well as on showing, so a day picked earlier does not carry over to the
    // next opening.
    m_printPanel.DTPicker1->setValue(io::Clock::today());
    m_printPanel.Command1->setFocus();
}

} // namespace reports
