#include "sales/OkButton.h"

#include "core/posting/PostingError.h"
#include "core/posting/ReceiptCounter.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "sales/CollectionEntry.h"
#include "sales/JournalLineActions.h"
#include "sales/PostingScreen.h"
#include "sales/SaleLineEntry.h"
#include "shell/Label.h"
#include "shell/ScreenState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"

#include <QApplication>
#include <QPushButton>

namespace sales {

OkButton::OkButton(const SaleLineEntry::Areas &areas, JournalLineActions &lineActions, CollectionEntry &collections)
    : m_entry(areas.entry), m_header(areas.header), m_customers(areas.customers), m_state(areas.state),
      m_saleLine(areas), m_lineActions(lineActions), m_collections(collections)
{
    connect(m_entry.Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void OkButton::Command2_Click()
{
    m_entry.Command2->setEnabled(false);
    if (m_entry.Command2->text() == u"Satır Sil") {
        // No leaves everything as it was, OK still disabled until the list or the boxes enable it.
        if (ui::MsgBox(QStringLiteral("Satır Silinecek Emimisiniz..?"), ui::vbYesNo + ui::vbCritical) == ui::vbYes)
            m_lineActions.CancelLine();
        return;
    }
    if (shell::correctionOffered(m_entry)) {
        m_lineActions.CorrectLine();
        return;
    }
    if (m_customers.CariGrid->isVisible()) {
        // List mode: the collection of the current customer, which takes no receipt number.
        const PostingWait wait(m_entry);
        m_collections.PostCollection();
        return;
    }
    postEntryLine();
}

void OkButton::postEntryLine()
{
    {
        const PostingWait wait(m_entry);
        // A line that would be refused takes no receipt number; one that fails later keeps the number it took in
        // CurrentReceiptNo, so that the retry posts under it.
        try {
            m_saleLine.check();
            if (m_state.CurrentReceiptNo.isEmpty())
                m_state.CurrentReceiptNo = ReceiptCounter::take();
        } catch (const std::exception &error) {
            const auto *refusal = dynamic_cast<const PostingError *>(&error);
            posting_screen::restoreAfterFailure(m_entry, m_state);
            posting_screen::showFailure(refusal ? refusal->reason() : QString::fromUtf8(error.what()));
            return;
        }
        if (!m_saleLine.PostSaleLine())
            return;
    }
    if (shell::searchMode(m_header) == shell::kBarcodeSearch)
        m_entry.Text1.at(1)->setFocus();
}

} // namespace sales
