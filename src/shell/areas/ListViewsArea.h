#pragma once

class QCheckBox;
class QPushButton;

namespace shell {

// The views of the main list other than the customers; their screens come with their own work.
struct ListViewsArea
{
    QCheckBox *CiroChk = nullptr;    // "Ciro": the daily turnover
    QCheckBox *StokChk = nullptr;    // "Stok": the stock levels; in wholesale mode it opens StokAl
    QCheckBox *SilinenChk = nullptr; // "Silinenler": shown only with the stock levels
    QPushButton *Command4 = nullptr; // "Fatura"
};

} // namespace shell
