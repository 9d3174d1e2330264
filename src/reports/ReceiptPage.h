#pragma once

#include "reports/ReceiptPrintRun.h"

#include <QString>
#include <QStringList>

namespace shell {
class Form1;
}

namespace reports {

class ReportPage;

// The page of a receipt or of an all-lines print for the current customer: company header, the customer, the
// receipt number and its barcode, the date line, the table of the lines HareketData holds (oldest first), the
// totals block, the discount and the footer. The page is ended (sent) at the end; every error is thrown to the
// caller, which cancels the document.
class ReceiptPage
{
public:
    explicit ReceiptPage(shell::Form1 &form);

    // `index` 1: one day or one receipt; 2: every line from the date, grouped by day.
    void PrintReceiptPage(const ReceiptPrintRun &run, int index);

    // The balance before the printed lines, from the card's balance now: positive owed by the customer ("Eski
    // Borç"), negative owed to it ("Eski Alacak").
    static double oldBalance(double bakiye, const QString &hesap, const ReceiptPrintRun &run, double returns,
                             double purchases);
    // The name lines of the customer on a page `width` wide: words in order, each line as full as fits; a word
    // wider than the page is cut by characters.
    template <typename Measure>
    static QStringList wrapWords(const QString &name, double width, Measure textWidth);

private:
    void printCustomer(ReportPage &page, const QString &name);
    shell::Form1 &m_form;
};

template <typename Measure>
QStringList ReceiptPage::wrapWords(const QString &name, double width, Measure textWidth)
{
    QStringList lines;
    QString line;
    for (QString word : name.split(u' ')) {
        if (!line.isEmpty() && textWidth(line + word + u' ') > width) {
            lines << line.trimmed();
            line.clear();
        }
        while (line.isEmpty() && word.size() > 1 && textWidth(word + u' ') > width) {
            int cut = word.size() - 1;
            while (cut > 1 && textWidth(word.left(cut)) > width)
                --cut;
            lines << word.left(cut);
            word = word.mid(cut);
        }
        line += word + u' ';
    }
    lines << line.trimmed();
    return lines;
}

} // namespace reports
