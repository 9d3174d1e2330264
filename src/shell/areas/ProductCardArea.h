#pragma once

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace shell {

class TextBox;

// The new-product frame: 0 code, 1 name, 2 barcode, 3-5 prices, 6 quantity.
struct ProductCardArea
{
    QGroupBox *StokGiris = nullptr; // " Stok Kayıt "
    std::vector<TextBox *> StokNew;
    std::vector<QLabel *> StokNewCaption;
    QLabel *StokNewTotal = nullptr;        // " 0" beside " Tutar"
    std::vector<QPushButton *> StokNewCmd; // 0 "Vazgeç", 1 "Kaydet"
    QComboBox *Combo1 = nullptr;           // empty drop-down over a caption; never filled
};

} // namespace shell
