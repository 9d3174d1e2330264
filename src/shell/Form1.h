#pragma once

#include "shell/SharedState.h"

#include <QDate>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;

namespace common {
class YearlyNumbers;
}
namespace db {
class DataControl;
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

namespace catalogue {
class CustomerCardEntry;
class CustomerDeleteHandler;
class CustomerList;
class GroupFilter;
class PriceLevels;
class ProductList;
class StockReceipt;
class StockViews;
}
namespace reports {
class PrintButtons;
class PrintSteps;
class TurnoverView;
}
namespace invoices {
class InvoiceScreen;
class InvoiceButtons;
class InvoiceOptions;
}
namespace sales {
class AmountBoxes;
class CollectionEntry;
class CancelledLinesView;
class JournalLineActions;
class QuickCollection;
class EntryHeader;
class EntryLine;
class JournalList;
class OkButton;
class SerialEntry;
class EntrySearch;
}

namespace shell {

class ComboBox;
class ConnectionModes;
class BarcodeEntry;
class ControlMover;
class FirstActivation;
class Form3;
class KeypadRouting;
class KeyboardRouting;
class FontDialogs;
class GridBehaviour;
class Label;
class PrinterChoice;
class LongPressExit;
class OptionMenus;
class ShutDown;
class TextBox;
class WindowPlacement;

// The sales program's main window: it owns every control of the sales screen, the data controls and the
// window-level shared state (shell::SharedState, which it inherits). The subsystems' handler classes take a
// reference to it and work through these members; the members are named as the handlers name them, and each
// control's objectName is its name ("Label1_0" for element 0 of the array Label1).
class Form1 : public QWidget, public SharedState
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
    // Whether the window has been unloaded (closed); waits that yield end when it is.
    bool isUnloaded() const { return m_unloaded; }
    // Ends the program at once, as after a wrong usage password: the window closes without its query-unload and
    // unload steps (no backup, no layout saved).
    void EndAtOnce();
    bool isEndedAtOnce() const { return m_endedAtOnce; }

    // The activation handler: the first activation after the load restores the options and readies the screen;
    // every later one returns at once. The window runs it whenever it becomes the active window.
    void Form_Activate();

