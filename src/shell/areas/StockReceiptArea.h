#pragma once

#include <vector>

class QGroupBox;
class QPushButton;

namespace shell {

class Label;
class TextBox;

// The stock receipt: Text6 0 product, 1 purchase price, 2 sale price, 3 quantity, 4 VAT, 5 barcode.
struct StockReceiptArea
{
    QGroupBox *StokAl = nullptr; // " Stok Miktar Girişi "
    std::vector<TextBox *> Text6;
    std::vector<Label *> Label12;         // captions; 5 is the total
    std::vector<QPushButton *> StokAlCmd; // 0 "Kapat", 1 "Kaydet"
};

} // namespace shell
