/*
 * Turns taps in the invoice popup menu into settings that later prints use. Items 0 to 9 go
 * straight to storeFlag, and the other connected items go through MnPop_Click, which branches on
 * the index. Flags and line limit are kept in the shared state as well as in the settings, while
 * the font is kept in the settings alone and the VAT mode also in the text of its menu item.
 */
#include "invoices/InvoiceOptions.h"

#include "platform/ui/FontDialogs.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "shell/InvoicePrintFlags.h"
#include "shell/OptionSettings.h"
#include "shell/SharedState.h"
#include "shell/areas/InvoiceFrameArea.h"

#include <QAction>

namespace invoices {

namespace {
const QString kSize = QStringLiteral("Size");
const QString kFont = QStringLiteral("Font");
} // namespace

InvoiceOptions::InvoiceOptions(shell::InvoiceFrameArea &invoice, shell::SharedState &state)
    : m_invoice(invoice), m_state(state)
{
    for (int i = 0; i < int(m_invoice.MnPop.size()); ++i) {
        if (i <= 9) // a tap has already turned the item's mark
            connect(m_invoice.MnPop[i], &QAction::triggered, this, [this, i] { storeFlag(i); });
        else if (i != 10) // the printer item is the printer choice's
            connect(m_invoice.MnPop[i], &QAction::triggered, this, [this, i] { MnPop_Click(i); });
    }
}

void InvoiceOptions::storeFlag(int index)
{
    // Writing one character needs that position to exist, so the string first goes through
    // invoicePrintFlagsFrom. Ticking item 3 turns 0000000000 into 0001000000.
    m_state.InvoicePrintFlags = shell::invoicePrintFlagsFrom(m_state.InvoicePrintFlags);
    m_state.InvoicePrintFlags[index] = m_invoice.MnPop.at(index)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    shell::OptionSettings().saveText(kSize, QStringLiteral("FatStr"), m_state.InvoicePrintFlags);
}

void InvoiceOptions::MnPop_Click(int index)
{
    const shell::OptionSettings settings;
    if (index >= 0 && index <= 9) {
        QAction *item = m_invoice.MnPop.at(index);
        // A direct call has no tap behind it, so the mark is turned here. setChecked does not emit
        // triggered, so storeFlag runs once.
        item->setChecked(!item->isChecked());
        storeFlag(index);
    } else if (index == 11) {
        const QString answer = ui::InputBox(QStringLiteral("Fatura Satır Sayısı Giriniz"),
                                            QStringLiteral("Fatura Satır Sayısı"),
                                            vb::CStr(QVariant(m_state.InvoiceLineLimit)));
        // An empty, cancelled or non-numeric answer keeps the limit: it must stay a usable number.
        if (answer.trimmed().isEmpty() || !vb::IsNumeric(answer))
            return;
        // The stored text is made from the converted number, not from the typed answer, so both
        // places hold the same limit.
        m_state.InvoiceLineLimit = float(vb::CDbl(answer));
        settings.saveText(kSize, QStringLiteral("SatırSay"), vb::CStr(QVariant(m_state.InvoiceLineLimit)));
    } else if (index == 12) {
        ui::FontRequest request;
        request.flags = ui::cdlCFBoth;
        const QString name = settings.text(kFont, QStringLiteral("YazFontName"));
        if (!name.isEmpty()) {
            const QString size = settings.text(kFont, QStringLiteral("YazFontSize"));
            if (!vb::IsNumeric(size))
                return; // a stored name without a size: the dialog is not shown
            request.preset = {name, vb::CDbl(size), false};
        }
        const std::optional<ui::FontSpec> chosen = ui::ShowFont(request);
        if (!chosen)
            return;
        // A cancelled dialog has returned above and leaves both values alone. Name and size are
        // stored together, because a name without a numeric size stops the dialog from opening
        // again.
        settings.saveText(kFont, QStringLiteral("YazFontName"), chosen->name);
        settings.saveText(kFont, QStringLiteral("YazFontSize"), vb::CStr(QVariant(chosen->size)));
    } else if (index == 13) {
        // The item's text decides the next mode: "Kdv Hariç" changes to "Kdv Dahil", and any other
        // text to "Kdv Hariç". InvoiceButtons compares this text word for word when it records, so
        // the wording must stay the same in both.
        const QString mode = m_invoice.MnPop.at(13)->text() == u"Kdv Hariç" ? QStringLiteral("Dahil")
                                                                            : QStringLiteral("Hariç");
        settings.saveText(kSize, QStringLiteral("Kdv"), mode);
        m_invoice.MnPop.at(13)->setText(QStringLiteral("Kdv ") + mode);
    }
}

} // namespace invoices
