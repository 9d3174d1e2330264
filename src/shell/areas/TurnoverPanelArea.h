#pragma once

#include <vector>

class QAction;
class QFrame;
class QMenu;
class QPushButton;

namespace ui {
class DTPicker;
}

namespace shell {

class Label;

// The turnover panel: titles and totals of the day in Label9 (values in 2, 3, 4, 6, 8, 10; the rest titles,
// with Label10 the cash title), the range of days, the Z report button and the print button with its choice.
struct TurnoverPanelArea
{
    QFrame *CiroFrm = nullptr;
    std::vector<Label *> Label9;
    Label *Label10 = nullptr;
    QPushButton *ZRaporu = nullptr;        // "Z-Raporu Yaz"
    QPushButton *CiroYazCmd = nullptr;     // prints what the checked CiroYaz item names
    std::vector<ui::DTPicker *> DTPicker2; // the turnover range: 0 first day, 1 last day
    QMenu *PopSip = nullptr;               // turnover print choice
    std::vector<QAction *> CiroYaz;        // 0 "Ciro Yazdır", 1 "Sipariş Yazdır"
};

} // namespace shell
