#pragma once

#include "core/posting/InvoiceRecording.h"
#include "invoices/InvoiceLayout.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

namespace print {
class Printer;
}

namespace invoices {

// Everything one printed invoice shows, as the screen and the recorded invoice hold it.
struct InvoicePrintData
{
    struct Line
    {
        QString name;
        double vatRate = 0;
        QString unit;
        double quantity = 0;
        double price = 0;
        double amount = 0;
    };

    QDateTime time;
    std::array<QString, 5> header; // title, address line 1, address line 2 (city), tax office, tax number
    std::vector<Line> lines;
    double lineTotal = 0;  // FatTop
    double grossTotal = 0; // Toplam
    VatTable vat{};
    QString balance; // the customer card's Bakiye as stored, and its side
    QString balanceSide;
    QString flags = QStringLiteral("0000000000"); // Tarih, Saat, Birim, Bakiye, Kdv, Kalem Kdv, Yanlız, Toplam,
                                                  // Ara Toplam, Genel Toplam
    double lineLimit = 15;
    QString quantityFormat;
    QString fontName = QStringLiteral("MS Sans Serif");
    double fontSize = 10;
    QDate today;
};

// Prints one invoice on the pre-printed form through the printer object, each item at its layout position: the
// header, the lines from the position of the first line down, and the totals block placed below as many blank
// lines as an invoice holds. It does not end the document: the caller ends it, or cancels it on a failure.
void printInvoice(const InvoiceLayout &layout, const InvoicePrintData &data, print::Printer &printer);

} // namespace invoices
