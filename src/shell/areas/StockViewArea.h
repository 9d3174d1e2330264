#pragma once

class QCheckBox;
class QFrame;

namespace shell {

class ComboBox;
class TextBox;

// The stock view's panel, navy, shown only while "Stok" is ticked.
struct StockViewArea
{
    QFrame *StokFrm = nullptr;
    ComboBox *GrpCombo = nullptr; // product groups
    QCheckBox *StokCek = nullptr; // "Mevcutlar": products on hand only
    TextBox *Stoktxt = nullptr;   // product search box of the stock view
};

} // namespace shell
