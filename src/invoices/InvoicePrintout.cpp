/*
 * Draws one invoice by setting the print position in twips and printing text there. The header
 * goes to absolute layout positions, and the lines run down from the position of the first one.
 * The totals use layout positions only as distances from position 15, added to a height measured
 * after the blank lines. The font is set before all else, because right alignment depends on text
 * widths.
 */
#include "invoices/InvoicePrintout.h"

#include "core/base/AmountHelpers.h"
#include "platform/print/Printer.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"

#include <cmath>

namespace invoices {

namespace {

const QString kMoney = QStringLiteral("#,##0.00");

// Holds references only, so layout, data and printer must outlive it. Its methods share the
// printer's current position: print ends the row and printKeep stays on it, so the order of calls
// within a row matters.
class Form
{
public:
    Form(const InvoiceLayout &layout, const InvoicePrintData &data, print::Printer &printer)
        : m_layout(layout), m_data(data), m_printer(printer)
    {
    }

    // A flag string that is too short reads as off for the missing places.
    bool flag(int index) const { return index < m_data.flags.size() && m_data.flags.at(index) == u'1'; }
    double top(int k) const { return m_layout.top[k]; }
    double left(int k) const { return m_layout.left[k]; }

    void at(int k, const QString &text)
    {
        m_printer.setCurrentX(left(k));
        m_printer.setCurrentY(top(k));
        m_printer.print(text);
    }
    // Ends 30 twips inside the right edge of box k.
    void right(int k, const QString &text, bool endLine)
    {
        // A box is 495 * 15 = 7425 twips wide, so with its left at 0 a text 500 wide starts at
        // 7425 - 30 - 500 = 6895. The height is not set here: the text goes on the current row.
        m_printer.setCurrentX(left(k) + InvoiceLayout::kBoxWidth - 30 - m_printer.textWidth(text));
        endLine ? m_printer.print(text) : m_printer.printKeep(text);
    }
    // A label of the totals block, ending at the left of box 17.
    void label(const QString &text)
    {
        m_printer.setCurrentX(left(17) - m_printer.textWidth(text));
        m_printer.printKeep(text);
    }

