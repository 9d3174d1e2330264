#pragma once

class QAction;
class QMenu;
class QPushButton;

namespace ui {
class DBGrid;
}

namespace shell {

class ComboBox;
class Label;

// The customer list (the main list) with its group filter and its deletion popup.
struct CustomerListArea
{
    ui::DBGrid *CariGrid = nullptr;  // CariData: customers (also the turnover and stock-level views)
    Label *Label6 = nullptr;         // hidden: carries the customer grid's font for measuring
    ComboBox *GurupCombo = nullptr;  // customer groups: "Tüm Guruplar" and the group rows
    QPushButton *ComboCmd = nullptr; // "Cari" beside the customer groups; disabled until the first activation
    QMenu *PopMenu = nullptr;        // the customer list's deletion popup
    QAction *CarSil = nullptr;       // "Cari Hareketleri Sil" or "Cari Kartı Sil"
};

} // namespace shell
