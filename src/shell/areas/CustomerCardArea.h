#pragma once

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace shell {

class TextBox;

// The new-customer frame.
struct CustomerCardArea
{
    QGroupBox *CariFrm = nullptr;          // " Müşteri Kayıt "
    std::vector<TextBox *> CariNew;        // 0 code ... 9 card number
    std::vector<QLabel *> Label7;          // the captions of CariNew
    QCheckBox *CariChk = nullptr;          // "Toptancı"
    std::vector<QPushButton *> CariNewCmd; // 0 "Vazgeç", 1 "Kaydet"
};

} // namespace shell
