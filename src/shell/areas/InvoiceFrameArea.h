#pragma once

#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace ui {
class DBGrid;
class DTPicker;
}

namespace shell {

class TextBox;

// The invoice screen: its frame, lines, boxes and buttons, the product frame on it, and its print options.
struct InvoiceFrameArea
{
    QGroupBox *FatFrame = nullptr;       // invoice screen
    ui::DBGrid *FatGrid = nullptr;       // HareketData: lines offered for an invoice, in FatFrame
    ui::DTPicker *FatDTPicker = nullptr; // invoice date, on FatFrame
    QFrame *StkFrame = nullptr;          // invoice product frame, on FatFrame; the user places it
    QCheckBox *Check1 = nullptr;         // "Stoklar", on FatFrame: shows StkFrame with the products in stock
    QListWidget *List2 = nullptr;        // on StkFrame: "StokKod<tab>StokAdi" per product in stock
    // The invoice screen's boxes: 0 number, 1 title, 2-3 address, 4 tax office, 5 tax number, 9 e-mail; on
    // StkFrame 6 amount, 7 quantity, 8 price. FatLabel holds their captions (same index).
    std::vector<TextBox *> Fat;
    std::vector<QLabel *> FatLabel;
    QCheckBox *FatDuzChk = nullptr;    // "Düz Fatura" (objectName "FatDüzChk")
    QPushButton *NakitCmd = nullptr;   // "Cari Hesap" / "Nakit"
    std::vector<QPushButton *> FatCmd; // 0 "Kapat", 1 "Yazdır"
    QPushButton *StkCmd = nullptr;     // "Tamam" on StkFrame, without action
    std::vector<QLabel *> Picture2;    // logo pictures: 0 invoice logo, 1 company logo
    QMenu *FatPop = nullptr;           // invoice print options
    std::vector<QAction *> MnPop;      // 0-9 print flags, 10 printer, 11 line limit, 12 print font, 13 VAT mode
};

} // namespace shell
