/*
 * Assembles the sales window from its handlers and steers it through activation and closing. The
 * constructor builds the handlers around one Screen object, which each receives as the areas it
 * works on, and links those that depend on one another. Gaining the focus and being shown by the
 * program both lead to Form_Activate, which passes the work to the FirstActivation handler.
 * Closing runs the ShutDown handler's query step, then the keypad's unloading, then Form_Unload,
 * with the earlier steps skipped according to the state that Screen reports.
 */
#include "window/Form1.h"

#include "catalogue/CustomerCardEntry.h"
#include "catalogue/CustomerDeleteHandler.h"
#include "catalogue/CustomerList.h"
#include "catalogue/GroupFilter.h"
#include "catalogue/PriceLevels.h"
#include "catalogue/ProductList.h"
#include "catalogue/StockReceipt.h"
#include "catalogue/StockViews.h"
#include "common/DataRefresh.h"
#include "invoices/InvoiceButtons.h"
#include "invoices/InvoiceOptions.h"
#include "invoices/InvoiceScreen.h"
#include "reports/PrintButtons.h"
#include "reports/PrintSteps.h"
#include "reports/TurnoverView.h"
#include "sales/AmountBoxes.h"
#include "sales/CancelledLinesView.h"
#include "sales/CollectionEntry.h"
#include "sales/EntryHeader.h"
#include "sales/EntryLine.h"
#include "sales/EntrySearch.h"
#include "sales/JournalLineActions.h"
#include "sales/JournalList.h"
#include "sales/OkButton.h"
#include "sales/QuickCollection.h"
#include "sales/SerialEntry.h"
#include "shell/BarcodeEntry.h"
#include "shell/ConnectionModes.h"
#include "shell/ControlMover.h"
#include "shell/FirstActivation.h"
#include "shell/FontDialogs.h"
#include "shell/GridBehaviour.h"
#include "shell/KeyboardRouting.h"
#include "shell/KeypadRouting.h"
#include "shell/LongPressExit.h"
#include "shell/OptionMenus.h"
#include "shell/PrinterChoice.h"
#include "shell/ShutDown.h"
#include "shell/Startup.h"
#include "shell/WindowPlacement.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>

