/*
 * Switches the main list between customers and products and narrows the product rows by group and
 * stock on hand. Both views share one grid and the CariData control: showList closes the control,
 * rewrites the columns, the database and the query for one side, then refreshes. The group box and
 * the on-hand box replace only the query, through stockQuery. In wholesale mode the same check box
 * opens the receipt frame instead, and a separate check box fills the invoice frame's list from
 * StockOnHand.
 */
#include "catalogue/StockViews.h"

#include "catalogue/StockOnHand.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "common/ListTabStops.h"
#include "core/base/FileNames.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "shell/ProgramState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/InvoiceFrameArea.h"
#include "shell/areas/ListViewsArea.h"
#include "shell/areas/StockReceiptArea.h"
#include "shell/areas/StockViewArea.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

namespace catalogue {

namespace {

// Selects the same rows as stockQuery with no group and no on-hand filter.
const QString kAllProducts = QStringLiteral("Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC");
const QString kCustomers = QStringLiteral("Select * From CariKartlar Where HesKullan=False And Gurup<>'Toptan' And "
                                          "Left(CariKod,1)<>'=' Order By Unvan Asc");

struct ColumnLook
{
    QString caption;
    QString field;
    bool visible;
    QString format;
    int alignment; // 1 right, 3 general
};

// The parameter takes exactly five entries, so a table of another length does not compile. Entry i
// sets column i, which makes the order of the tables the order on screen.
void lookOfColumns(ui::DBGrid &grid, const ColumnLook (&columns)[5])
{
    for (int i = 0; i < 5; ++i) {
        ui::DBGridColumn column = grid.Columns(i);
        column.setCaption(columns[i].caption);
        column.setDataField(columns[i].field);
        column.setVisible(columns[i].visible);
        column.setNumberFormat(columns[i].format);
        column.setAlignment(columns[i].alignment);
    }
}

} // namespace

StockViews::StockViews(const Areas &areas)
    : m_header(areas.header), m_entry(areas.entry), m_customers(areas.customers), m_views(areas.views),
      m_stockView(areas.stockView), m_invoice(areas.invoice), m_receipt(areas.receipt), m_state(areas.state),
      m_data(areas.data), m_window(areas.window)
{
    // clicked fires for the user's clicks but not for setChecked, so code that changes a box must
    // call the handler itself.
    connect(m_views.StokChk, &QCheckBox::clicked, this, [this] { StokChk_Click(); });
    connect(m_stockView.GrpCombo, &shell::ComboBox::Click, this, [this] { GrpCombo_Click(); });
    connect(m_stockView.StokCek, &QCheckBox::clicked, this, [this] { StokCek_Click(); });
    connect(m_invoice.Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
}

QString StockViews::stockQuery(const QString &group, bool onHandOnly)
{
    QString clauses;
    // The leading blank belongs to the text of the entry that stands for all groups; without it
    // the entry would be taken for a group name.
    if (!group.isEmpty() && group != u" Tüm Guruplar")
        clauses += QStringLiteral(" And Gurup=") + db::quote(group);
    if (onHandOnly)
        clauses += QStringLiteral(" And KalanB<>0");
    // The blank after False and the one before Order By both stay, whatever the clauses.
    return QStringLiteral("Select * From StokKartlar Where StokGizle=False ") + clauses
           + QStringLiteral(" Order By StokAdi ASC");
}

void StockViews::StokChk_Click()
{
    if (m_header.Label1.at(0)->Caption() == u" Toptan") {
        // Wholesale mode receives goods instead; the list stays on the customers (the suppliers).
        if (!m_views.StokChk->isChecked())
            return;
        m_receipt.StokAl->show();
        m_receipt.StokAl->raise();
        // setChecked raises no clicked signal, hence the direct call. With the caption unchanged
        // and the box now off, that call returns at once and the list is not switched.
        m_views.StokChk->setChecked(false);
        StokChk_Click();
        m_receipt.Text6.at(0)->setFocus();
        return;
    }
    showList(m_views.StokChk->isChecked());
}

void StockViews::showList(bool on)
{
    showStockLevels(on);
    // Closed before the exchange: columns, database and query change one after another, and the
    // old rows do not have the new fields.
    m_data.CariData->Close();
    if (on)
        pointAtProducts();
    else
        pointAtCustomers();
    // Runs when the method returns, so the quiet state set by pointAtProducts lasts through the
    // layout load and the refresh.
    const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
    m_window.loadGridLayout(*m_customers.CariGrid);
    common::BofEof(*m_data.CariData);
}

void StockViews::showStockLevels(bool on)
{
    m_entry.Command2->setVisible(!on);
    m_entry.Command3->setVisible(!on);
    m_views.Command4->setVisible(!on);
    m_stockView.StokFrm->setVisible(on);
    m_header.Label5->setVisible(!on);
    m_header.Label1.at(7)->setVisible(!on);
    // Agrees with the visibility of the fifth entry in both column tables, which is applied again
    // right after.
    m_customers.CariGrid->Columns(4).setVisible(on);
    m_stockView.StokFrm->raise();
    // Raised after the frame, so the check box stays on top of it and can switch the view back.
    m_views.StokChk->raise();
    m_views.SilinenChk->setVisible(on);
}

void StockViews::pointAtProducts()
{
    const QString &quantity = m_state.QuantityFormat;
    const ColumnLook columns[] = {{QStringLiteral("Stok Adı"), QStringLiteral("StokAdi"), true, {}, 3},
                                  {QStringLiteral("Giren"), QStringLiteral("GirenMik"), true, quantity, 3},
                                  {QStringLiteral("Çıkan"), QStringLiteral("CikanMik"), true, quantity, 3},
                                  {QStringLiteral("+Kalan"), QStringLiteral("KalanB"), true, quantity, 1},
                                  {QStringLiteral("-Kalan"), QStringLiteral("KalanA"), true, quantity, 3}};
    lookOfColumns(*m_customers.CariGrid, columns);
    m_data.CariData->setDatabaseName(shell::program().DataPath + core::files::bound::kStok);
    m_data.CariData->setRecordSource(kAllProducts);
    // Quiet before the group filter's refresh too: product rows are no customers for the list's own handler.
    m_state.BusyState = common::busy::kBulkWork;
    // Entry 0 means no group filter, so the view opens with the products of all groups.
    m_stockView.GrpCombo->setListIndex(0);
    // Set a second time so that it holds for the rest of showList, whatever the selection's
    // handler left behind.
    m_state.BusyState = common::busy::kBulkWork;
}

void StockViews::pointAtCustomers()
{
    // The customer columns of the window's design, with the hidden ones bound back to customer fields.
    const QString standard = QStringLiteral("Standard");
    const ColumnLook columns[] = {{QStringLiteral("Ünvan"), QStringLiteral("Unvan"), true, {}, 3},
                                  {QStringLiteral("Tahsilat"), QStringLiteral("Tahsilat"), false, standard, 3},
                                  {QStringLiteral("Bakiye"), QStringLiteral("Bakiye"), true, standard, 3},
                                  {QStringLiteral("Hesap"), QStringLiteral("Hesap"), true, {}, 3},
                                  {QStringLiteral("Kalan"), QStringLiteral("KalanB"), false, standard, 3}};
    lookOfColumns(*m_customers.CariGrid, columns);
    // Must follow lookOfColumns, which has just written "Standard" into the columns and would
    // otherwise have the last word.
    m_window.applyNumberFormats();
    m_data.CariData->setDatabaseName(shell::program().DataPath + core::files::bound::kCari);
    m_data.CariData->setRecordSource(kCustomers);
}

void StockViews::GrpCombo_Click()
{
    // The stock view hides Command3 but does not disable it, and isEnabled does not depend on a
    // button being visible, so the filter still works there.
    if (!m_entry.Command3->isEnabled())
        return;
    // Both the first entry and no selection at all (-1) give an empty group, which stockQuery
    // reads as no filter.
    const QString group = m_stockView.GrpCombo->ListIndex() <= 0 ? QString() : m_stockView.GrpCombo->Text();
    m_data.CariData->setRecordSource(stockQuery(group, m_stockView.StokCek->isChecked()));
    common::BofEof(*m_data.CariData);
    m_stockView.Stoktxt->setText(QString());
    m_stockView.Stoktxt->setFocus();
}

void StockViews::StokCek_Click()
{
    // Both filters live in one query, so this box rebuilds it with the chosen group as well.
    GrpCombo_Click();
}

void StockViews::Check1_Click()
{
    if (!m_invoice.Check1->isChecked()) {
        m_invoice.StkFrame->hide();
        return;
    }
    // The lines hold a tab between code and name; the stop sets where the name begins.
    common::SetListTabStops(m_invoice.List2, {28});
    const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
    try {
        common::BofEof(*m_data.DataMevcut);
        m_state.BusyState = common::busy::kProductListMoving;
        // Cleared before the totals are read, so a failure in lines() leaves an empty list instead
        // of the previous products.
        m_invoice.List2->clear();
        m_invoice.List2->addItems(StockOnHand::lines(*m_data.DataMevcut->Recordset(), m_data.StokData->DatabaseName()));
    } catch (const std::exception &) {
        // Totals that cannot be read list nothing; the frame opens all the same.
    }
    // Idle again before the frame opens; the guard covers the exits that do not reach this line.
    m_state.BusyState = common::busy::kIdle;
    m_invoice.StkFrame->show();
}

} // namespace catalogue
