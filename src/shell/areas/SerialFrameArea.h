#pragma once

#include <vector>

class QGroupBox;
class QListWidget;
class QPushButton;

namespace shell {

class TextBox;

// The frame a purchase line's serial numbers are read into.
struct SerialFrameArea
{
    QGroupBox *Frame4 = nullptr;         // " Seri Numarası Girişi ": serial numbers of a purchase line
    TextBox *Text4 = nullptr;            // one serial number, typed or scanned
    std::vector<QPushButton *> Command6; // 0 "Çıkış", 1 "Ekle", 2 "Sil"
    QListWidget *List1 = nullptr;        // serial numbers collected for the line, on Frame4
};

} // namespace shell
