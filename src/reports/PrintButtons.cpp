#include "reports/PrintButtons.h"

#include "reports/CollectionReceipt.h"
#include "reports/ReceiptPrinting.h"
#include "reports/ZReport.h"
#include "shell/Screen.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

namespace reports {

PrintButtons::PrintButtons(shell::Screen &form, PrintSteps &steps, sales::QuickCollection &quickCollection)
    : m_form(form)
    , m_receipts(std::make_unique<ReceiptPrinting>(form, steps))
    , m_collectionReceipt(std::make_unique<CollectionReceipt>(form))
    , m_zReport(std::make_unique<ZReport>(form))
    , m_reports(form, quickCollection)
{
    // A press of the button itself prints on the receipt printer; callers that press it in code chose theirs.
    for (int i = 1; i < int(m_form.Command5.size()); ++i) {
        connect(m_form.Command5.at(i), &QPushButton::clicked, this, [this, i] {
            m_receipts->selectReceiptPrinter();
            Command5_Click(i);
        });
    }
    connect(m_form.Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_form.TahsilatCmd, &QPushButton::clicked, this, [this] { m_collectionReceipt->TahsilatCmd_Click(); });
    connect(m_form.ZRaporu, &QPushButton::clicked, this, [this] { m_zReport->ZRaporu_Click(); });
    connect(m_form.DokNoYaz, &QPushButton::clicked, this, [this] { DokNoYaz_Click(); });
}

PrintButtons::~PrintButtons() = default;

void PrintButtons::Command5_Click(int index)
{
    m_receipts->Command5_Click(index);
}

void PrintButtons::DokNoYaz_Click()
{
    // Disabled, the button tells the print that one receipt is asked for; the print enables it again.
    m_form.DokNoYaz->setEnabled(false);
    Command5_Click(1);
}

void PrintButtons::Command1_Click()
{
    m_reports.Command1_Click();
}

} // namespace reports
