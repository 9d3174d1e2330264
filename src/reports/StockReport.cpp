/*
 * Prints the stock table in two guarded steps. The first sets the font and puts out an empty line,
 * so a printer that cannot start is noticed before the table is laid out; the second measures the
 * columns, writes the headings and one line per row, and ends the document. The base size read
 * back from the printer in the first step carries over to the second.
 */
#include "reports/StockReport.h"

#include "platform/print/Printer.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "reports/ReportPage.h"

#include <algorithm>

namespace reports {

QString StockReport::remaining(const Row &row, const QString &quantityFormat)
{
    // An on-hand figure that is not numeric, zero or negative falls through to the shortfall: 0 on
    // hand with a shortfall of 3 prints "-" and 3 in the given format.
    if (vb::IsNumeric(row.onHand) && vb::CDbl(row.onHand) > 0)
        return vb::Format(row.onHand, quantityFormat);
    const double shortfall = vb::IsNumeric(row.shortfall) ? vb::CDbl(row.shortfall) : 0.0;
    return QStringLiteral("-") + vb::Format(shortfall, quantityFormat);
}

bool StockReport::print(print::Printer &p, const Input &in)
{
    ReportPage page(p);
    double base = 0;
    const bool started = cancelOnFailure(p, [&] {
        page.setPrinterReportFont(in.baseSize);
        base = p.fontSize();
        p.setFontSize(base + 2);
        page.emptyFirstLine();
    });
    if (!started)
        return false;
    return cancelOnFailure(p, [&] {
        // The columns are measured in the base size.
        p.setFontSize(base);
        const double P = page.width();
        const double d = p.textWidth(QStringLiteral("000000000"));
        const double h = p.textWidth(QStringLiteral("0")) / 2;
        const double x1 = p.textWidth(QString(18, u'M'));
        const double x2 = x1 + d;
        const double x3 = x2 + d;
        const double x4 = x3 + d;
        // x4 is the table's width: with P 10000 and x4 9000 the margin is 500, and a table wider
        // than the page starts at 0.
        const double m = std::max(0.0, (P - x4) / 2);
        p.setFontSize(base + 2);

        page.centred(vb::Format(in.today, QStringLiteral("dd mmmm yyyy dddd")));
        page.centred(QStringLiteral("Stok Durum Raporu"));
        page.rule(m, x4 + m);
        page.down(30);
        p.setFontSize(base);

        for (const Row &row : in.rows) {
            // A long name runs into the figures: it is cut to the line, not to its column.
            page.leftAt(m, page.fitted(row.name, P - 2 * m), true);
            page.rightAligned(x1 + m + d - h, vb::Format(row.received, in.quantityFormat), true);
            page.rightAligned(x2 + m + d - h, vb::Format(row.issued, in.quantityFormat), true);
            page.rightAligned(x3 + m + d - h, remaining(row, in.quantityFormat), false);
        }
        page.down(30);
        page.rule(m, x4 + m);
        page.bottomLines(in.bottomLines);
        p.endDoc();
    });
}

} // namespace reports
