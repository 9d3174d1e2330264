#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <vector>

namespace db {
class Database;
class Recordset;
}
namespace print {
class Printer;
}

namespace reports {

// The turnover print "Ciro": how much of each product of the product list was sold in a range of days, then the
// turnover view's totals as they stand. Works on the printer made current and the journal it is given; the window
// only gathers the inputs.
class TurnoverPrint
{
public:
    struct Product
    {
        QString code;
        QString name;
    };

    struct Input
    {
        QDate first;
        QDate last;
        std::vector<Product> products; // in the product list's order
        // The captions of the six totals: sales, cash, card, cheque, note, returns.
        std::array<QString, 6> totals;
        bool nameOwnLine = false; // "Stok İsmi Ayrı Satır"
        QString quantityFormat;
        QString priceFormat;
        float bottomLines = 0;
        double baseSize = 0; // the company file's print size
    };

    // Appends the products of the product list, in its order: walked from its first row to past its last one,
    // where the walk leaves it. A Null code or name reads as "". A row that cannot be read throws, the products
    // before it appended.
    static void listProducts(db::Recordset &list, std::vector<Product> &products);

    // The quantities sold ("Satış") per product code in the range, all products in one grouped query. Codes that
    // differ in letter case only are one product, as the journal compares them. Keys are upper-cased.
    static QHash<QString, double> soldQuantities(db::Database &journal, const QString &dateCriterion);

    // Prints the report. False when nothing was printed: the printer failed at the first line; a document that
    // failed later is cancelled.
    static bool print(print::Printer &printer, const Input &input, const QHash<QString, double> &sold);

    // "Tarih>=#mm/dd/yyyy 00:00:00# And Tarih<=#mm/dd/yyyy 23:59:59#": whole days from `first` to `last`.
    static QString rangeCriterion(const QDate &first, const QDate &last);
};

} // namespace reports
