#pragma once

#include "shell/CompanyInfoFile.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QGroupBox;
class QMenu;

namespace common {
class YearlyNumbers;
}
namespace db {
class DataControl;
class Database;
class Recordset;
}
namespace io {
class SingleInstance;
}
namespace net {
class Inet;
}
namespace ui {
class ActiveResize;
class DBGrid;
class DTPicker;
}

namespace shell {

class ComboBox;
class Label;

// The sales program's main window: it owns every control of the sales screen, the data controls and the
// window-level shared state. The subsystems' handler classes take a reference to it and work through these
// members; the members are named as the handlers name them, and each control's objectName is its name
// ("Label1_0" for element 0 of the array Label1).
class Form1 : public QWidget
{
    Q_OBJECT
public:
    enum class LoadResult {
        Loaded,  // the start-up ran; the window may be shown
        Refused, // another copy runs: nothing was touched, the program ends quietly
        Failed,  // a step failed; its message was shown, the program ends with an error status
    };

    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // The start-up. Runs once; a failing step shows one message box naming what failed.
    LoadResult Form_Load();
    // Closes the data controls' recordsets, skipping any that fails. Also runs when the window closes.
    void Form_Unload();

    common::YearlyNumbers &yearlyNumbers() { return *m_yearlyNumbers; }
    // The lock that keeps a second copy out; the start-up hands it over once taken.
    void holdInstanceLock(std::unique_ptr<io::SingleInstance> lock);

    // ---- Window-level shared state --------------------------------------------------------------------------
    // Busy marker around bulk work, compared exactly:
    //   0    idle
    //   2    the customer row has just moved (nobody tests it)
    //   66   the product list is being re-queried or moved: the price levels and the entry line's customer-box
    //        focus and price/quantity change handlers stay quiet
    //   99   a list is being re-queried or refilled: the customer list re-points the customer's lists only below
    //        99; the resize handler does its first part only at 99
    //   100  the journal list is being re-queried or written: its record-change handler returns at once
    //   555  start-up, posting or a large re-query: the customer list's record-change handler returns at once;
    //        the start-up leaves it here and the first activation sets 0
    //   1-12 during an FTP upload, the transfer control's last reported state (12 = response completed)
    float BusyState = 0;
    QString TerminalNo;          // "01" to "09"
    shell::CompanyInfo CompanyInfo; // the header lines of Firmam.txt
    bool SerialOnPurchase = false;
    QString CentralHost;         // "" = network mode off
    QString FtpFolder;           // "/" + folder
    QString CustomerGroup;
    QString ProductGroup;
    QString CurrentReceiptNo;    // "" = no receipt open
    QString CurrentDigerId;
    QString CurrentCariKod;
    QString CorrectionDigerId;   // "" = no correction
    std::array<double, 4> PriceLevels{}; // 0 first (or group) price, 1 second, 2 third, 3 special
    float MinSalePercent = 0;
    QString PriceFormat;
    QString QuantityFormat;
    QString ReceiptPrinterName;
    float InvoiceLineLimit = 0;
    QString InvoicePrintFlags;   // ten "0"/"1" characters
    float BottomLines = 0;
    QString DateCriterion;
    QString FindText;
    float LongPressUntil = 0;    // seconds since midnight; 0 = no long press pending
    float SwipeStartRow = 0;
    float SwipeEndRow = 0;
    float ScannerWaitUntil = 0;
    // A database and recordset opened for one statement, released after use.
    std::unique_ptr<db::Database> Db;
    std::unique_ptr<db::Recordset> Rs;
    // One sum query's connection, result and connection text.
    std::unique_ptr<db::Database> AdoConn;
    std::unique_ptr<db::Recordset> AdoRs;
    QString AdoConnStr;
    // Scratch text of the window, emptied at start-up.
    QString Tag;

    // ---- Data controls ---------------------------------------------------------------------------------------
    db::DataControl *CariData;
    db::DataControl *CariHarData;
    db::DataControl *OzelFiyat;
    db::DataControl *VadeData;
    db::DataControl *GurupData;
    db::DataControl *StokData;
    db::DataControl *StokHarData;
    db::DataControl *IndexPrimary;
    db::DataControl *IndexSecondary;
    db::DataControl *HareketData;
    db::DataControl *GunData;
    db::DataControl *SeriNoData;
    db::DataControl *Fatura;
    db::DataControl *FatHareket;
    db::DataControl *DataMevcut;
    db::DataControl *DataTmp;

    // ---- Controls --------------------------------------------------------------------------------------------
    ui::DBGrid *CariGrid = nullptr;    // CariData: customers (also the turnover and stock-level views)
    ui::DBGrid *StokGrid = nullptr;    // StokData: products
    ui::DBGrid *HareketGrid = nullptr; // HareketData: the customer's journal lines
    ui::DBGrid *FatGrid = nullptr;     // HareketData: lines offered for an invoice, in FatFrame
    ui::DBGrid *CariDBGrid = nullptr;  // DataTmp: the account statement, in CariFrame
    // Header labels: 0 mode, 1 search mode, 2 price level, 3 unit, 4 amount, 5 collection, 6 discount, 7 balance.
    std::vector<Label *> Label1;
    ComboBox *GrpCombo = nullptr;      // product groups
    QFrame *Frame3 = nullptr;          // print panel
    ui::DTPicker *DTPicker1 = nullptr; // day of prints and statements, on Frame3
    QGroupBox *CariFrame = nullptr;    // account statement shown on screen
    QGroupBox *FatFrame = nullptr;     // invoice screen
    QMenu *PopBrk = nullptr;           // settings popup
    QAction *OnLine = nullptr;         // "Network Çalışma"
    QAction *FtpVar = nullptr;         // "Ftp Çalışma"
    ui::ActiveResize *ActiveResize1 = nullptr;
    net::Inet *Inet1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    db::DataControl *makeDataControl(const char *name);
    // Builds and places every control for the 1280 x 800 design; later screens add theirs here too.
    void setupControls();
    void setupHeader();
    void setupLists();
    void setupPanels();
    void setupMenus();

    std::unique_ptr<common::YearlyNumbers> m_yearlyNumbers;
    std::unique_ptr<io::SingleInstance> m_instance;
    bool m_loadRan = false;
    bool m_unloaded = false;
};

} // namespace shell
