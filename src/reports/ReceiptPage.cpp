/*
 * Draws one receipt page from a prepared Input and the sums in a ReceiptPrintRun.
 * ReceiptPage::print creates a ReceiptLayout and calls its parts from top to bottom, each going on
 * from the printer's current position. The order matters beyond the look: setUp() measures the
 * columns the later parts use, and lines() gathers the return and purchase sums that totals()
 * needs for the old balance. Exceptions are not caught here, so a failure leaves the document
 * unended for the caller to deal with.
 */
#include "reports/ReceiptPage.h"

#include "core/base/AmountHelpers.h"
#include "core/base/JournalKinds.h"
#include "platform/print/Printer.h"
#include "platform/vb/Format.h"
#include "reports/ReportPage.h"

#include <optional>

namespace reports {

namespace {

// The barcode's box on the page, in twips.
constexpr double kBarcodeWidth = 2085;
constexpr double kBarcodeHeight = 765;
// Added to each column edge when printing; the edges themselves are kept without it.
constexpr double kMargin = 30;

// A discount percentage the page can show: a number strictly between 0 and 100.
std::optional<double> discountPercent(const QString &text)
{
    const std::optional<double> percent = core::AmountOf(text);
    // 100 has to be refused because discount() divides by 100 minus the percentage.
    if (!percent || *percent <= 0 || *percent >= 100)
        return std::nullopt;
    return percent;
}

// One receipt page being printed: the columns of the line table, measured in the receipt font, and the sums the
// table gathers on its way down.
class ReceiptLayout
{
public:
    ReceiptLayout(print::Printer &printer, const ReceiptPrintRun &run, const ReceiptPage::Input &input)
        : p(printer), page(printer), run(run), in(input)
    {
    }

    void setUp();
    void receiptNumber();
    void dateLine();
    void columnHeads();
    void lines();
    void totals();
    void discount();
    void footer();

    print::Printer &p;
    ReportPage page;

private:
    void rule() { page.rule(kMargin, kMargin + endX); }
    void line(const ReceiptPage::Line &line);
    void groupTotal();
    void total(const QString &label, double amount);

