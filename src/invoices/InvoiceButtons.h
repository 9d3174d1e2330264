#pragma once

#include "invoices/InvoicePrintout.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace shell {
struct DataControlsArea;
struct InvoiceFrameArea;
struct SharedState;
class WindowServices;
}

namespace invoices {

class InvoiceRecording;
class InvoiceScreen;

// The invoice screen's two buttons. "Yazdır" selects the invoice printer (nothing when it is not installed),
// checks the ticked lines, the number and the layout file, records the invoice in one transaction, stores the
// number, and prints it on the pre-printed form; "Düz Fatura" prints the recorded invoice of the number box again,
// without VAT rows and without recording anything. "Kapat" writes the edited header back to the invoice's
// customer card and closes the screen.
class InvoiceButtons : public QObject
{
    Q_OBJECT
public:
    InvoiceButtons(shell::InvoiceFrameArea &invoice, shell::DataControlsArea &data, shell::SharedState &state,
                   shell::WindowServices &window, InvoiceScreen &invoiceScreen);

    void FatCmd_Click(int index);

private:
    void close();
    void PrintInvoice();
    // Puts the ticked lines of the view in GunData; false when none is ticked.
    bool selectTicked(QString &selection, QVariantList &parameters);
    // Records the invoice of the number box and stores its number; false, with the reason shown, when it was refused
    // or failed.
    bool record(const InvoiceRecording &recording, const QString &number, const QString &selection,
                const QVariantList &parameters, const QDateTime &now);
    // What the printed invoice shows, from the screen, the recorded invoice the lists stand on and its customer's
    // card.
    InvoicePrintData printData(const QDateTime &now);
    void printOut(const InvoiceLayout &layout, const InvoicePrintData &data, bool plain);

    shell::InvoiceFrameArea &m_invoice;
    shell::DataControlsArea &m_data;
    shell::SharedState &m_state;
    shell::WindowServices &m_window;
    InvoiceScreen &m_invoiceScreen;
};

} // namespace invoices
