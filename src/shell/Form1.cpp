/*
 * Builds the sales screen's window with its data controls and handlers, runs its start-up and
 * shut-down, and turns Qt's window events into signals. The constructor makes the data controls,
 * then the screen's controls, then the handlers, each step resting on the one before. Form_Load
 * marks the window as loaded only when the start-up succeeds, and closing reads that mark to
 * decide whether there is anything to store. Showing or activating the window leads to
 * Form_Activate, while pointer, key and size events become Click, DblClick, MouseMove, KeyDown and
 * Resize.
 */
#include "shell/Form1.h"

#include "catalogue/CustomerCardEntry.h"
#include "catalogue/CustomerDeleteHandler.h"
#include "catalogue/CustomerList.h"
#include "catalogue/GroupFilter.h"
#include "catalogue/PriceLevels.h"
#include "catalogue/ProductList.h"
#include "catalogue/StockReceipt.h"
#include "catalogue/StockViews.h"
#include "common/DataRefresh.h"
#include "core/base/TableNames.h"
#include "reports/PrintButtons.h"
#include "invoices/InvoiceButtons.h"
#include "invoices/InvoiceOptions.h"
#include "invoices/InvoiceScreen.h"
#include "reports/PrintSteps.h"
#include "reports/TurnoverView.h"
#include "shell/PrinterChoice.h"
#include "sales/AmountBoxes.h"
#include "sales/CollectionEntry.h"
#include "sales/QuickCollection.h"
#include "sales/EntryHeader.h"
#include "sales/EntryLine.h"
#include "sales/JournalList.h"
#include "sales/OkButton.h"
#include "sales/CancelledLinesView.h"
#include "sales/JournalLineActions.h"
#include "sales/SerialEntry.h"
#include "sales/EntrySearch.h"
#include "core/base/YearlyNumbers.h"
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/io/SingleInstance.h"
#include "platform/net/Inet.h"
#include "platform/ui/ActiveResize.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Waits.h"
#include "core/base/ResumeNext.h"
#include "platform/ui/DBGrid.h"
#include "shell/ConnectionModes.h"
#include "shell/BarcodeEntry.h"
#include "shell/ControlMover.h"
#include "shell/FirstActivation.h"
#include "shell/Form3.h"
#include "shell/KeypadRouting.h"
#include "shell/Form2.h"
#include "shell/KeyboardRouting.h"
#include "shell/FontDialogs.h"
#include "shell/GridBehaviour.h"
#include "shell/LongPressExit.h"
#include "shell/OptionMenus.h"
#include "shell/ProgramState.h"
#include "shell/ShutDown.h"
#include "shell/Startup.h"
#include "shell/StartupError.h"
#include "shell/TextBox.h"
#include "shell/WindowPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTimer>

namespace shell {

// Members are initialised in the order the class declares them: the data controls come before
// m_yearlyNumbers, so IndexPrimary and IndexSecondary already exist when the counters take
// references to them. Declaring the counters above them would dereference unset pointers.
Form1::Form1(QWidget *parent)
    : QWidget(parent),
      CariData(makeDataControl("CariData")),
      CariHarData(makeDataControl("CariHarData")),
      OzelFiyat(makeDataControl("OzelFiyat")),
      VadeData(makeDataControl("VadeData")),
      GurupData(makeDataControl("GurupData")),
      StokData(makeDataControl("StokData")),
      StokHarData(makeDataControl("StokHarData")),
      IndexPrimary(makeDataControl("IndexPrimary")),
      IndexSecondary(makeDataControl("IndexSecondary")),
      HareketData(makeDataControl("HareketData")),
      GunData(makeDataControl("GunData")),
      SeriNoData(makeDataControl("SeriNoData")),
      Fatura(makeDataControl("Fatura")),
      FatHareket(makeDataControl("FatHareket")),
      DataMevcut(makeDataControl("DataMevcut")),
      DataTmp(makeDataControl("DataTmp")),
      // A draw runs inside a posting's open transaction: the events it lets run leave taps and keys queued.
      m_yearlyNumbers(std::make_unique<common::YearlyNumbers>(
          *IndexPrimary, *IndexSecondary,
          common::YearlyNumbers::Waiting{ui::doEvents, [] {
                                             // The hold lives until this lambda returns, so input
                                             // is held back for this one doEvents call and not for
                                             // the rest of the draw.
                                             const ui::UserInputHold hold;
                                             ui::doEvents();
                                         }}))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Velmaris  Tablet Programı"));