    common::YearlyNumbers &yearlyNumbers() { return *m_yearlyNumbers; }
    // The handlers of the shell's own controls.
    OptionMenus &optionMenus() { return *m_optionMenus; }
    FirstActivation &activation() { return *m_activation; }
    WindowPlacement &placement() { return *m_placement; }
    LongPressExit &longPress() { return *m_longPress; }
    GridBehaviour &gridBehaviour() { return *m_gridBehaviour; }
    catalogue::CustomerList &customerList() { return *m_customerList; }
    catalogue::GroupFilter &groupFilter() { return *m_groupFilter; }
    catalogue::CustomerCardEntry &cardEntry() { return *m_cardEntry; }
    catalogue::CustomerDeleteHandler &customerDeletion() { return *m_customerDeletion; }
    reports::PrintButtons &printButtons() { return *m_printButtons; }
    reports::PrintSteps &printSteps() { return *m_printSteps; }
    reports::TurnoverView &turnoverView() { return *m_turnoverView; }
    // The receipt print's steps beyond the page (see reports::PrintSteps).
    void BuildStatementTable(const QString &cariKod, const QDate &day);
    void ShowStatement();
    void ExportReceiptCsv(int index, const QString &firstLineMark);
    PrinterChoice &printerChoice() { return *m_printerChoice; }
    sales::EntryLine &entryLine() { return *m_entryLine; }
    sales::JournalList &journalList() { return *m_journalList; }
    sales::AmountBoxes &amountBoxes() { return *m_amountBoxes; }
    sales::SerialEntry &serialEntry() { return *m_serialEntry; }
    sales::OkButton &okButton() { return *m_okButton; }
    sales::JournalLineActions &journalLineActions() { return *m_journalLineActions; }
    sales::CancelledLinesView &cancelledLinesView() { return *m_cancelledLinesView; }
    sales::EntrySearch &entrySearch() { return *m_entrySearch; }
    sales::EntryHeader &entryHeader() { return *m_entryHeader; }
    sales::QuickCollection &quickCollection() { return *m_quickCollection; }
    // Posts a collection of the customer list's current customer from the entry controls; true when posted.
    bool PostCollection();
    catalogue::PriceLevels &priceLevels() { return *m_priceLevels; }
    invoices::InvoiceScreen &invoiceScreen() { return *m_invoiceScreen; }
    invoices::InvoiceButtons &invoiceButtons() { return *m_invoiceButtons; }
    invoices::InvoiceOptions &invoiceOptions() { return *m_invoiceOptions; }
    catalogue::ProductList &productList() { return *m_productList; }
    catalogue::StockViews &stockViews() { return *m_stockViews; }
    catalogue::StockReceipt &stockReceipt() { return *m_stockReceipt; }
    KeyboardRouting &keyboardRouting() { return *m_keyboardRouting; }
    FontDialogs &fontDialogs() { return *m_fontDialogs; }
    ControlMover &controlMover() { return *m_controlMover; }
    ConnectionModes &connectionModes() { return *m_connectionModes; }
    BarcodeEntry &barcodeEntry() { return *m_barcodeEntry; }
    ShutDown &shutDown() { return *m_shutDown; }
    // Whether the on-screen keyboard window is loaded, and closing it (nothing while there is none).
    bool keyboardLoaded() const;
    void unloadKeyboard();
    // Opening the on-screen keyboard for the box InputTarget names: it is made anew and shown above this window
    // without taking its focus (a loaded one is only shown).
    void showKeyboard();
    // Shows the numeric keypad for the box InputTarget names (the opener sets KeypadOpen). Modal, it blocks the
    // main window without waiting: the call returns at once and `whenClosed` runs once the keypad has closed,
    // whatever closed it. A keypad already open is brought forward and keeps its modality.
    void showKeypad(bool modal = false, std::function<void()> whenClosed = {});
    // Whether the keypad window is loaded, and closing it (its own close steps run; nothing while there is none).
    bool keypadLoaded() const;
    void unloadKeypad();
    KeypadRouting &keypadRouting() { return *m_keypadRouting; }
    // The lock that keeps a second copy out; the start-up hands it over once taken.
    void holdInstanceLock(std::unique_ptr<io::SingleInstance> lock);
    // Posts the entry line (sale, return or purchase) as one all-or-nothing posting and readies the line for the
    // next one; a failure is shown and changes nothing. Returns whether it posted.
    bool PostSaleLine();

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
    Label *Label2 = nullptr;           // line amount
    Label *Label4 = nullptr;           // kind of the line: "Satış", "İade", "Alış"
    Label *Label5 = nullptr;           // balance or total display
    Label *Label6 = nullptr;           // hidden: carries the customer grid's font for measuring
    Label *Label3 = nullptr;           // payment type of a collection: "Nakit", "Kredi Kartı", "Çek", "Senet"
    Label *Label8 = nullptr;           // on Frame2: the customer's name in place of the customer box
    Label *Label11 = nullptr;          // hidden: each scanned barcode is written into its caption
    // The entry line's customer part: the chosen customer's name (Label8) in the customer box's place, shown
    // exactly while the customer list is hidden.
    QFrame *Frame2 = nullptr;
    ComboBox *GrpCombo = nullptr;      // product groups
    ComboBox *GurupCombo = nullptr;    // customer groups: "Tüm Guruplar" and the group rows
    QPushButton *ComboCmd = nullptr;   // "Cari" beside the customer groups; disabled until the first activation
    // The entry line: 0 customer, 1 product or barcode.
    std::vector<TextBox *> Text1;
    // 0 unit price, 1 quantity, 2 collection, 3 discount percentage (two characters).
    std::vector<TextBox *> Text2;
    TextBox *Text5 = nullptr;          // hidden box the keyboard writes into
    TextBox *Text3 = nullptr;          // hidden box the keypad writes into
    QPushButton *Command2 = nullptr;   // "Tamam"
    QPushButton *Command3 = nullptr;   // "Çıkış": held four seconds it closes the program; disabled until the first
                                       // activation, which is what keeps the list handlers quiet meanwhile
    QListWidget *List1 = nullptr;      // serial numbers collected for the line, on Frame4
    QGroupBox *Frame4 = nullptr;       // " Seri Numarası Girişi ": serial numbers of a purchase line
    TextBox *Text4 = nullptr;          // one serial number, typed or scanned
    std::vector<QPushButton *> Command6; // 0 "Çıkış", 1 "Ekle", 2 "Sil"
    QFrame *Frame3 = nullptr;          // print panel, centred when shown
    ui::DTPicker *DTPicker1 = nullptr; // day of prints and statements, on Frame3
    QPushButton *CiroYazCmd = nullptr; // prints what the checked CiroYaz item names
    // The turnover panel: titles and totals of the day in Label9 (values in 2, 3, 4, 6, 8, 10; the rest titles,
    // with Label10 the cash title) and the Z report button.
    QFrame *CiroFrm = nullptr;
    std::vector<Label *> Label9;
    Label *Label10 = nullptr;
    QPushButton *ZRaporu = nullptr;    // "Z-Raporu Yaz"
    std::vector<ui::DTPicker *> DTPicker2; // the turnover range: 0 first day, 1 last day
    QFrame *Frame5 = nullptr;          // please-wait frame, shown until the first activation ends
    Label *Label16 = nullptr;          // its text
    QGroupBox *Frame1 = nullptr;       // " Yedekle ": the backup frame, shown by the settings item "Yedekle"
    QComboBox *Drive1 = nullptr;       // its drive box: "c: [<folder>]" and every mapped drive
    std::vector<QPushButton *> Command10; // 0 "Kapat", 1 "Yedekle"
    QGroupBox *BaglantiFrm = nullptr;  // " Bağlantı Yok " (objectName "BağlantıFrm"): shown while FTP mode waits
    Label *Label14 = nullptr;          // its text
    QFrame *Vadefrm = nullptr;         // due-date popup
    Label *Label15 = nullptr;          // its day count; "999" until the first evaluation
    QPushButton *Command1 = nullptr;   // "Yazdır": print dispatch, toggles the print panel
    // The print panel's buttons.
    QPushButton *DokNoYaz = nullptr;   // "Fiş Numarasına Göre Yaz" (objectName "DökNoYaz")
    QPushButton *TahsilatCmd = nullptr; // "Tahsilat Makbuzu"
    QPushButton *CariHesCmd = nullptr; // "Cari Hesap": the statement on screen
    QPushButton *VzgCmd = nullptr;     // "Kapat"
    std::vector<QPushButton *> Command5; // 1 "Günlük Yazdır ", 2 "Tümünü Yazdır"; element 0 does not exist (null)
    std::vector<QPushButton *> CariCmd;  // statement frame: 0 "Kapat", 1 "Yazdır"
    // The views of the main list other than the customers; their screens come with their own work.
    QCheckBox *CiroChk = nullptr;      // "Ciro": the daily turnover
    QCheckBox *StokChk = nullptr;      // "Stok": the stock levels; in wholesale mode it opens StokAl
    QCheckBox *SilinenChk = nullptr;   // "Silinenler": shown only with the stock levels
    QPushButton *Command4 = nullptr;   // "Fatura"
    // The stock view's panel, navy, shown only while "Stok" is ticked.
    QFrame *StokFrm = nullptr;
    QCheckBox *StokCek = nullptr;      // "Mevcutlar": products on hand only
    TextBox *Stoktxt = nullptr;        // product search box of the stock view
    // The new-product frame: 0 code, 1 name, 2 barcode, 3-5 prices, 6 quantity.
    QGroupBox *StokGiris = nullptr;    // " Stok Kayıt "
    std::vector<TextBox *> StokNew;
    std::vector<QLabel *> StokNewCaption;
    QLabel *StokNewTotal = nullptr;    // " 0" beside " Tutar"
    std::vector<QPushButton *> StokNewCmd; // 0 "Vazgeç", 1 "Kaydet"
    QComboBox *Combo1 = nullptr;       // empty drop-down over a caption; never filled
    // The stock receipt: Text6 0 product, 1 purchase price, 2 sale price, 3 quantity, 4 VAT, 5 barcode.
    QGroupBox *StokAl = nullptr;       // " Stok Miktar Girişi "
    std::vector<TextBox *> Text6;
    std::vector<Label *> Label12;      // captions; 5 is the total
    std::vector<QPushButton *> StokAlCmd; // 0 "Kapat", 1 "Kaydet"
    // The new-customer frame.
    QGroupBox *CariFrm = nullptr;      // " Müşteri Kayıt "
    std::vector<TextBox *> CariNew;    // 0 code ... 9 card number
    std::vector<QLabel *> Label7;      // the captions of CariNew
    QCheckBox *CariChk = nullptr;      // "Toptancı"
    std::vector<QPushButton *> CariNewCmd; // 0 "Vazgeç", 1 "Kaydet"
    QMenu *PopMenu = nullptr;          // the customer list's deletion popup
    QAction *CarSil = nullptr;         // "Cari Hareketleri Sil" or "Cari Kartı Sil"
    // The on-screen keyboard window while it is loaded.
    QPointer<QWidget> KeyboardWindow;
    // The numeric keypad window while it is loaded.
    QPointer<Form3> KeypadWindow;
    QGroupBox *CariFrame = nullptr;    // account statement shown on screen
    QGroupBox *FatFrame = nullptr;     // invoice screen
    ui::DTPicker *FatDTPicker = nullptr; // invoice date, on FatFrame
    QFrame *StkFrame = nullptr;        // invoice product frame, on FatFrame; the user places it
    QCheckBox *Check1 = nullptr;       // "Stoklar", on FatFrame: shows StkFrame with the products in stock
    QListWidget *List2 = nullptr;      // on StkFrame: "StokKod<tab>StokAdi" per product in stock
    // The invoice screen's boxes: 0 number, 1 title, 2-3 address, 4 tax office, 5 tax number, 9 e-mail; on
    // StkFrame 6 amount, 7 quantity, 8 price. FatLabel holds their captions (same index).
    std::vector<TextBox *> Fat;
    std::vector<QLabel *> FatLabel;
    QCheckBox *FatDuzChk = nullptr;    // "Düz Fatura" (objectName "FatDüzChk")
    QPushButton *NakitCmd = nullptr;   // "Cari Hesap" / "Nakit"
    std::vector<QPushButton *> FatCmd; // 0 "Kapat", 1 "Yazdır"
    QPushButton *StkCmd = nullptr;     // "Tamam" on StkFrame, without action
    std::vector<QLabel *> Picture2;    // logo pictures: 0 invoice logo, 1 company logo
    QTimer *Timer1 = nullptr;          // 200 ms: long presses of the exit button and the grids
    // The quick collection frame; the amount is typed in Text2(2), outside it.
    QGroupBox *TahsilatFrame = nullptr;  // " Nakit Tahsilat "
    std::vector<QPushButton *> Command8; // payment type: 0 "Nakit", 1 "Kredi Kartı"
    QPushButton *Command9 = nullptr;     // "Yazıcı Var" / "Yazıcı Yok": print the receipt after posting
    std::vector<QPushButton *> Command7; // 0 "Vazgeç", 1 "Tamam"

