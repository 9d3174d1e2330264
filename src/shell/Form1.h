#pragma once

#include "shell/SharedState.h"
#include "shell/areas/BackupFrameArea.h"
#include "shell/areas/BarcodeReaderArea.h"
#include "shell/areas/CollectionFrameArea.h"
#include "shell/areas/ComponentsArea.h"
#include "shell/areas/CustomerCardArea.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DueDateArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/InvoiceFrameArea.h"
#include "shell/areas/JournalListArea.h"
#include "shell/areas/ListViewsArea.h"
#include "shell/areas/NoticeFramesArea.h"
#include "shell/areas/OptionMenusArea.h"
#include "shell/areas/PrintPanelArea.h"
#include "shell/areas/ProductCardArea.h"
#include "shell/areas/ProductListArea.h"
#include "shell/areas/SerialFrameArea.h"
#include "shell/areas/StatementFrameArea.h"
#include "shell/areas/StockReceiptArea.h"
#include "shell/areas/StockViewArea.h"
#include "shell/areas/TouchInputArea.h"
#include "shell/areas/TurnoverPanelArea.h"

#include <QDate>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>


namespace common {
class YearlyNumbers;
}
namespace db {
class DataControl;
}
namespace io {
class SingleInstance;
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
// window-level shared state (shell::SharedState, which it inherits). Its controls are declared by area, one struct
// per part of the screen (shell/areas/), which it inherits too. The subsystems' handler classes take a reference to
// it and work through these members; the members are named as the handlers name them, and each control's
// objectName is its name ("Label1_0" for element 0 of the array Label1).
class Form1 : public QWidget,
              public HeaderArea,
              public EntryLineArea,
              public TouchInputArea,
              public CustomerListArea,
              public ListViewsArea,
              public StockViewArea,
              public ProductListArea,
              public JournalListArea,
              public SerialFrameArea,
              public PrintPanelArea,
              public TurnoverPanelArea,
              public StatementFrameArea,
              public InvoiceFrameArea,
              public DueDateArea,
              public CustomerCardArea,
              public ProductCardArea,
              public StockReceiptArea,
              public CollectionFrameArea,
              public OptionMenusArea,
              public NoticeFramesArea,
              public BackupFrameArea,
              public BarcodeReaderArea,
              public ComponentsArea,
              public SharedState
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