    // Record sources that are part of the window's design; the start-up sets the rest.
    CariHarData->setRecordSource(common::tables::kCariHareket);
    OzelFiyat->setRecordSource(QStringLiteral("Cari"));
    StokHarData->setRecordSource(common::tables::kStokHareket);
    IndexPrimary->setRecordSource(QStringLiteral("Tarih"));
    IndexSecondary->setRecordSource(common::tables::kMdbindex);
    HareketData->setRecordSource(common::tables::kDatam);
    GunData->setRecordSource(common::tables::kDatam);
    SeriNoData->setRecordSource(common::tables::kSeriNo);
    Fatura->setRecordSource(common::tables::kFaturalar);
    FatHareket->setRecordSource(common::tables::kFatHareket);
    DataMevcut->setRecordSource(common::tables::kGirenCikan);

    // The lambda reads m_yearlyNumbers when the signal comes, which is why the destructor cuts
    // this connection before the counters are destroyed.
    connect(IndexPrimary, &db::DataControl::reposition, this,
            [this] { m_yearlyNumbers->IndexPrimary_Reposition(); });

    Inet1 = new net::Inet(this);
    Inet1->setObjectName(QStringLiteral("Inet1"));

    // The controls must exist before the handlers are built: FontDialogs, for one, connects to the
    // FontDialog action in its constructor.
    setupControls();

    ActiveResize1 = new ui::ActiveResize(this);
    ActiveResize1->setObjectName(QStringLiteral("ActiveResize1"));
    ActiveResize1->captureDesign();

    // The background's pointer moves keep the window on screen, also while no button is held.
    setMouseTracking(true);
    // A handler is built after the handlers it calls, and takes them in its constructor.
    m_optionMenus = std::make_unique<OptionMenus>(*this);
    m_barcodeEntry = std::make_unique<BarcodeEntry>(*this);
    m_activation = std::make_unique<FirstActivation>(*this, *m_barcodeEntry);
    m_placement = std::make_unique<WindowPlacement>(*this);
    m_longPress = std::make_unique<LongPressExit>(*this);
    // One chain of references starts here: ConnectionModes goes to PrintSteps, PrintSteps to
    // PrintButtons, and PrintButtons to TurnoverView and CustomerList. Building one of them sooner
    // would dereference an empty pointer.
    m_connectionModes = std::make_unique<ConnectionModes>(*this);
    m_printSteps = std::make_unique<reports::PrintSteps>(*this, *m_connectionModes);
    m_collectionEntry = std::make_unique<sales::CollectionEntry>(*this);
    m_quickCollection = std::make_unique<sales::QuickCollection>(*this, *m_collectionEntry);
    m_printButtons = std::make_unique<reports::PrintButtons>(*this, *m_printSteps, *m_quickCollection);
    m_turnoverView = std::make_unique<reports::TurnoverView>(*this, *m_printButtons);
    m_printerChoice = std::make_unique<PrinterChoice>(*this);
    m_journalLineActions = std::make_unique<sales::JournalLineActions>(*this);
    m_okButton = std::make_unique<sales::OkButton>(*this, *m_journalLineActions, *m_collectionEntry);
    m_cancelledLinesView = std::make_unique<sales::CancelledLinesView>(*this);
    // SerialEntry goes to AmountBoxes, and AmountBoxes together with EntryHeader to EntryLine. The
    // customer list, the customer deletion, the product list and the journal list take EntryLine
    // in turn, so these four come later.
    m_serialEntry = std::make_unique<sales::SerialEntry>(*this);
    m_amountBoxes = std::make_unique<sales::AmountBoxes>(*this, *m_serialEntry);
    m_entryHeader = std::make_unique<sales::EntryHeader>(*this);
    m_entryLine = std::make_unique<sales::EntryLine>(*this, *m_entryHeader, *m_amountBoxes);
    m_customerList = std::make_unique<catalogue::CustomerList>(*this, *m_entryLine, *m_printButtons);
    m_groupFilter = std::make_unique<catalogue::GroupFilter>(*this);
    m_cardEntry = std::make_unique<catalogue::CustomerCardEntry>(*this);
    m_customerDeletion = std::make_unique<catalogue::CustomerDeleteHandler>(*this, *m_entryLine);
    m_priceLevels = std::make_unique<catalogue::PriceLevels>(*this);
    m_productList = std::make_unique<catalogue::ProductList>(*this, *m_entryLine);
    m_entrySearch = std::make_unique<sales::EntrySearch>(*this, *m_cardEntry, *m_productList);
    m_stockViews = std::make_unique<catalogue::StockViews>(*this);
    m_stockReceipt = std::make_unique<catalogue::StockReceipt>(*this);
    m_invoiceScreen = std::make_unique<invoices::InvoiceScreen>(*this);
    m_invoiceButtons = std::make_unique<invoices::InvoiceButtons>(*this, *m_invoiceScreen);
    m_invoiceOptions = std::make_unique<invoices::InvoiceOptions>(*this);
    m_keypadRouting = std::make_unique<KeypadRouting>(*this);
    m_keyboardRouting = std::make_unique<KeyboardRouting>(*this);
    m_fontDialogs = std::make_unique<FontDialogs>(*this);
    m_controlMover = std::make_unique<ControlMover>(*this);
    m_gridBehaviour = std::make_unique<GridBehaviour>(*this);
    m_journalList = std::make_unique<sales::JournalList>(*this, *m_entryLine);
    m_shutDown = std::make_unique<ShutDown>(*this);
}

