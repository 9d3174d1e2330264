/*
 * Connects the print buttons to the objects that do the printing and offers the same actions to
 * callers in code. A press goes from the button's signal through this object to the receipt,
 * collection receipt, Z report or reports button object. The enabled state of DokNoYaz serves as a
 * message to the receipt print, so it has to be set before that print starts.
 */
#include "reports/PrintButtons.h"

#include "reports/CollectionReceipt.h"
#include "reports/ReceiptPrinting.h"
#include "reports/ZReport.h"
#include "shell/areas/PrintPanelArea.h"
#include "shell/areas/TurnoverPanelArea.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

namespace reports {

// The panel is held by reference and must outlive this object. The connections use this object as
// their context, so Qt drops them when it is destroyed.
PrintButtons::PrintButtons(const Areas &areas, PrintSteps &steps, sales::QuickCollection &quickCollection)
    : m_printPanel(areas.reports.printPanel),
      m_receipts(std::make_unique<ReceiptPrinting>(areas.reports.entry, areas.reports.printPanel, areas.collection,
                                                   areas.reports.options, areas.reports.data, areas.reports.state,
                                                   steps)),
      m_collectionReceipt(std::make_unique<CollectionReceipt>(areas.reports.entry, areas.reports.printPanel,
                                                              areas.reports.data, areas.reports.state)),
      m_zReport(std::make_unique<ZReport>(areas.reports.printPanel, areas.reports.turnoverPanel, areas.reports.state)),
      m_reports(areas.reports, quickCollection)
{
    // A press of the button itself prints on the receipt printer; callers that press it in code chose theirs.
    for (int i = 1; i < int(m_printPanel.Command5.size()); ++i) {
        // The index is captured by value, so each button keeps its own after the loop has ended.
        // Element 0 is not connected here.
        connect(m_printPanel.Command5.at(i), &QPushButton::clicked, this, [this, i] {
            m_receipts->selectReceiptPrinter();
            Command5_Click(i);
        });
    }
    connect(m_printPanel.Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_printPanel.TahsilatCmd, &QPushButton::clicked, this,
            [this] { m_collectionReceipt->TahsilatCmd_Click(); });
    connect(areas.reports.turnoverPanel.ZRaporu, &QPushButton::clicked, this, [this] { m_zReport->ZRaporu_Click(); });
    connect(m_printPanel.DokNoYaz, &QPushButton::clicked, this, [this] { DokNoYaz_Click(); });
}

// Defined here because the unique_ptr members need the complete types to delete them, and the
// header only declares those.
PrintButtons::~PrintButtons() = default;

void PrintButtons::Command5_Click(int index)
{
    m_receipts->Command5_Click(index);
}

void PrintButtons::DokNoYaz_Click()
{
    // Disabled, the button tells the print that one receipt is asked for; the print enables it again.
    m_printPanel.DokNoYaz->setEnabled(false);
    // Index 1 is also the one PrintSteps::ExportReceiptCsv accepts.
    Command5_Click(1);
}

void PrintButtons::Command1_Click()
{
    m_reports.Command1_Click();
}

} // namespace reports
