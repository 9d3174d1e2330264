#pragma once

#include <QObject>
#include <QString>

namespace shell {
struct InvoiceFrameArea;
struct SharedState;
}

namespace invoices {

// The invoice print options of the invoice screen's popup menu: ten on/off flags (Size\FatStr), the line limit
// (Size\SatırSay), the print font (Font\YazFontName, YazFontSize) and the VAT mode (Size\Kdv). The printer item
// belongs to the printer choice. Each change is stored at once.
class InvoiceOptions : public QObject
{
    Q_OBJECT
public:
    InvoiceOptions(shell::InvoiceFrameArea &invoice, shell::SharedState &state);

    void MnPop_Click(int index);

private:
    void storeFlag(int index);

    shell::InvoiceFrameArea &m_invoice;
    shell::SharedState &m_state;
};

} // namespace invoices