Form1::~Form1()
{
    // The counters go before the data controls (children, deleted later): no handler may reach them meanwhile.
    IndexPrimary->disconnect(this);
    // The keypad's close steps (its layout, KeypadOpen) run before the window it writes into goes.
    unloadKeypad();
    m_shutDown.reset();
    m_barcodeEntry.reset();
    m_keypadRouting.reset();
    m_keyboardRouting.reset();
    m_connectionModes.reset();
    m_controlMover.reset();
    m_fontDialogs.reset();
    m_quickCollection.reset();
    m_collectionEntry.reset();
    m_journalList.reset();
    m_gridBehaviour.reset();
    m_stockReceipt.reset();
    m_invoiceOptions.reset();
    m_invoiceButtons.reset();
    m_invoiceScreen.reset();
    m_stockViews.reset();
    m_productList.reset();
    m_priceLevels.reset();
    m_customerDeletion.reset();
    m_cardEntry.reset();
    m_groupFilter.reset();
    m_customerList.reset();
    m_serialEntry.reset();
    m_amountBoxes.reset();
    m_cancelledLinesView.reset();
    m_journalLineActions.reset();
    m_okButton.reset();
    m_entrySearch.reset();
    m_entryHeader.reset();
    m_entryLine.reset();
    m_printButtons.reset();
    m_printSteps.reset();
    m_printerChoice.reset();
    m_longPress.reset();
    m_placement.reset();
    m_activation.reset();
    m_optionMenus.reset();
    // Covers a window destroyed without Form_Unload, such as one closed by EndAtOnce; after a
    // normal close the mark is already gone.
    common::markFormUnloaded(this);
}

void Form1::Form_Activate()
{
    m_activation->Form_Activate();
}

db::DataControl *Form1::makeDataControl(const char *name)
{
    auto *control = new db::DataControl(this);
    control->setObjectName(QString::fromLatin1(name));
    control->setConnect(QStringLiteral("Access 2000;"));
    return control;
}

bool Form1::keyboardLoaded() const
{
    return KeyboardWindow && common::IsFormLoaded(KeyboardWindow);
}

void Form1::unloadKeyboard()
{
    if (KeyboardWindow)
        KeyboardWindow->close();
}

void Form1::showKeyboard()
{
    if (keyboardLoaded()) {
        KeyboardWindow->show();
        return;
    }
    auto *keyboard = new Form2(*this);
    KeyboardWindow = keyboard;
    keyboard->Form_Load();
    keyboard->show();
    // It never becomes the active window, so its first activation runs as it appears.
    keyboard->Form_Activate();
}

void Form1::showKeypad(bool modal, std::function<void()> whenClosed)
{
    if (!keypadLoaded()) {
        KeypadWindow = new Form3(*this);
        // Modality is set before the first show, because Qt applies a change on a visible window
        // only after it is hidden and shown again.
        KeypadWindow->setWindowModality(modal ? Qt::WindowModal : Qt::NonModal);
    }
    // A single-shot connection drops itself after the first close, so the callback cannot run
    // again for a later one. Two calls with a callback while the keypad is open leave two
    // connections, and both run when it closes.
    if (whenClosed)
        connect(KeypadWindow, &Form3::unloaded, this, std::move(whenClosed), Qt::SingleShotConnection);
    KeypadWindow->show();
    KeypadWindow->raise();
    KeypadWindow->activateWindow();
}

bool Form1::keypadLoaded() const
{
    return KeypadWindow && common::IsFormLoaded(KeypadWindow);
}

void Form1::unloadKeypad()
{
    if (keypadLoaded())
        KeypadWindow->close();
}