    QMenu *PopBrk = nullptr;           // settings popup, opened from the balance label
    QAction *BarkodOku = nullptr;      // "Barkod Oku"
    QAction *SecimTamam = nullptr;     // "Seçim Tamam"
    QAction *Yedek = nullptr;          // "Yedekle": the backup
    QAction *FontDialog = nullptr;     // "Font Dialog": the screen font (grids)
    QAction *OnLine = nullptr;         // "Network Çalışma"
    QAction *FtpVar = nullptr;         // "Ftp Çalışma"
    QAction *AySil = nullptr;          // "30 Gün Öncesini Sil"
    QAction *Stoklu = nullptr;         // "Stoklu Satış"
    QAction *FiyatSabit = nullptr;     // "Fiyat Sabit"
    QAction *Fiyat2 = nullptr;         // "Gurup 2.Fiyat"
    QAction *A5 = nullptr;             // "A5 Size"
    QAction *Efatura80cm = nullptr;    // "E-Fatura 80 mm"
    QMenu *Logo = nullptr;             // "Logo" submenu
    std::vector<QAction *> Logom;      // 0 "Fatura Logo", 1 "Firma Logo"
    QAction *Silme = nullptr;          // "Silme Açık"
    QAction *AraVer = nullptr;         // "Stok İsmi Ayrı Satır"
    QMenu *Popyuzde = nullptr;         // the minimum-sale-percentage popup, from Label5's context menu
    QAction *Yuzde = nullptr;          // "Min.Satış Yüzdesi"
    QMenu *FatPop = nullptr;           // invoice print options
    std::vector<QAction *> MnPop;      // 0-9 print flags, 10 printer, 11 line limit, 12 print font, 13 VAT mode
    QMenu *PopSip = nullptr;           // turnover print choice
    std::vector<QAction *> CiroYaz;    // 0 "Ciro Yazdır", 1 "Sipariş Yazdır"