namespace window {

// Members are initialised in the order the header declares them, whatever order is written here,
// so a handler may be dereferenced in this list only if it is declared above its user. For
// example, m_serialEntry precedes m_amountBoxes, and m_entryLine follows both m_amountBoxes and
// m_entryHeader; declared above either, it would dereference a pointer that is not yet built. The
// Screen base is complete before the first handler, so *this can stand for each area, with the
// parameter's type selecting the part that is seen. Names in an Areas list must keep the order in
// which that struct declares them.
Form1::Form1(QWidget *parent)
    : Screen(parent), m_optionMenus(std::make_unique<shell::OptionMenus>(*this, *this, *this, *this, *this, *this)),
      m_barcodeEntry(std::make_unique<shell::BarcodeEntry>(*this, *this, *this, *this)),
      m_activation(std::make_unique<shell::FirstActivation>(*this, *m_barcodeEntry)),
      m_placement(std::make_unique<shell::WindowPlacement>(*this)),
      m_longPress(std::make_unique<shell::LongPressExit>(*this, *this, *this, *this)),
      m_connectionModes(std::make_unique<shell::ConnectionModes>(shell::ConnectionModes::Areas{.options = *this,
                                                                                               .customers = *this,
                                                                                               .views = *this,
                                                                                               .printPanel = *this,
                                                                                               .noticeFrames = *this,
                                                                                               .components = *this,
                                                                                               .data = *this,
                                                                                               .state = *this,
                                                                                               .window = *this},
                                                                 [this] { shell::Startup(*this).rebind(); })),
      m_printSteps(std::make_unique<reports::PrintSteps>(*this, *this, *this, *this, *this, *m_connectionModes)),
      m_collectionEntry(std::make_unique<sales::CollectionEntry>(sales::CollectionEntry::Areas{.entry = *this,
                                                                                               .header = *this,
                                                                                               .customers = *this,
                                                                                               .views = *this,
                                                                                               .state = *this,
                                                                                               .data = *this,
                                                                                               .window = *this})),
      m_quickCollection(
          std::make_unique<sales::QuickCollection>(*this, *this, *this, *this, *this, *m_collectionEntry)),
      m_printButtons(
          std::make_unique<reports::PrintButtons>(reports::PrintButtons::Areas{.reports = {.header = *this,
                                                                                           .entry = *this,
                                                                                           .customers = *this,
                                                                                           .views = *this,
                                                                                           .printPanel = *this,
                                                                                           .turnoverPanel = *this,
                                                                                           .options = *this,
                                                                                           .data = *this,
                                                                                           .state = *this,
                                                                                           .window = *this},
                                                                               .collection = *this},
                                                  *m_printSteps, *m_quickCollection)),
      m_printerChoice(std::make_unique<shell::PrinterChoice>(*this, *this, *this)),
      m_journalLineActions(
          std::make_unique<sales::JournalLineActions>(sales::JournalLineActions::Areas{.entry = *this,
                                                                                       .header = *this,
                                                                                       .customers = *this,
                                                                                       .products = *this,
                                                                                       .journal = *this,
                                                                                       .state = *this,
                                                                                       .data = *this,
                                                                                       .window = *this})),
      m_okButton(std::make_unique<sales::OkButton>(sales::SaleLineEntry::Areas{.entry = *this,
                                                                               .header = *this,
                                                                               .customers = *this,
                                                                               .products = *this,
                                                                               .serialFrame = *this,
                                                                               .state = *this,
                                                                               .data = *this,
                                                                               .window = *this},
                                                   *m_journalLineActions, *m_collectionEntry)),
      m_cancelledLinesView(std::make_unique<sales::CancelledLinesView>(*this, *this, *this, *this, *this, *this)),
      m_serialEntry(std::make_unique<sales::SerialEntry>(*this, *this, *this, *this)),
      m_amountBoxes(std::make_unique<sales::AmountBoxes>(
          sales::AmountBoxes::Areas{
              .entry = *this, .header = *this, .customers = *this, .state = *this, .data = *this, .window = *this},
          *m_serialEntry)),
      m_entryHeader(std::make_unique<sales::EntryHeader>(sales::EntryHeader::Areas{.header = *this,
                                                                                   .entry = *this,
                                                                                   .customers = *this,
                                                                                   .products = *this,
                                                                                   .journal = *this,
                                                                                   .printPanel = *this,
                                                                                   .dueDate = *this,
                                                                                   .serialFrame = *this,
                                                                                   .reader = *this,
                                                                                   .state = *this,
                                                                                   .data = *this,
                                                                                   .window = *this})),
      m_entryLine(std::make_unique<sales::EntryLine>(*this, *m_entryHeader, *m_amountBoxes)),
      m_customerList(std::make_unique<catalogue::CustomerList>(catalogue::CustomerList::Areas{.header = *this,
                                                                                              .entry = *this,
                                                                                              .customers = *this,
                                                                                              .views = *this,
                                                                                              .stockView = *this,
                                                                                              .invoice = *this,
                                                                                              .printPanel = *this,
                                                                                              .statement = *this,
                                                                                              .dueDate = *this,
                                                                                              .state = *this,
                                                                                              .data = *this,
                                                                                              .window = *this},
                                                               *m_entryLine, *m_printButtons)),
      m_groupFilter(std::make_unique<catalogue::GroupFilter>(*this, *this, *this, *this, *this, *this)),
      m_cardEntry(std::make_unique<catalogue::CustomerCardEntry>(
          catalogue::CustomerCardEntry::Areas{.customerCard = *this,
                                              .customers = *this,
                                              .entry = *this,
                                              .touch = *this,
                                              .state = *this,
                                              .data = *this,
                                              .window = *this})),
      m_customerDeletion(
          std::make_unique<catalogue::CustomerDeleteHandler>(*this, *this, *this, *this, *this, *m_entryLine)),
      m_priceLevels(std::make_unique<catalogue::PriceLevels>(catalogue::PriceLevels::Areas{.header = *this,
                                                                                           .entry = *this,
                                                                                           .customers = *this,
                                                                                           .views = *this,
                                                                                           .serialFrame = *this,
                                                                                           .options = *this,
                                                                                           .state = *this,
                                                                                           .data = *this,
                                                                                           .window = *this})),
      m_productList(std::make_unique<catalogue::ProductList>(catalogue::ProductList::Areas{.products = *this,
                                                                                           .entry = *this,
                                                                                           .header = *this,
                                                                                           .customers = *this,
                                                                                           .journal = *this,
                                                                                           .views = *this,
                                                                                           .stockView = *this,
                                                                                           .productCard = *this,
                                                                                           .customerCard = *this,
                                                                                           .options = *this,
                                                                                           .state = *this,
                                                                                           .data = *this,
                                                                                           .window = *this},
                                                             *m_entryLine)),
      m_entrySearch(std::make_unique<sales::EntrySearch>(sales::EntrySearch::Areas{.entry = *this,
                                                                                   .header = *this,
                                                                                   .customers = *this,
                                                                                   .products = *this,
                                                                                   .options = *this,
                                                                                   .state = *this,
                                                                                   .data = *this,
                                                                                   .window = *this},
                                                         *m_cardEntry, *m_productList)),
      m_stockViews(std::make_unique<catalogue::StockViews>(catalogue::StockViews::Areas{.header = *this,
                                                                                        .entry = *this,
                                                                                        .customers = *this,
                                                                                        .views = *this,
                                                                                        .stockView = *this,
                                                                                        .invoice = *this,
                                                                                        .receipt = *this,
                                                                                        .state = *this,
                                                                                        .data = *this,
                                                                                        .window = *this})),
      m_turnoverView(std::make_unique<reports::TurnoverView>(reports::TurnoverView::Areas{.header = *this,
                                                                                          .customers = *this,
                                                                                          .views = *this,
                                                                                          .printPanel = *this,
                                                                                          .turnoverPanel = *this,
                                                                                          .data = *this,
                                                                                          .state = *this,
                                                                                          .window = *this},
                                                             *m_printButtons, *m_stockViews)),
      m_stockReceipt(std::make_unique<catalogue::StockReceipt>(*this, *this, *this, *this, *this, *this)),
      m_invoiceScreen(std::make_unique<invoices::InvoiceScreen>(*this, *this, *this, *this)),
      m_invoiceButtons(std::make_unique<invoices::InvoiceButtons>(*this, *this, *this, *this, *m_invoiceScreen)),
      m_invoiceOptions(std::make_unique<invoices::InvoiceOptions>(*this, *this)),
      m_keypadRouting(std::make_unique<shell::KeypadRouting>(*this, *this, *this, *this)),
      m_keyboardRouting(std::make_unique<shell::KeyboardRouting>(shell::KeyboardRouting::Areas{.touchInput = *this,
                                                                                               .entry = *this,
                                                                                               .customers = *this,
                                                                                               .customerCard = *this,
                                                                                               .productCard = *this,
                                                                                               .stockReceipt = *this,
                                                                                               .data = *this,
                                                                                               .state = *this,
                                                                                               .window = *this})),
      m_fontDialogs(std::make_unique<shell::FontDialogs>(*this)),
      m_controlMover(std::make_unique<shell::ControlMover>(*this)),
      m_gridBehaviour(std::make_unique<shell::GridBehaviour>(shell::GridBehaviour::Areas{.customers = *this,
                                                                                         .statementFrame = *this,
                                                                                         .journal = *this,
                                                                                         .products = *this,
                                                                                         .invoice = *this,
                                                                                         .entry = *this,
                                                                                         .views = *this,
                                                                                         .components = *this,
                                                                                         .data = *this,
                                                                                         .state = *this,
                                                                                         .window = *this})),
      m_journalList(std::make_unique<sales::JournalList>(sales::JournalList::Areas{.journal = *this,
                                                                                   .entry = *this,
                                                                                   .header = *this,
                                                                                   .customers = *this,
                                                                                   .printPanel = *this,
                                                                                   .options = *this,
                                                                                   .state = *this,
                                                                                   .data = *this,
                                                                                   .window = *this},
                                                         *m_entryLine)),
      m_shutDown(std::make_unique<shell::ShutDown>(*this, *this, *this, *this, *this))
{
}

// Defined here and not in the header because destroying a unique_ptr needs the complete type, and
// the header only forward-declares the handler classes. A new handler therefore needs its include
// in this file. After m_detachFirst, destruction starts with m_shutDown and m_journalList and ends
// with m_optionMenus, followed by the Screen base. A handler so disappears before the ones it was
// given: m_okButton, for instance, goes before m_journalLineActions and m_collectionEntry, and
// cannot be left holding a handler that is already gone.
Form1::~Form1() = default;

// May be called repeatedly: by changeEvent when the window becomes active and by the timer that
// showEvent queues. One start of the program can bring both calls, in either order, since the
// window system decides when the focus arrives. No flag is kept here to tell them apart;
// recognising a repeated call is left to the activation handler, so neither caller has to keep
// count.
void Form1::Form_Activate()
{
    // Dereferences m_activation without a test, which is why both event handlers check the pointer
    // before they lead here. No arguments are needed, because the handler received the window and
    // m_barcodeEntry when it was built.
    m_activation->Form_Activate();
}

// The state of the window decides how many steps run. A loaded window that is still open goes
// through Form_QueryUnload, unloadKeypad and Form_Unload; one that has not finished loading, or is
// already unloaded, goes through the last two; one that was ended at once goes through none of
// them. In each case the event is accepted. Screen's own closeEvent is not called from here, so a
// step added there would not run for this window unless a call to it were added as well.
void Form1::closeEvent(QCloseEvent *event)
{
    // Has to come before the other tests, because it overrules them: a fully loaded window that
    // was ended at once still skips Form_QueryUnload. Placed further down, the test would come too
    // late to hold back the storing.
    if (isEndedAtOnce()) {
        // An accepted close lets Qt hide the window, and also delete it if the WA_DeleteOnClose
        // attribute is set. The handlers are not destroyed by the accept itself; they last as long
        // as the window object.
        event->accept();
        // The return is what skips the remaining steps. Falling through would run unloadKeypad and
        // Form_Unload for a window that was ended at once, since those two calls stand outside the
        // condition below.
        return;
    }
    // The close is never refused; a window that never finished loading has nothing to store or back up.
    if (!isUnloaded() && common::IsFormLoaded(this))
        m_shutDown->Form_QueryUnload();
    // Stands outside the condition above, so it also runs for a window that has not finished
    // loading or is already unloaded. A change to unloadKeypad or Form_Unload therefore cannot
    // assume that Form_QueryUnload ran before it, nor that loading got as far as its last step.
    unloadKeypad();
    // Follows Form_QueryUnload so that the storing and the backup are done before the window's own
    // unload step. Swapping the two would make the shutdown handler work on a window whose unload
    // step had already run. A step that needs the window in its loaded state belongs before this
    // call.
    Form_Unload();
    // Confirms the close once the steps are through. If the event were ignored at this point, Qt
    // would keep the window on screen although Form_Unload had already run. Any condition that is
    // to keep the window open would thus have to be decided before Form_QueryUnload, not here.
    event->accept();
}

// Qt delivers many kinds of change through this one function, among them changes of font, style,
// language and enabled state, and the minimising or restoring of a window. Only a change of
// activation starts anything here; for the other kinds the work ends with Screen's handling.
void Form1::changeEvent(QEvent *event)
{
    // Passed on for every kind of change, not just for activation, because the base classes do
    // their own work on font, style and similar changes and would miss them otherwise. Calling it
    // first also means that Screen has dealt with an activation change before Form_Activate
    // begins.
    Screen::changeEvent(event);
    // Qt sends ActivationChange both when the window gains the active state and when it loses it,
    // and the event does not say which, so isActiveWindow has to tell the two apart. Switching to
    // another program and back gives two such events: the first finds isActiveWindow false and
    // stops here, the second finds it true and calls Form_Activate. Without that test, losing the
    // focus would count as an activation too. The last check keeps Form_Activate from being
    // reached with an empty m_activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_activation)
        Form_Activate();
}

// A window that is shown counts as activated even where no window manager
// hands it the focus (a kiosk session, a bare X server): the first activation
// must not wait for a focus change that never comes. The exit button's guard
// keeps a later real activation from running it twice.
void Form1::showEvent(QShowEvent *event)
{
    // Runs before the timer is queued, and for spontaneous shows as well, so that Screen's part of
    // the showing does not depend on the activation test below. Whatever it does directly is in
    // place by the time Form_Activate runs from the timer.
    Screen::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // queues nothing; a show() made by the program does, each time the hidden window is shown
    // again. The zero timeout does not call Form_Activate on the spot but waits for the event
    // loop, so showEvent has returned by then. If the focus arrives earlier, changeEvent makes the
    // first call and the timer's call is the repeated one. Passing this as the context object
    // drops the call if the window is destroyed before the timer fires.
    if (!event->spontaneous() && m_activation)
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

} // namespace window
