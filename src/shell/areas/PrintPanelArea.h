#pragma once

#include <vector>

class QFrame;
class QPushButton;

namespace ui {
class DTPicker;
}

namespace shell {

// The print panel and the button that toggles it.
struct PrintPanelArea
{
    QPushButton *Command1 = nullptr;   // "Yazdır": print dispatch, toggles the print panel
    QFrame *Frame3 = nullptr;          // print panel, centred when shown
    ui::DTPicker *DTPicker1 = nullptr; // day of prints and statements, on Frame3
    // The print panel's buttons.
    QPushButton *DokNoYaz = nullptr;     // "Fiş Numarasına Göre Yaz" (objectName "DökNoYaz")
    QPushButton *TahsilatCmd = nullptr;  // "Tahsilat Makbuzu"
    QPushButton *CariHesCmd = nullptr;   // "Cari Hesap": the statement on screen
    QPushButton *VzgCmd = nullptr;       // "Kapat"
    std::vector<QPushButton *> Command5; // 1 "Günlük Yazdır ", 2 "Tümünü Yazdır"; element 0 does not exist (null)
};

} // namespace shell