void Form1::holdInstanceLock(std::unique_ptr<io::SingleInstance> lock)
{
    // The window now owns the lock. m_instance is declared before the handlers, so it is destroyed
    // after them and the lock is still held while they go.
    m_instance = std::move(lock);
}

Form1::LoadResult Form1::Form_Load()
{
    if (m_loadRan)
        return LoadResult::Loaded;
    // Set before the run, so a call made while the start-up is still working, or after it failed,
    // does not start it again.
    m_loadRan = true;
    try {
        Startup startup(*this);
        if (!startup.run())
            return LoadResult::Refused;
    } catch (const StartupError &error) {
        ui::MsgBox(error.text(), ui::vbCritical, QStringLiteral("Dikkat"));
        return LoadResult::Failed;
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Program başlatılamadı:\n%1").arg(QString::fromStdString(error.what())),
                   ui::vbCritical, QStringLiteral("Dikkat"));
        return LoadResult::Failed;
    }
    // Reached only on success. A refused or failed window gets no mark, so closeEvent skips
    // Form_QueryUnload for it.
    common::markFormLoaded(this);
    return LoadResult::Loaded;
}

void Form1::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The day-total, group and statement controls close with the window.
    common::ResumeNext({
        [this] { OzelFiyat->Close(); },
        [this] { CariData->Close(); },
        [this] { CariHarData->Close(); },
        [this] { StokData->Close(); },
        [this] { StokHarData->Close(); },
        [this] { IndexPrimary->Close(); },
        [this] { IndexSecondary->Close(); },
        [this] { HareketData->Close(); },
        [this] { SeriNoData->Close(); },
        [this] { Fatura->Close(); },
        [this] { FatHareket->Close(); },
        [this] { DataMevcut->Close(); },
        [this] { VadeData->Close(); },
    });
    common::markFormUnloaded(this);
}

void Form1::EndAtOnce()
{
    // close() delivers the close event before it returns, so the flag must be set first for
    // closeEvent to see it.
    m_endedAtOnce = true;
    close();
}

// The query-unload comes first because Form_Unload closes the recordsets. After a normal close
// Form_Unload has set m_unloaded and dropped the loaded mark, so a second close event repeats
// neither step.
void Form1::closeEvent(QCloseEvent *event)
{
    if (m_endedAtOnce) {
        event->accept();
        return;
    }
    // The close is never refused; a window that never finished loading has nothing to store or back up.
    if (!m_unloaded && common::IsFormLoaded(this))
        m_shutDown->Form_QueryUnload();
    // The keypad goes before Form_Unload, so a callback given to showKeypad still runs ahead of
    // the closing of the recordsets.
    unloadKeypad();
    Form_Unload();
    event->accept();
}

// isActiveWindow filters out the ActivationChange that comes when the window loses the focus.
// m_activation is empty until the constructor builds it, and again once the destructor has reset
// it, so no activation starts from here in those spans.
void Form1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_activation)
        Form_Activate();
}

// A window that is shown counts as activated even where no window manager
// hands it the focus (a kiosk session, a bare X server): the first activation
// must not wait for a focus change that never comes. The exit button's guard
// keeps a later real activation from running it twice.
void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimised
    // window, and are left out. The zero timer runs the activation from the event loop once the
    // show is done, and is dropped if the window is destroyed first.
    if (!event->spontaneous() && m_activation)
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void Form1::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Frames and pictures pass their pointer events on; only the bare background is the window's.
    const QPoint at = event->position().toPoint();
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the rect test drops a press that was dragged off the window.
    if (event->button() == Qt::LeftButton && rect().contains(at) && !childAt(at))
        emit Click();
}

// Qt sends press, release, double click, release, so a double click on the background emits Click,
// then DblClick, then Click again.
void Form1::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(at) && !childAt(at))
        emit DblClick();
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (childAt(event->position().toPoint()))
        return;
    // The runtime's button bits (1 left, 2 right, 4 middle) are Qt's.
    emit MouseMove(int(event->buttons()) & 0x7, shiftCode(event->modifiers()), twipsOf(event->position()));
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    const int code = ui::DBGrid::keyCodeOf(event->key(), event->modifiers());
    // A key for which keyCodeOf returns 0 raises no KeyDown, but the base class still gets it
    // below.
    if (code != 0)
        emit KeyDown(code, shiftCode(event->modifiers()));
    QWidget::keyPressEvent(event);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The widget already has its new size when the listeners run, so they can read width() and
    // height() directly.
    emit Resize();
}

} // namespace shell
