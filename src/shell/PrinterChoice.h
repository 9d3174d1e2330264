#pragma once

#include <QObject>

#include <optional>

namespace shell {

struct InvoiceFrameArea;
struct PrintPanelArea;
struct SharedState;

// The choice of the receipt printer and of the invoice printer. Which one is chosen follows from the screen: the
// invoice printer while the invoice frame is shown, the receipt printer otherwise. The choice opens from the right
// button on "Yazdır" (or that button's context-menu request) and from the printer item of the invoice print
// options, and is stored in the program's settings ("Size": "Dökn", "Döks", "Döko" for the receipt printer,
// "Prnn", "Prns", "Prno" for the invoice printer).
//
// The dialog is our own, through the message service: the system's dialog cannot list the PDF printers.
class PrinterChoice : public QObject
{
public:
    PrinterChoice(PrintPanelArea &printPanel, InvoiceFrameArea &invoice, SharedState &state);

    void ChoosePrinter();
    // The receipt paper the choice stored ("Döks"), when it names a paper the printer object knows: none for an
    // entry that is missing, a word, no whole number or a number of no paper, and the receipt then goes on the
    // printer's own paper.
    static std::optional<int> receiptPaper();
    // Button 2 (the right button) opens the choice; any other does nothing here.
    void Command1_MouseDown(int button);
    void MnPop_Click(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PrintPanelArea &m_printPanel;
    InvoiceFrameArea &m_invoice;
    SharedState &m_state;
};

} // namespace shell