    void header();
    void lines();
    void totals(double y0);

private:
    const InvoiceLayout &m_layout;
    const InvoicePrintData &m_data;
    print::Printer &m_printer;
};

void Form::header()
{
    m_printer.setCurrentY(top(0));
    if (flag(0)) {
        const QString label = QStringLiteral("Tarih : ");
        // The label is placed to the left of position 0, so the date starts at the same spot with
        // or without it.
        m_printer.setCurrentX(left(0) - m_printer.textWidth(label));
        m_printer.printKeep(label);
    } else {
        m_printer.setCurrentX(left(0));
    }
    m_printer.print(vb::Format(m_data.time, QStringLiteral("dd/mm/yyyy")));
    if (flag(1))
        at(25, vb::Format(m_data.time, QStringLiteral("hh:mm")));
    // The header array is one behind the positions: position 1 prints entry 0.
    for (int k = 1; k <= 3; ++k)
        at(k, m_data.header[k - 1]);

    const QString &office = m_data.header[3];
    const QString &number = m_data.header[4];
    // The texts are joined only when both boxes have the same height. With left(4) at 600, an
    // office 2000 wide and left(5) at 2400, the office would end at 2600, so they become one text.
    if (top(4) == top(5) && left(4) + m_printer.textWidth(office) >= left(5)) {
        // The tax office would run into the tax number: one run on that line, from the box further left.
        if (left(4) > left(5))
            at(5, number + QStringLiteral("  ") + office);
        else
            at(4, office + QStringLiteral("  ") + number);
    } else {
        at(4, office);
        at(5, number);
    }
}

void Form::lines()
{
    // Only the first row has a fixed height; after that the amount, printed last with endLine set,
    // moves each line to the next row.
    m_printer.setCurrentY(top(24));
    for (const InvoicePrintData::Line &line : m_data.lines) {
        m_printer.setCurrentX(left(12));
        m_printer.printKeep(line.name);
        if (flag(5)) {
            const QString rate = vb::CStr(QVariant(line.vatRate));
            m_printer.setCurrentX(left(42) + InvoiceLayout::kBoxWidth - m_printer.textWidth(rate));
            // A number printed bare carries a sign place before it and a space after it.
            m_printer.printKeep(QLatin1Char(' ') + rate + QLatin1Char(' '));
        }
        if (flag(2)) {
            m_printer.setCurrentX(left(38));
            m_printer.printKeep(line.unit);
        }
        right(13, vb::Format(line.quantity, m_data.quantityFormat), false);
        right(14, vb::Format(line.price, kMoney), false);
        right(15, vb::Format(line.amount, kMoney), true);
    }
}

void Form::totals(double y0)
{
    // With y0 at 9000, top(6) at 4500 and top(15) at 4200, the block starts at 9300. The rows
    // below it follow by line height.
    m_printer.setCurrentY(y0 + top(6) - top(15));
    if (flag(7))
        label(QStringLiteral("Toplam...:"));
    right(6, vb::Format(m_data.lineTotal, kMoney), true);

    double vatTotal = 0;
    // In a VAT row, entry 0 is the rate and entry 1 the amount.
    for (const auto &row : m_data.vat)
        vatTotal += row[1];
    if (m_data.vat[0][1] > 0) {
        for (const auto &row : m_data.vat) {
            if (!(row[0] > 0))
                continue;
            if (flag(4))
                label(QStringLiteral("Kdv % :  ") + vb::CStr(QVariant(row[0])));
            right(10, vb::Format(row[1], kMoney), true);
        }
    }
    // The sum is printed only when it exceeds the first row: 180 and 80 give a line of 260, while
    // a single 180 would just be repeated.
    if (vatTotal > 0 && vatTotal > m_data.vat[0][1]) {
        if (flag(4))
            label(QStringLiteral("Kdv Toplamı...:"));
        right(10, vb::Format(vatTotal, kMoney), true);
    }
    if (flag(9))
        label(QStringLiteral("Genel Toplam...:"));
    const QString gross = vb::Format(m_data.grossTotal, kMoney);
    right(11, gross, true);

    // The text must pass IsNumeric before CDbl converts it, so the order of the tests matters. A
    // zero, empty or non-numeric balance prints nothing.
    if (flag(3) && vb::IsNumeric(m_data.balance) && vb::CDbl(m_data.balance) != 0) {
        m_printer.setCurrentX(left(31));
        m_printer.setCurrentY(y0 + top(31) - top(15));
        m_printer.print(vb::CStr(QVariant(m_data.today)) + QStringLiteral(" itibari ile bakiyeniz : ") + m_data.balance
                        + QLatin1Char(' ') + m_data.balanceSide);
    }
    m_printer.setCurrentX(left(16));
    m_printer.setCurrentY(y0 + top(16) - top(15));
    // The words are made from the printed figure, so the two always agree.
    m_printer.print((flag(6) ? QStringLiteral("Yalnız ; ") : QString()) + core::AmountInWords(gross));
}

} // namespace

void printInvoice(const InvoiceLayout &layout, const InvoicePrintData &data, print::Printer &printer)
{
    printer.setFont(data.fontName, data.fontSize);
    printer.setCurrentX(0);
    printer.setCurrentY(0);
    printer.print(QString());

    Form form(layout, data, printer);
    form.header();
    // As many blank lines as an invoice holds; the totals block hangs below them.
    const int blanks = data.lineLimit >= 1 ? int(std::floor(data.lineLimit)) : 0;
    for (int i = 0; i < blanks; ++i)
        printer.print(QStringLiteral(" "));
    // This has to be measured before the lines are printed, because lines() moves the position
    // back up to top(24). The totals thus keep their height however many lines the invoice has.
    const double y0 = printer.currentY() + 60;
    form.lines();
    form.totals(y0);
}

} // namespace invoices
