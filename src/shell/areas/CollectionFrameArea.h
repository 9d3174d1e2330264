#pragma once

#include <vector>

class QGroupBox;
class QPushButton;

namespace shell {

// The quick collection frame; the amount is typed in Text2(2), outside it.
struct CollectionFrameArea
{
    QGroupBox *TahsilatFrame = nullptr;  // " Nakit Tahsilat "
    std::vector<QPushButton *> Command8; // payment type: 0 "Nakit", 1 "Kredi Kartı"
    QPushButton *Command9 = nullptr;     // "Yazıcı Var" / "Yazıcı Yok": print the receipt after posting
    std::vector<QPushButton *> Command7; // 0 "Vazgeç", 1 "Tamam"
};

} // namespace shell