    // Held by reference, like the input below: the layout must not outlive the print() call that
    // makes it.
    const ReceiptPrintRun &run;
    const ReceiptPage::Input &in;
    double columnWidth = 0;
    double halfDigit = 0;
    double W = 0;
    // Left edges of the columns, without the margin; endX is the right edge of the last one. They
    // are 0 until setUp() has run.
    double qtyX = 0;
    double unitX = 0;
    double priceX = 0;
    double amountX = 0;
    double endX = 0;
    // The date of the group being printed; it stays empty unless the print covers all lines.
    QString groupDate;
    // Sales since the last date heading, set back by groupTotal().
    double groupSum = 0;
    double returnTotal = 0;
    double purchaseTotal = 0;
};

// The font comes first because the column width is measured in it, and the paper before the page
// width is read. With W = 4000 and columnWidth = 600, qtyX is 1540, unitX 2140, priceX 2740,
// amountX 3340 and endX 3940; the margin of 30 then leaves 30 free on either side of the rules.
void ReceiptLayout::setUp()
{
    page.setReportFont(in.fontSize);
    if (in.paper)
        p.setPaperSize(*in.paper);
    columnWidth = p.textWidth(QStringLiteral("00000000"));
    halfDigit = p.textWidth(QStringLiteral("0")) / 2;
    W = page.width();
    qtyX = W - (4 * columnWidth + 60);
    unitX = qtyX + columnWidth;
    priceX = unitX + columnWidth;
    amountX = priceX + columnWidth;
    endX = amountX + columnWidth;
    p.setCurrentY(0);
}

void ReceiptLayout::receiptNumber()
{
    page.centred(QStringLiteral("Seri No : ") + in.receiptNo);
    // The number is padded to six digits after the prefix: receipt 123 gives 01000123.
    const QString code = QStringLiteral("01") + vb::Format(in.receiptNo, QStringLiteral("000000"));
    // A number the symbology cannot carry leaves the receipt without a barcode.
    if (p.barcode128(code, (W - kBarcodeWidth) / 2 + 180, p.currentY(), kBarcodeWidth, kBarcodeHeight))
        page.down(kBarcodeHeight);
}

void ReceiptLayout::dateLine()
{
    QString date = QStringLiteral("Tarih : ") + vb::Format(run.PrintDate, QStringLiteral("Short Date"));
    if (in.allLines)
        date += QStringLiteral(" <> ") + vb::Format(in.today, QStringLiteral("Short Date"));
    if (in.a5)
        page.rightAligned(W - 30, date, false);
    else
        page.centred(date);
}

void ReceiptLayout::columnHeads()
{
    page.down(30);
    rule();
    page.down(30);
    // Centres a head between two column edges. All but the last keep the line open, so the five
    // heads share one line.
    auto head = [&](double from, double to, const QString &text, bool keepLine) {
        page.leftAt(from + ((to - from) - p.textWidth(text)) / 2, text, keepLine);
    };
    head(kMargin, kMargin + qtyX, QStringLiteral("Ürün"), true);
    head(kMargin + qtyX, kMargin + unitX, QStringLiteral("Miktar"), true);
    head(kMargin + unitX, kMargin + priceX, QStringLiteral("Birim"), true);
    head(kMargin + priceX, kMargin + amountX, QStringLiteral("Fiyat"), true);
    head(kMargin + amountX, kMargin + endX, QStringLiteral("Tutar"), false);
    page.down(30);
    rule();
    page.down(30);
}

// Closes a date group when the next date begins, and sets the sum to zero for it.
void ReceiptLayout::groupTotal()
{
    page.rightAligned(kMargin + priceX, QStringLiteral("Fiş Toplamı"), true);
    page.rightAligned(kMargin + amountX, vb::Format(groupSum, in.priceFormat), false);
    groupSum = 0;
    rule();
    page.down(30);
}

void ReceiptLayout::lines()
{
    for (const ReceiptPage::Line &row : in.lines) {
        const QString day = vb::Format(row.date, QStringLiteral("Short Date"));
        // In an all-lines print, rows of 1, 1 and 2 March give a heading, two rows, the total of
        // the first day and a new heading. Otherwise groupDate stays empty, so the test holds for
        // each row but prints neither total nor heading. The old group is closed before line()
        // adds the new row's amount.
        if (day != groupDate) {
            if (!groupDate.isEmpty())
                groupTotal();
            if (in.allLines) {
                groupDate = day;
                p.setFontUnderline(true);
                page.leftAt(kMargin, groupDate, false);
                p.setFontUnderline(false);
                page.down(60);
            }
        }
        line(row);
    }
    page.down(15 + 60);
    rule();
    p.setCurrentX(kMargin);
    page.down(30);
}

void ReceiptLayout::line(const ReceiptPage::Line &row)
{
    QString suffix;
    // Sales and returns are summed before the test for a salesman, so a line without one counts
    // here although it prints nothing. Purchases are summed after that test.
    if (row.status == core::kinds::kSale)
        groupSum += row.amount;
    else if (row.status == core::kinds::kReturn)
        returnTotal += row.amount;
    p.setCurrentX(kMargin);
    if (row.salesman.isEmpty())
        return;
    if (row.status == core::kinds::kPurchase) {
        suffix = u' ' + core::kinds::kPurchase;
        purchaseTotal += row.amount;
    }
    if (row.status == core::kinds::kCancelled)
        return;

    // A name too wide for the page is cut; a purchase keeps its mark as ".Alış".
    QString name = row.productName;
    // The test for an empty name ends the loop even where the mark alone is too wide. The mark
    // changes once, at the first cut, since it no longer starts with a blank afterwards.
    while (!name.isEmpty() && p.textWidth(name + suffix) > W - 60) {
        name.chop(1);
        if (suffix.startsWith(u' '))
            suffix = QStringLiteral(".") + suffix.trimmed();
    }
    // Nothing collected means a goods line with quantity, unit, price and amount; otherwise the
    // line is a collection and shows its name and the sum taken.
    if (row.collected == 0) {
        p.setFontUnderline(true);
        page.leftAt(kMargin, name + suffix, !in.nameOwnLine);
        // A name that reaches into the quantity column ends its line, so that the figures are not
        // printed over it.
        if (p.textWidth(name + suffix) > qtyX)
            p.print();
        p.setFontUnderline(false);
        const QString quantity = vb::Format(row.quantity, in.quantityFormat);
        // Zero in this branch, and it is what prints when the line has no quantity or no product
        // code.
        double amount = row.collected;
        // The test is on the formatted text, so a quantity that the format rounds to "0" counts as
        // none.
        if (quantity != u"0" && !row.productCode.isEmpty()) {
            // Measured with two blanks but printed with one, which keeps the quantity a little
            // clear of the unit that starts at unitX.
            page.leftAt(kMargin + unitX - halfDigit - p.textWidth(quantity + QStringLiteral("  ")), quantity + u' ',
                        true);
            page.leftAt(kMargin + unitX, QStringLiteral(" ") + row.unit, true);
            page.rightAligned(kMargin + amountX - halfDigit, vb::Format(row.price, QStringLiteral("#,##0.00")), true);
            amount = row.amount;
        }
        page.rightAligned(kMargin + endX, vb::Format(amount, in.priceFormat), false);
        page.down(30);
    } else {
        page.leftAt(kMargin, name, true);
        page.rightAligned(kMargin + endX, vb::Format(row.collected, in.priceFormat), false);
    }
    p.setFontUnderline(false);
}

void ReceiptLayout::total(const QString &label, double amount)
{
    page.leftAt(kMargin, label, true);
    page.rightAligned(kMargin + endX, vb::Format(amount, in.priceFormat), false);
}

// Must follow lines(), which gathers the returns and purchases. Sums of zero are left out, and a
// page with purchases shows their total in place of the sales total.
void ReceiptLayout::totals()
{
    if (run.SalesTotal + purchaseTotal > 0) {
        if (purchaseTotal > 0)
            total(QStringLiteral("Alışlar Toplamı"), purchaseTotal);
        else
            total(QStringLiteral("Satışlar Toplamı"), run.SalesTotal);
    }
    if (returnTotal != 0)
        total(QStringLiteral("İadeler Toplamı"), returnTotal);
    // The sign gives the side: above zero the customer owed, below zero the customer was in
    // credit, and the amount is printed without its sign.
    const double old = ReceiptPage::oldBalance(in.bakiye, in.hesap, run, returnTotal, purchaseTotal);
    if (old > 0)
        total(QStringLiteral("Eski Borç"), old);
    else if (old < 0)
        total(QStringLiteral("Eski Alacak"), -old);
    if (run.VatValue > 0)
        total(QStringLiteral("Kdv"), run.VatValue);
    if (run.CashTotal > 0)
        total(QStringLiteral("Nakit Tahsilat"), run.CashTotal);
    if (run.CardTotal > 0)
        total(QStringLiteral("K.Kartı Tahsilat"), run.CardTotal);
    if (run.ChequeTotal > 0)
        total(QStringLiteral("Çek Tahsilat"), run.ChequeTotal);
    if (run.NoteTotal > 0)
        total(QStringLiteral("Senet Tahsilat"), run.NoteTotal);
    if (!in.collecting)
        total(QStringLiteral("Kalan ") + in.hesap, in.bakiye);
}

void ReceiptLayout::discount()
{
    if (in.collecting || in.discountText == u"0")
        return;
    if (const std::optional<double> percent = discountPercent(in.discountText)) {
        page.leftAt(kMargin, QStringLiteral("%") + in.discountText, true);
        // SalesTotal is taken as the sum after the discount, and the sum before it is worked back:
        // 90 at 10 percent gives 100 * 90 / 90 = 100, so 10 was given.
        const double given = 100 * run.SalesTotal / (100 - *percent) - run.SalesTotal;
        p.print(vb::Format(given, in.priceFormat) + QStringLiteral(" İskonto Yapıldı."));
    }
}

void ReceiptLayout::footer()
{
    if (!in.company[5].isEmpty()) {
        p.print();
        // Takes back 60 of the blank line just printed, to bring the company's closing line
        // nearer.
        page.down(-60);
        page.centred(in.company[5]);
    }
    page.bottomLines(in.bottomLines);
}

} // namespace

// Undoes this print's movements on the present balance. Sales raised the debt and are taken off;
// returns, purchases and collections lowered it and are added back. A signed balance of 150 after
// sales of 100 and 30 in cash gives 150 - 100 + 30 = 80.
double ReceiptPage::oldBalance(double bakiye, const QString &hesap, const ReceiptPrintRun &run, double returns,
                               double purchases)
{
    return signedBalance(bakiye, hesap) - run.SalesTotal + returns + purchases + run.CashTotal + run.CardTotal
           + run.ChequeTotal + run.NoteTotal;
}

// Run by the page header as its callback, so names are measured in the font set at that moment. On
// A5 the name is not wrapped and its line is kept open.
void ReceiptPage::printCustomer(ReportPage &page, const Input &input)
{
    print::Printer &p = page.printer();
    if (input.a5) {
        page.leftAt(30, QStringLiteral("Sayın ; ") + input.customerName, true);
        return;
    }
    const QStringList lines = wrapWords(input.customerName, page.width(),
                                        [&p](const QString &text) { return p.textWidth(text); });
    for (const QString &line : lines)
        page.centred(line);
}

void ReceiptPage::print(print::Printer &printer, const ReceiptPrintRun &run, const Input &input)
{
    ReceiptLayout layout(printer, run, input);
    layout.setUp();
    // The header comes after setUp(), which sets the font and moves to the top of the page.
    layout.page.header(input.company, [&] { printCustomer(layout.page, input); });
    layout.page.down(30);
    // The A5 page has neither receipt number nor barcode.
    if (!input.a5)
        layout.receiptNumber();
    layout.dateLine();
    layout.columnHeads();
    layout.lines();
    layout.totals();
    layout.discount();
    layout.footer();
    printer.endDoc();
}

} // namespace reports
