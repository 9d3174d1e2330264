/*
 * Lets the user pick a printer, paper and orientation and keeps the answer in the settings,
 * separately for receipts and invoices. An event filter on the print button and the menu item at
 * index 10 both lead to ChoosePrinter, which makes the stored printer current, asks, applies the
 * answer and then saves it. The shared state and the menu item's caption carry the chosen names
 * between calls, while receiptPaper reads the saved paper back and checks it.
 */
#include "shell/PrinterChoice.h"

#include "platform/print/PaperSizes.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/NumberParsing.h"
#include "platform/vb/TurkishCase.h"
#include "shell/OptionSettings.h"
#include "shell/SharedState.h"
#include "shell/areas/InvoiceFrameArea.h"
#include "shell/areas/PrintPanelArea.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

namespace shell {

namespace {

const QString kSize = QStringLiteral("Size");

// Compares names exactly, case included, and returns the first match; a stored printer that has
// since been removed gives nothing.
std::optional<print::PrinterEntry> installedNamed(const QString &name)
{
    for (const print::PrinterEntry &printer : print::Printers::installed()) {
        if (printer.name == name)
            return printer;
    }
    return std::nullopt;
}

} // namespace

PrinterChoice::PrinterChoice(PrintPanelArea &printPanel, InvoiceFrameArea &invoice, SharedState &state)
    : m_printPanel(printPanel), m_invoice(invoice), m_state(state)
{
    // The button and the menu item are used here, so both must have been built before this object
    // is.
    m_printPanel.Command1->installEventFilter(this);
    QAction *printerItem = m_invoice.MnPop.at(10);
    connect(printerItem, &QAction::triggered, this, [this] { MnPop_Click(10); });
}

bool PrinterChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_printPanel.Command1) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                Command1_MouseDown(2);
                // Returning true ends the event here, so the button does not see the right press.
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu) {
            // The right button's press has opened the choice already; a request from the keyboard opens it here.
            if (static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Mouse)
                Command1_MouseDown(2);
            // The request is swallowed for the mouse too, otherwise one right click would be
            // answered twice.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PrinterChoice::Command1_MouseDown(int button)
{
    if (button == 2)
        ChoosePrinter();
}

void PrinterChoice::MnPop_Click(int index)
{
    if (index == 10)
        ChoosePrinter();
}

std::optional<int> PrinterChoice::receiptPaper()
{
    const std::optional<double> number = vb::ParseNumber(OptionSettings().text(kSize, QStringLiteral("Döks")));
    // Written so that NaN, fractions and numbers beyond any paper's fail before the conversion.
    if (!number || !(*number >= 1 && *number <= 1000) || *number != std::floor(*number))
        return std::nullopt;
    const int paper = int(*number);
    // A whole number within range can still belong to no paper, so 1 to 1000 is only the first
    // test.
    if (!print::paperByNumber(paper))
        return std::nullopt;
    return paper;
}

void PrinterChoice::ChoosePrinter()
{
    const OptionSettings settings;
    const bool invoice = m_invoice.FatFrame->isVisible();
    // The third argument is the name held in memory, which the end of this method rewrites after
    // each choice.
    const QString stored = invoice ? settings.text(kSize, QStringLiteral("Prnn"), m_invoice.MnPop.at(10)->text())
                                   : settings.text(kSize, QStringLiteral("Dökn"), m_state.ReceiptPrinterName);
    // A printer that is current already keeps the paper and orientation it was given.
    const std::optional<print::PrinterEntry> now = print::Printers::current();
    if (const std::optional<print::PrinterEntry> printer = installedNamed(stored);
        printer && (!now || now->name != printer->name || now->kind != printer->kind))
        print::Printers::makeCurrent(*printer);

    print::Printer &current = print::Printer::instance();
    QStringList names;
    for (const print::PrinterEntry &printer : print::Printers::installed())
        names << printer.name;
    // The dialog starts from one string such as "Laser;9;1": name, paper number, orientation.
    const QString start =
        QStringLiteral("%1;%2;%3").arg(current.deviceName()).arg(current.paperSize()).arg(current.orientation());
    const QString answer = ui::ChoosePrinterBox(
        invoice ? QStringLiteral("Fatura yazıcısı") : QStringLiteral("Fiş yazıcısı"), names, start);
    // An empty answer saves nothing, though the stored printer may already have been made current
    // above.
    if (answer.isEmpty())
        return;

    // value() gives an empty string for a part that is not there, so "Laser;9" yields paper 9 and
    // leaves orientationOk false.
    const QStringList parts = answer.split(u';');
    const QString chosen = parts.value(0).trimmed();
    bool paperOk = false;
    bool orientationOk = false;
    const int paper = parts.value(1).trimmed().toInt(&paperOk);
    const int orientation = parts.value(2).trimmed().toInt(&orientationOk);
    const QString chosenUpper = vb::UCase(chosen);
    if (chosenUpper != current.deviceName()) {
        // Several printers may match without regard to case; the last one stays current.
        std::optional<print::PrinterEntry> match;
        for (const print::PrinterEntry &printer : print::Printers::installed()) {
            if (vb::UCase(printer.name) == chosenUpper)
                match = printer;
        }
        if (match)
            print::Printers::makeCurrent(*match);
    }
    // The paper and orientation chosen apply to the printer from now on, and are stored with its name.
    if (paperOk)
        current.setPaperSize(paper);
    if (orientationOk)
        current.setOrientation(orientation);
    // A part that was no number is stored as the printer's present value: "Laser;x;2" saves the
    // current paper and orientation 2.
    const QString paperText = QString::number(paperOk ? paper : current.paperSize());
    const QString orientationText = QString::number(orientationOk ? orientation : current.orientation());

    // The flag was read before the dialog opened, so the answer is filed under the kind the
    // dialog's title asked for.
    if (invoice) {
        settings.saveText(kSize, QStringLiteral("Prnn"), chosen);
        settings.saveText(kSize, QStringLiteral("Prns"), paperText);
        settings.saveText(kSize, QStringLiteral("Prno"), orientationText);
        // The caption doubles as the invoice printer's name, which the next choice reads from
        // here.
        m_invoice.MnPop.at(10)->setText(chosen);
    } else {
        settings.saveText(kSize, QStringLiteral("Dökn"), chosen);
        settings.saveText(kSize, QStringLiteral("Döks"), paperText);
        settings.saveText(kSize, QStringLiteral("Döko"), orientationText);
        m_state.ReceiptPrinterName = chosen;
    }
}

} // namespace shell
