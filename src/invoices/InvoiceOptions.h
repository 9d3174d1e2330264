#pragma once

#include <QObject>
#include <QString>

namespace shell {
class Form1;
}

namespace invoices {

// The invoice print options of the invoice screen's popup menu: ten on/off flags (Size\FatStr), the line limit
// (Size\SatırSay), the print font (Font\YazFontName, YazFontSize) and the VAT mode (Size\Kdv). The printer item
// belongs to the printer choice. Each change is stored at once.
class InvoiceOptions : public QObject
{
    Q_OBJECT
public:
    explicit InvoiceOptions(shell::Form1 &form);

    void MnPop_Click(int index);

private:
    void storeFlag(int index);

    shell::Form1 &m_form;
};

} // namespace invoices
