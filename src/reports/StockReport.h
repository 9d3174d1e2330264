#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace print {
class Printer;
}

namespace reports {

// The stock report "Stok Durum Raporu": the stock-level list as the main list shows it, one line per product card
// with the quantity received, the quantity issued and what is left (or "-" and the shortfall), in a table centred
// on the page. Works on the printer made current; the window gathers the rows.
class StockReport
{
public:
    struct Row
    {
        QString name;
        QVariant received;  // GirenMik
        QVariant issued;    // CikanMik
        QVariant onHand;    // KalanB
        QVariant shortfall; // KalanA
    };

    struct Input
    {
        QDate today;
        std::vector<Row> rows; // in the list's order
        QString quantityFormat;
        float bottomLines = 0;
        double baseSize = 0; // the company file's print size
    };

    // The figure of the last column: what is on hand when it is more than nothing, else "-" and the shortfall.
    static QString remaining(const Row &row, const QString &quantityFormat);

    // Prints the report. False when nothing was printed: the printer failed at the first line; a document that
    // failed later is cancelled.
    static bool print(print::Printer &printer, const Input &input);
};

} // namespace reports
