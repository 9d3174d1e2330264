/*
 * Wraps the printer object in the small drawing steps that receipts and reports are built from.
 * Positions live in the printer, not here: each step starts from the printer's current height and
 * font, so a font set-up has to run before anything is measured or printed. Three free functions
 * at the end cover cancelling a failed document, the sign of a balance and the format of a total.
 */
#include "reports/ReportPage.h"

#include "core/base/AmountHelpers.h"
#include "platform/print/Printer.h"
#include "platform/vb/Format.h"

#include <QStringList>

namespace reports {

ReportPage::ReportPage(print::Printer &printer) : m_printer(printer)
{
}

void ReportPage::setReportFont(double size)
{
    m_printer.setFont(QStringLiteral("MS Sans Serif"), size);
    m_printer.setPrintQuality(-1);
    m_printer.setFontUnderline(false);
    m_printer.setFontStrikethru(false);
    m_printer.setFontBold(false);
    m_printer.setDrawWidth(3);
}

void ReportPage::setPrinterReportFont(double size)
{
    m_printer.setPrintQuality(-1);
    m_printer.setFontUnderline(false);
    m_printer.setFontStrikethru(false);
    m_printer.setFontBold(true);
    if (m_printer.fontName() == u"Arial")
        m_printer.setFontName(QStringLiteral("Courier New Tur"));
    m_printer.setFontSize(size);
    m_printer.setDrawWidth(3);
}

void ReportPage::emptyFirstLine()
{
    m_printer.setCurrentX(0);
    m_printer.setCurrentY(0);
    m_printer.print();
}

double ReportPage::width() const
{
    return m_printer.scaleWidth();
}

double ReportPage::textWidth(const QString &text) const
{
    return m_printer.textWidth(text);
}

// Measures again after each cut, so it also holds for fonts with letters of unequal width. The
// result is empty when not even the first character fits.
QString ReportPage::fitted(QString text, double width) const
{
    while (!text.isEmpty() && textWidth(text) > width)
        text.chop(1);
    return text;
}

void ReportPage::down(double twips)
{
    m_printer.setCurrentY(m_printer.currentY() + twips);
}

// On a page 10000 wide, a text of 2000 starts at 4000. A text wider than the page gets a negative
// start.
void ReportPage::centred(const QString &text)
{
    m_printer.setCurrentX((width() - textWidth(text)) / 2);
    m_printer.print(text);
}

// With the edge at 5000 and a text 1200 wide, printing starts at 3800.
void ReportPage::rightAligned(double edge, const QString &text, bool keepLine)
{
    leftAt(edge - textWidth(text), text, keepLine);
}

void ReportPage::leftAt(double x, const QString &text, bool keepLine)
{
    m_printer.setCurrentX(x);
    if (keepLine)
        m_printer.printKeep(text);
    else
        m_printer.print(text);
}

void ReportPage::rule(double x1, double x2)
{
    const double y = m_printer.currentY();
    m_printer.line(x1, y, x2, y);
}

void ReportPage::companyHeader(const shell::CompanyInfo &info)
{
    if (!info[0].isEmpty())
        centred(info[0]);
    if (!info[1].isEmpty()) {
        for (const QString &piece : info[1].split(u'|'))
            centred(piece);
    }
    if (!info[2].isEmpty())
        centred(info[2]);
}

void ReportPage::header(const shell::CompanyInfo &info, const std::function<void()> &title)
{
    // Taken from the printer, so the header follows the size set before it: at 10 it prints in 12,
    // and the following text is 10 again.
    const double size = m_printer.fontSize();
    m_printer.setFontBold(true);
    m_printer.setFontSize(size + 2);
    companyHeader(info);
    down(60);
    title();
    m_printer.setFontSize(size);
    m_printer.setFontBold(false);
}

void ReportPage::bottomLines(float count)
{
    // The fraction is dropped: 2.7 prints two lines, and anything below 1 prints none.
    for (int i = 0; i < int(count); ++i)
        m_printer.print(QStringLiteral("."));
}

bool cancelOnFailure(print::Printer &printer, const std::function<void()> &steps)
{
    try {
        steps();
        return true;
    } catch (const std::exception &) {
        printer.killDoc();
        return false;
    }
}

// Any side other than "Borç", an empty one included, turns the sign: 250 becomes -250.
double signedBalance(double bakiye, const QString &hesap)
{
    return hesap == u"Borç" ? bakiye : -bakiye;
}

QString totalInFormat(const QString &caption, const QString &priceFormat)
{
    if (const std::optional<double> amount = core::AmountOf(caption))
        return vb::Format(*amount, priceFormat);
    return vb::Format(caption, priceFormat);
}

} // namespace reports
