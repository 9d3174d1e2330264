#pragma once

#include <QObject>
#include <QString>

namespace shell {
class WindowServices;
struct CustomerListArea;
struct DataControlsArea;
struct ListViewsArea;
struct SharedState;
struct StockReceiptArea;
}

namespace catalogue {

// The stock receipt frame: goods received from the supplier current in the customer list. The product box looks
// cards up by barcode, name or code (a second tap, or Enter in any box), the number boxes take numbers only, the
// total is the sale price times the quantity, and "Kaydet" posts the receipt all-or-nothing, then empties the
// boxes for the next product.
class StockReceipt : public QObject
{
public:
    StockReceipt(shell::StockReceiptArea &receipt, shell::CustomerListArea &customers, shell::ListViewsArea &views,
                 shell::SharedState &state, shell::DataControlsArea &data, shell::WindowServices &window);

    void Text6_GotFocus(int index);
    void Text6_LostFocus(int index);
    void Text6_KeyDown(int index, int &keyCode, int shift);
    void Text6_KeyPress(int index, int &keyAscii);
    void Text6_Click(int index);
    void Text6_Change(int index);
    void StokAlCmd_Click(int index);

private:
    void tapLookUp();
    void enterLookUp();
    void save();

    shell::StockReceiptArea &m_receipt;
    shell::CustomerListArea &m_customers;
    shell::ListViewsArea &m_views;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
};

} // namespace catalogue
