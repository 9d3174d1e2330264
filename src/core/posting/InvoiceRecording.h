#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <array>
#include <stdexcept>

namespace core {
class YearlyNumbers;
}

namespace invoices {

// Rate and VAT amount per VAT rate of one invoice, in the order the rates first appear; a row whose rate is 0 is
// free, so a 0 % line's row is taken over by the next new rate.
using VatTable = std::array<std::array<double, 2>, 6>;

// An invoice refused before anything was written; the text is the user's message.
class InvoiceRefused : public std::runtime_error
{
public:
    explicit InvoiceRefused(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The VAT of one journal line of amount A at rate r percent.
struct LineVat
{
    double vat = 0;   // V: rounded to two decimals when the amount includes VAT, otherwise not
    double gross = 0; // G: what the line adds to the invoice's grand total
};
// With VAT included: V = A - A / (1 + r/100) to two decimals and G = A. Without: G = A * (1 + r/100) and
// V = G - A (A to two decimals).
LineVat lineVat(double amount, double rate, bool vatIncluded);

// What the invoice screen holds when "Yazdır" records an invoice.
struct InvoiceValues
{
    QString number;     // the number box, "S" and digits
    QString cariKod;    // the invoice's customer
    QString terminalNo; // "01" to "09"
    bool vatIncluded = false;
    double lineLimit = 15;
    QDateTime now;
    // A Jet select on Datam, with its bound values, that lists exactly the ticked journal lines.
    QString selection;
    QVariantList selectionParameters;
};

// One invoice: a header in Faturalar, a line in FatHareket per ticked journal line, the VAT movement on the
// invoice-VAT account "=110" and that card's totals, and the mark "FatNo <number>" on each journal line.
//
// Promises: every check is made before the first write (the number's form and that no invoice has it, the line
// limit, a product card for every line, at most six VAT rates), and the whole recording, the draw of its yearly
// numbers included, is one transaction over Fatura, Cari, Tablet and Index: refused or failed, nothing changed and
// no number was used. Product cards are read from Stok by code. A missing "=110" card is created with the template's
// title; its balance follows the totals unrounded.
class InvoiceRecording
{
public:
    InvoiceRecording(QString dataFolder, core::YearlyNumbers &numbers);

    struct Recorded
    {
        QString digerId;
        VatTable vat{};
        double lineTotal = 0;  // FatTop
        double vatTotal = 0;   // FatKdvTut
        double grossTotal = 0; // Toplam
        double profit = 0;     // FatKar
        int lines = 0;
    };

    // "Fatura No Hatalı" unless the number is "S" and digits; "<number> Numaralı Fatura Zaten Kayıtlı" when an
    // invoice of that number is on file.
    void checkNumber(const QString &number) const;
    // Throws InvoiceRefused for what the user can put right, the engine's error when a write fails.
    Recorded record(const InvoiceValues &values) const;

private:
    QString file(const QString &name) const;

    QString m_folder;
    core::YearlyNumbers &m_numbers;
};

} // namespace invoices
