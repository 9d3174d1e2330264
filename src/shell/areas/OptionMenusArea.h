#pragma once

#include <vector>

class QAction;
class QMenu;

namespace shell {

// The settings popup opened from the balance label, and the minimum-sale-percentage popup.
struct OptionMenusArea
{
    QMenu *PopBrk = nullptr;        // settings popup, opened from the balance label
    QAction *BarkodOku = nullptr;   // "Barkod Oku"
    QAction *SecimTamam = nullptr;  // "Seçim Tamam"
    QAction *Yedek = nullptr;       // "Yedekle": the backup
    QAction *FontDialog = nullptr;  // "Font Dialog": the screen font (grids)
    QAction *OnLine = nullptr;      // "Network Çalışma"
    QAction *FtpVar = nullptr;      // "Ftp Çalışma"
    QAction *AySil = nullptr;       // "30 Gün Öncesini Sil"
    QAction *Stoklu = nullptr;      // "Stoklu Satış"
    QAction *FiyatSabit = nullptr;  // "Fiyat Sabit"
    QAction *Fiyat2 = nullptr;      // "Gurup 2.Fiyat"
    QAction *A5 = nullptr;          // "A5 Size"
    QAction *Efatura80cm = nullptr; // "E-Fatura 80 mm"
    QMenu *Logo = nullptr;          // "Logo" submenu
    std::vector<QAction *> Logom;   // 0 "Fatura Logo", 1 "Firma Logo"
    QAction *Silme = nullptr;       // "Silme Açık"
    QAction *AraVer = nullptr;      // "Stok İsmi Ayrı Satır"
    QMenu *Popyuzde = nullptr;      // the minimum-sale-percentage popup, from Label5's context menu
    QAction *Yuzde = nullptr;       // "Min.Satış Yüzdesi"
};

} // namespace shell
