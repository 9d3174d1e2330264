#include "sales/OkButton.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "sales/CollectionEntry.h"
#include "sales/JournalLineActions.h"
#include "core/posting/PostingError.h"
#include "sales/PostingScreen.h"
#include "core/posting/ReceiptCounter.h"
#include "sales/SaleLineEntry.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/ScreenState.h"
#include "shell/TextBox.h"

#include <QApplication>
#include <QPushButton>

namespace sales {

OkButton::OkButton(shell::Screen &form, JournalLineActions &lineActions, CollectionEntry &collections)
    : m_form(form), m_lineActions(lineActions), m_collections(collections)
{
    connect(m_form.Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void OkButton::Command2_Click()
{
    shell::Screen &f = m_form;
    f.Command2->setEnabled(false);
    if (f.Command2->text() == u"Satır Sil") {
        // No leaves everything as it was, OK still disabled until the list or the boxes enable it.
        if (ui::MsgBox(QStringLiteral("Satır Silinecek Emimisiniz..?"), ui::vbYesNo + ui::vbCritical) == ui::vbYes)
            m_lineActions.CancelLine();
        return;
    }
    if (shell::correctionOffered(f)) {
        m_lineActions.CorrectLine();
        return;
    }
    if (f.CariGrid->isVisible()) {
        // List mode: the collection of the current customer, which takes no receipt number.
        const PostingWait wait(f);
        m_collections.PostCollection();
        return;
    }
    postEntryLine();
}

void OkButton::postEntryLine()
{
    shell::Screen &f = m_form;
    {
        const PostingWait wait(f);
        // A line that would be refused takes no receipt number; one that fails later keeps the number it took in
        // CurrentReceiptNo, so that the retry posts under it.
        try {
            SaleLineEntry(f).check();
            if (f.CurrentReceiptNo.isEmpty())
                f.CurrentReceiptNo = ReceiptCounter::take();
        } catch (const std::exception &error) {
            const auto *refusal = dynamic_cast<const PostingError *>(&error);
            posting_screen::restoreAfterFailure(f);
            posting_screen::showFailure(refusal ? refusal->reason() : QString::fromUtf8(error.what()));
            return;
        }
        if (!SaleLineEntry(f).PostSaleLine())
            return;
    }
    if (shell::searchMode(f) == shell::kBarcodeSearch)
        f.Text1.at(1)->setFocus();
}

} // namespace sales
