#pragma once

#include <QObject>
#include <QString>

namespace shell {
class Screen;
}

namespace catalogue {

// The stock receipt frame: goods received from the supplier current in the customer list. The product box looks
// cards up by barcode, name or code (a second tap, or Enter in any box), the number boxes take numbers only, the
// total is the sale price times the quantity, and "Kaydet" posts the receipt all-or-nothing, then empties the
// boxes for the next product.
class StockReceipt : public QObject
{
public:
    explicit StockReceipt(shell::Screen &form);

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

    shell::Screen &m_form;
};

} // namespace catalogue