    ui::ActiveResize *ActiveResize1 = nullptr;
    net::Inet *Inet1 = nullptr;
    // The barcode reader while "Barkod Oku" is on; empty when none could be created.
    QPointer<QObject> BarScanner;

signals:
    // Events of the window's own background.
    void Click();
    void DblClick();
    void MouseMove(int button, int shift, QPointF pos);
    // The forms runtime's key code and shift state (1 Shift, 2 Ctrl, 4 Alt).
    void KeyDown(int keyCode, int shift);
    void Resize();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    db::DataControl *makeDataControl(const char *name);
    // Builds and places every control for the 1280 x 800 design; later screens add theirs here too.
    void setupControls();
    void setupHeader();
    void setupEntryLine();
    void setupLists();
    void setupPanels();
    void setupFrames();
    void setupMenus();
    void setupOptionMenus();
    void setupPrintPanel();
    void setupCustomerFrame();
    void setupStockControls();
    void setupProductFrame();
    void setupStockReceipt();
    void setupSerialFrame();
    void setupEntryFrame();
    void setupCollectionFrame();
    void setupInvoiceFrame();

    std::unique_ptr<common::YearlyNumbers> m_yearlyNumbers;
    std::unique_ptr<io::SingleInstance> m_instance;
    std::unique_ptr<OptionMenus> m_optionMenus;
    std::unique_ptr<FirstActivation> m_activation;
    std::unique_ptr<WindowPlacement> m_placement;
    std::unique_ptr<LongPressExit> m_longPress;
    std::unique_ptr<reports::PrintButtons> m_printButtons;
    std::unique_ptr<reports::PrintSteps> m_printSteps;
    std::unique_ptr<reports::TurnoverView> m_turnoverView;
    std::unique_ptr<PrinterChoice> m_printerChoice;
    std::unique_ptr<catalogue::CustomerList> m_customerList;
    std::unique_ptr<catalogue::GroupFilter> m_groupFilter;
    std::unique_ptr<catalogue::CustomerCardEntry> m_cardEntry;
    std::unique_ptr<catalogue::CustomerDeleteHandler> m_customerDeletion;
    std::unique_ptr<sales::EntryLine> m_entryLine;
    std::unique_ptr<sales::OkButton> m_okButton;
    std::unique_ptr<sales::AmountBoxes> m_amountBoxes;
    std::unique_ptr<sales::SerialEntry> m_serialEntry;
    std::unique_ptr<sales::EntrySearch> m_entrySearch;
    std::unique_ptr<sales::EntryHeader> m_entryHeader;
    std::unique_ptr<catalogue::PriceLevels> m_priceLevels;
    std::unique_ptr<invoices::InvoiceScreen> m_invoiceScreen;
    std::unique_ptr<invoices::InvoiceButtons> m_invoiceButtons;
    std::unique_ptr<invoices::InvoiceOptions> m_invoiceOptions;
    std::unique_ptr<catalogue::ProductList> m_productList;
    std::unique_ptr<catalogue::StockViews> m_stockViews;
    std::unique_ptr<catalogue::StockReceipt> m_stockReceipt;
    std::unique_ptr<KeypadRouting> m_keypadRouting;
    std::unique_ptr<KeyboardRouting> m_keyboardRouting;
    std::unique_ptr<FontDialogs> m_fontDialogs;
    std::unique_ptr<ControlMover> m_controlMover;
    std::unique_ptr<ConnectionModes> m_connectionModes;
    std::unique_ptr<BarcodeEntry> m_barcodeEntry;
    std::unique_ptr<ShutDown> m_shutDown;
    std::unique_ptr<GridBehaviour> m_gridBehaviour;
    std::unique_ptr<sales::JournalList> m_journalList;
    std::unique_ptr<sales::CollectionEntry> m_collectionEntry;
    std::unique_ptr<sales::JournalLineActions> m_journalLineActions;
    std::unique_ptr<sales::CancelledLinesView> m_cancelledLinesView;
    bool m_endedAtOnce = false;
    std::unique_ptr<sales::QuickCollection> m_quickCollection;
    bool m_loadRan = false;
    bool m_unloaded = false;
};

} // namespace shell
