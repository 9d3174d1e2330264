#pragma once

#include <QObject>

namespace shell {
class Form1;
}

namespace invoices {

// The invoice screen's two buttons. "Yazdır" selects the invoice printer (nothing when it is not installed),
// checks the ticked lines, the number and the layout file, records the invoice in one transaction, stores the
// number, and prints it on the pre-printed form; "Düz Fatura" prints the recorded invoice of the number box again,
// without VAT rows and without recording anything. "Kapat" writes the edited header back to the invoice's
// customer card and closes the screen.
class InvoiceButtons : public QObject
{
    Q_OBJECT
public:
    explicit InvoiceButtons(shell::Form1 &form);

    void FatCmd_Click(int index);

private:
    void close();
    void PrintInvoice();

    shell::Form1 &m_form;
};

} // namespace invoices
