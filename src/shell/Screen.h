#pragma once

#include "shell/SharedState.h"
#include "shell/WindowServices.h"
#include "shell/areas/BackupFrameArea.h"
#include "shell/areas/BarcodeReaderArea.h"
#include "shell/areas/CollectionFrameArea.h"
#include "shell/areas/ComponentsArea.h"
#include "shell/areas/CustomerCardArea.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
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

namespace core {
class YearlyNumbers;
}
namespace db {
class DataControl;
}
namespace io {
class SingleInstance;
}

namespace shell {

// The sales screen: every control, the data controls and the window-level shared state (shell::SharedState, which
// it inherits), the start-up and the on-screen keyboard and keypad. Its controls are declared by area, one struct
// per part of the screen (shell/areas/), which it inherits too. Handlers take the areas they work on, the shared
// state and, for the window as a whole, shell::WindowServices; only the start-up, layout and font steps take the
// screen. Members are named as the handlers name them; each control's objectName is its name ("Label1_0" for
// element 0 of the array Label1). The main window (window::Form1) is a Screen that builds and owns the handlers.
class Screen : public QWidget,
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
               public DataControlsArea,
               public SharedState,
               public WindowServices
{
    Q_OBJECT
public:
    enum class LoadResult {
        Loaded,  // the start-up ran; the window may be shown
        Refused, // another copy runs: nothing was touched, the program ends quietly
        Failed,  // a step failed; its message was shown, the program ends with an error status
    };

    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    // The start-up. Runs once; a failing step shows one message box naming what failed.
    LoadResult Form_Load();
    // Closes the data controls' recordsets, skipping any that fails. Also runs when the window closes.
    void Form_Unload();
    // Whether the window has been unloaded (closed); waits that yield end when it is.
    bool isUnloaded() const override { return m_unloaded; }
    // Ends the program at once, as after a wrong usage password: the window closes without its query-unload and
    // unload steps (no backup, no layout saved).
    void EndAtOnce() override;
    bool isEndedAtOnce() const override { return m_endedAtOnce; }

    core::YearlyNumbers &yearlyNumbers() override { return *m_yearlyNumbers; }
    // Whether the on-screen keyboard window is loaded, and closing it (nothing while there is none).
    bool keyboardLoaded() const override;
    void unloadKeyboard() override;
    // Opening the on-screen keyboard for the box InputTarget names: it is made anew and shown above this window
    // without taking its focus (a loaded one is only shown).
    void showKeyboard() override;
    // Shows the numeric keypad for the box InputTarget names (the opener sets KeypadOpen). Modal, it blocks the
    // main window without waiting: the call returns at once and `whenClosed` runs once the keypad has closed,
    // whatever closed it. A keypad already open is brought forward and keeps its modality.
    void showKeypad(bool modal = false, std::function<void()> whenClosed = {}) override;
    // Whether the keypad window is loaded, and closing it (its own close steps run; nothing while there is none).
    bool keypadLoaded() const override;
    void unloadKeypad() override;
    QWidget &mainWindow() override { return *this; }
    void applyNumberFormats() override;
    void loadGridLayout(ui::DBGrid &grid) override;
    void bindPriceColumn(const QString &customerGroup) override;
    // The lock that keeps a second copy out; the start-up hands it over once taken.
    void holdInstanceLock(std::unique_ptr<io::SingleInstance> lock);
    // Stops the yearly counters hearing the index and closes the keypad, whose close steps still write into the
    // screen and its handlers: the owner of the handlers runs it before they go.
    void detachBeforeHandlersGo();

signals:
    // Events of the window's own background.
    void Click();
    void DblClick();
    void MouseMove(int button, int shift, QPointF pos);
    // The forms runtime's key code and shift state (1 Shift, 2 Ctrl, 4 Alt).
    void KeyDown(int keyCode, int shift);
    void Resize();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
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

    std::unique_ptr<core::YearlyNumbers> m_yearlyNumbers;
    std::unique_ptr<io::SingleInstance> m_instance;
    bool m_endedAtOnce = false;
    bool m_loadRan = false;
    bool m_unloaded = false;
};

} // namespace shell
