#pragma once

#include <QObject>
#include <QString>

namespace shell {
class Screen;
}

namespace catalogue {

// The stock-level views: "Stok" switches the main list between the customers and the product cards' received,
// sold, on-hand and short quantities (in wholesale mode it opens the stock receipt instead); the product-group
// combo and "Mevcutlar" narrow the stock list; "Stoklar" in the invoice frame lists the products the central
// totals count as in stock.
class StockViews : public QObject
{
public:
    explicit StockViews(shell::Screen &form);

    void StokChk_Click();
    void GrpCombo_Click();
    void StokCek_Click();
    void Check1_Click();

    // The stock list's record source for a group (" Tüm Guruplar" or "" for all) and the on-hand switch.
    static QString stockQuery(const QString &group, bool onHandOnly);

private:
    void showStockLevels(bool on);
    void pointAtProducts();
    void pointAtCustomers();

    shell::Screen &m_form;
};

} // namespace catalogue
