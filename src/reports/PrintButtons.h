#pragma once

#include "reports/ReportsButton.h"
#include "shell/PrintActions.h"

#include <QObject>
#include <QString>

#include <memory>

namespace sales {
class QuickCollection;
}
namespace shell {
struct CollectionFrameArea;
struct PrintPanelArea;
}

namespace reports {

class CollectionReceipt;
class PrintSteps;
class ReceiptPrinting;
class ZReport;

// The print buttons of the sales screen: "Yazdır" (Command1) and the print panel's "Günlük Yazdır " and "Tümünü
// Yazdır" (Command5), which print the receipt page; also the panel's collection receipt and the turnover panel's
// Z report. Command1 is the reports button (ReportsButton).
class PrintButtons : public QObject, public shell::PrintActions
{
public:
    // The parts of the window the buttons and their prints work on: the reports button's, and the collection frame
    // that tells the day receipt a collection is being taken.
    struct Areas
    {
        ReportsButton::Areas reports;
        shell::CollectionFrameArea &collection;
    };

    PrintButtons(const Areas &areas, PrintSteps &steps, sales::QuickCollection &quickCollection);
    ~PrintButtons() override;

    void Command5_Click(int index) override;
    void Command1_Click() override;
    // Prints the receipt of the current journal line's receipt number.
    void DokNoYaz_Click();

    ReceiptPrinting &receipts() { return *m_receipts; }
    CollectionReceipt &collectionReceipt() { return *m_collectionReceipt; }
    ZReport &zReport() { return *m_zReport; }

private:
    shell::PrintPanelArea &m_printPanel;
    std::unique_ptr<ReceiptPrinting> m_receipts;
    std::unique_ptr<CollectionReceipt> m_collectionReceipt;
    std::unique_ptr<ZReport> m_zReport;
    ReportsButton m_reports;
};

} // namespace reports
