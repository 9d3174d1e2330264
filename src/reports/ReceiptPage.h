#pragma once

#include "reports/ReceiptPrintRun.h"
#include "shell/CompanyInfoFile.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace print {
class Printer;
}

namespace reports {

class ReportPage;

// The page of a receipt or of an all-lines print for the current customer: company header, the customer, the
// receipt number and its barcode, the date line, the table of the lines (oldest first), the totals block, the
// discount and the footer. The page is ended (sent) at the end; every error is thrown to the caller, which cancels
// the document. It prints what it is given and reads neither the window nor the data.
class ReceiptPage
{
public:
    // One journal line as the page reads it.
    struct Line
    {
        QVariant date;        // Tarih
        QString status;       // Durum
        QString salesman;     // Plasiyer: a line without one is not printed
        QString productCode;  // StokKod
        QString productName;  // StokAd
        QString unit;         // Birim
        QVariant quantity;    // Miktar
        QVariant price;       // Fiyat
        double amount = 0;    // Tutar, 0 for Null
        double collected = 0; // Tahsilat, 0 for Null
    };

    struct Input
    {
        shell::CompanyInfo company;
        double fontSize = 10;     // the company file's print size
        bool a5 = false;          // "A5": a page without receipt number and barcode, the customer on one line
        std::optional<int> paper; // the paper's number; none: the paper the printer has
        QString customerName;
        QString receiptNo;
        // Every line from the date, grouped by day, and the date line runs to `today`.
        bool allLines = false;
        QDate today;
        std::vector<Line> lines;
        QString hesap; // the card's side and balance now
        double bakiye = 0;
        bool nameOwnLine = false; // "Stok İsmi Ayrı Satır"
        bool collecting = false;  // the collection frame is open: no balance left, no discount
        QString discountText;     // the discount box, as typed
        QString priceFormat;
        QString quantityFormat;
        float bottomLines = 0;
    };

    static void print(print::Printer &printer, const ReceiptPrintRun &run, const Input &input);

    // The balance before the printed lines, from the card's balance now: positive owed by the customer ("Eski
    // Borç"), negative owed to it ("Eski Alacak").
    static double oldBalance(double bakiye, const QString &hesap, const ReceiptPrintRun &run, double returns,
                             double purchases);
    // The name lines of the customer on a page `width` wide: words in order, each line as full as fits; a word
    // wider than the page is cut by characters.
    template <typename Measure>
    static QStringList wrapWords(const QString &name, double width, Measure textWidth);

private:
    static void printCustomer(ReportPage &page, const Input &input);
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
