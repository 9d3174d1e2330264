#pragma once

#include "shell/Screen.h"

#include <memory>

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
namespace invoices {
class InvoiceButtons;
class InvoiceOptions;
class InvoiceScreen;
}
namespace reports {
class PrintButtons;
class PrintSteps;
class TurnoverView;
}
namespace sales {
class AmountBoxes;
class CancelledLinesView;
class CollectionEntry;
class EntryHeader;
class EntryLine;
class EntrySearch;
class JournalLineActions;
class JournalList;
class OkButton;
class QuickCollection;
class SerialEntry;
}
namespace shell {
class BarcodeEntry;
class ConnectionModes;
class ControlMover;
class FirstActivation;
class FontDialogs;
class GridBehaviour;
class KeyboardRouting;
class KeypadRouting;
class LongPressExit;
class OptionMenus;
class PrinterChoice;
class ShutDown;
class WindowPlacement;
}

namespace window {

// The sales program's main window: the sales screen with every handler of its controls, built and owned here and
// handed to each other. The lifecycle steps that need handlers (the first activation, the close) are the window's.
class Form1 : public shell::Screen
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // The activation handler: the first activation after the load restores the options and readies the screen;
    // every later one returns at once. The window runs it whenever it becomes the active window.
    void Form_Activate();

    shell::OptionMenus &optionMenus() { return *m_optionMenus; }
    shell::FirstActivation &activation() { return *m_activation; }
    shell::LongPressExit &longPress() { return *m_longPress; }
    shell::ConnectionModes &connectionModes() { return *m_connectionModes; }
    shell::PrinterChoice &printerChoice() { return *m_printerChoice; }
    shell::KeyboardRouting &keyboardRouting() { return *m_keyboardRouting; }
    shell::ControlMover &controlMover() { return *m_controlMover; }
    shell::ShutDown &shutDown() { return *m_shutDown; }
    reports::PrintSteps &printSteps() { return *m_printSteps; }
    reports::PrintButtons &printButtons() { return *m_printButtons; }
    sales::QuickCollection &quickCollection() { return *m_quickCollection; }
    sales::JournalLineActions &journalLineActions() { return *m_journalLineActions; }
    sales::OkButton &okButton() { return *m_okButton; }
    sales::AmountBoxes &amountBoxes() { return *m_amountBoxes; }
    sales::EntryHeader &entryHeader() { return *m_entryHeader; }
    sales::EntryLine &entryLine() { return *m_entryLine; }
    catalogue::CustomerList &customerList() { return *m_customerList; }
    catalogue::ProductList &productList() { return *m_productList; }
    catalogue::StockReceipt &stockReceipt() { return *m_stockReceipt; }
    invoices::InvoiceScreen &invoiceScreen() { return *m_invoiceScreen; }
    invoices::InvoiceOptions &invoiceOptions() { return *m_invoiceOptions; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Runs the screen's detaching steps as the window goes, before any handler does: declared last, it is
    // destroyed first.
    struct DetachFirst
    {
        shell::Screen &screen;
        ~DetachFirst() { screen.detachBeforeHandlersGo(); }
    };

    // A handler is built after the handlers it calls, and takes them in its constructor; they go in the reverse
    // order.
    std::unique_ptr<shell::OptionMenus> m_optionMenus;
    std::unique_ptr<shell::BarcodeEntry> m_barcodeEntry;
    std::unique_ptr<shell::FirstActivation> m_activation;
    std::unique_ptr<shell::WindowPlacement> m_placement;
    std::unique_ptr<shell::LongPressExit> m_longPress;
    std::unique_ptr<shell::ConnectionModes> m_connectionModes;
    std::unique_ptr<reports::PrintSteps> m_printSteps;
    std::unique_ptr<sales::CollectionEntry> m_collectionEntry;
    std::unique_ptr<sales::QuickCollection> m_quickCollection;
    std::unique_ptr<reports::PrintButtons> m_printButtons;
    std::unique_ptr<shell::PrinterChoice> m_printerChoice;
    std::unique_ptr<sales::JournalLineActions> m_journalLineActions;
    std::unique_ptr<sales::OkButton> m_okButton;
    std::unique_ptr<sales::CancelledLinesView> m_cancelledLinesView;
    std::unique_ptr<sales::SerialEntry> m_serialEntry;
    std::unique_ptr<sales::AmountBoxes> m_amountBoxes;
    std::unique_ptr<sales::EntryHeader> m_entryHeader;
    std::unique_ptr<sales::EntryLine> m_entryLine;
    std::unique_ptr<catalogue::CustomerList> m_customerList;
    std::unique_ptr<catalogue::GroupFilter> m_groupFilter;
    std::unique_ptr<catalogue::CustomerCardEntry> m_cardEntry;
    std::unique_ptr<catalogue::CustomerDeleteHandler> m_customerDeletion;
    std::unique_ptr<catalogue::PriceLevels> m_priceLevels;
    std::unique_ptr<catalogue::ProductList> m_productList;
    std::unique_ptr<sales::EntrySearch> m_entrySearch;
    std::unique_ptr<catalogue::StockViews> m_stockViews;
    std::unique_ptr<reports::TurnoverView> m_turnoverView;
    std::unique_ptr<catalogue::StockReceipt> m_stockReceipt;
    std::unique_ptr<invoices::InvoiceScreen> m_invoiceScreen;
    std::unique_ptr<invoices::InvoiceButtons> m_invoiceButtons;
    std::unique_ptr<invoices::InvoiceOptions> m_invoiceOptions;
    std::unique_ptr<shell::KeypadRouting> m_keypadRouting;
    std::unique_ptr<shell::KeyboardRouting> m_keyboardRouting;
    std::unique_ptr<shell::FontDialogs> m_fontDialogs;
    std::unique_ptr<shell::ControlMover> m_controlMover;
    std::unique_ptr<shell::GridBehaviour> m_gridBehaviour;
    std::unique_ptr<sales::JournalList> m_journalList;
    std::unique_ptr<shell::ShutDown> m_shutDown;
    DetachFirst m_detachFirst{*this};
};

} // namespace window
