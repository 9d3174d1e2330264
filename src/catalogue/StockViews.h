#pragma once

#include <QObject>
#include <QString>

namespace shell {
class WindowServices;
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct HeaderArea;
struct InvoiceFrameArea;
struct ListViewsArea;
struct SharedState;
struct StockReceiptArea;
struct StockViewArea;
}

namespace catalogue {

// The stock-level views: "Stok" switches the main list between the customers and the product cards' received,
// sold, on-hand and short quantities (in wholesale mode it opens the stock receipt instead); the product-group
// combo and "Mevcutlar" narrow the stock list; "Stoklar" in the invoice frame lists the products the central
// totals count as in stock.
class StockViews : public QObject
{
public:
    // The parts of the screen it works on, and the window.
    struct Areas
    {
        shell::HeaderArea &header;
        shell::EntryLineArea &entry;
        shell::CustomerListArea &customers;
        shell::ListViewsArea &views;
        shell::StockViewArea &stockView;
        shell::InvoiceFrameArea &invoice;
        shell::StockReceiptArea &receipt;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    explicit StockViews(const Areas &areas);

    void StokChk_Click();
    void GrpCombo_Click();
    void StokCek_Click();
    void Check1_Click();
    // The main list, its columns and the panel as the box says: the stock levels or the customers. Also for a view
    // that borrowed the list while the box stayed ticked, to hand it back.
    void showList(bool stockLevels);

    // The stock list's record source for a group (" Tüm Guruplar" or "" for all) and the on-hand switch.
    static QString stockQuery(const QString &group, bool onHandOnly);

private:
    void showStockLevels(bool on);
    void pointAtProducts();
    void pointAtCustomers();

    shell::HeaderArea &m_header;
    shell::EntryLineArea &m_entry;
    shell::CustomerListArea &m_customers;
    shell::ListViewsArea &m_views;
    shell::StockViewArea &m_stockView;
    shell::InvoiceFrameArea &m_invoice;
    shell::StockReceiptArea &m_receipt;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
};

} // namespace catalogue
