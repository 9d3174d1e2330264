#pragma once

#include "shell/CompanyInfoFile.h"

#include <QString>

#include <functional>

namespace print {
class Printer;
}

namespace reports {

// The drawing steps every receipt and report of the sales screen shares, on the program's printer object: the
// report font, the company header, centred and right-aligned texts, rules and the closing "." lines.
class ReportPage
{
public:
    explicit ReportPage(print::Printer &printer);

    // "MS Sans Serif" at the company file's print size (shell::CompanyInfoFile::printSize), draft quality, every
    // effect off, rules 3 dots wide.
    void setReportFont(double size);

    // The reports button's set-up: the printer's own face in bold ("Arial" becomes "Courier New Tur") at the
    // company file's print size, draft quality, rules 3 dots wide.
    void setPrinterReportFont(double size);

    // An empty line at the top of the page: the first output, where a printer that cannot be reached fails.
    void emptyFirstLine();

    double width() const;
    double textWidth(const QString &text) const;
    void down(double twips);
    // The text shortened from its end until its printed width is at most `width`.
    QString fitted(QString text, double width) const;

    // Prints the text centred on the page and ends the line.
    void centred(const QString &text);
    // Prints the text so that it ends at `edge`; keeps the line or ends it.
    void rightAligned(double edge, const QString &text, bool keepLine);
    void leftAt(double x, const QString &text, bool keepLine);
    // A black rule from x1 to x2 at the current height.
    void rule(double x1, double x2);

    // Company name, each piece of the address ("|" starts a line; an empty piece is an empty line) and the phone
    // line, each centred, empty lines of the file skipped.
    void companyHeader(const shell::CompanyInfo &info);
    // The header block in bold two points larger: the company header, 60 twips down, then what `title` prints;
    // the report size and weight again afterwards.
    void header(const shell::CompanyInfo &info, const std::function<void()> &title);
    void bottomLines(float count);

    print::Printer &printer() { return m_printer; }

private:
    print::Printer &m_printer;
};

// Runs the print steps; when one fails the document is cancelled, so that nothing of it reaches the next one, and
// false comes back.
bool cancelOnFailure(print::Printer &printer, const std::function<void()> &steps);

// A customer's balance as a signed amount: positive when the customer owes, negative when owed.
double signedBalance(double bakiye, const QString &hesap);

// A total as a panel caption shows it, written in the price format: the number the caption holds in whatever format
// the program wrote it ("1.234,50 TL" is 1234.5), a caption that holds none as it stands.
QString totalInFormat(const QString &caption, const QString &priceFormat);

} // namespace reports
