#pragma once

#include <QDateTime>
#include <QString>

namespace core {
class YearlyNumbers;
}

namespace catalogue {

// The boxes of the stock receipt, as typed or as the program wrote them (Turkish numbers, maybe with "TL" or "KG").
struct ReceiptBoxes
{
    QString product;
    QString barcode;
    QString purchase; // empty counts as 0
    QString sale;
    QString quantity;
    QString vat;
};

// The product card current in the product list when the receipt is saved, if any.
struct CurrentProduct
{
    bool present = false;
    QString code;
    QString name;
};

enum class ReceiptRefusal {
    None,
    BlankProduct, // nothing to receive
    NoSupplier,   // no customer card is current in the main list
    CodeTaken,    // a new card's code (the first 20 characters of the name) is another card's, letter case counting
};

// Goods received from a supplier, one product per save: the product card (the current one when it carries exactly
// the typed name, a new one otherwise) receives the quantity and the amount, the supplier is credited, and one
// stock movement, one account movement and one journal row of kind "Alış" are written under a new journal
// identifier. The amount is the sale price times the quantity.
//
// All of it, the draw of the yearly number included, is one immediate transaction over the four files: a failure
// leaves every file as it was and the number undrawn. The rows take the code, name, unit and group of the card
// just written, found by its own key, whatever the product list shows.
class StockReceiptPosting
{
public:
    StockReceiptPosting(QString stokFile, QString cariFile, QString tabletFile, QString indexFile,
                        core::YearlyNumbers &numbers);

    ReceiptRefusal check(const ReceiptBoxes &boxes, const CurrentProduct &current, bool supplierIsCard) const;

    struct Posted
    {
        QString digerId;
        QString stokKod;
        QString stokAdi;
    };
    // Throws on any failure (a box that is not a number, a supplier card that is gone, a write that fails), with
    // nothing written.
    Posted post(const ReceiptBoxes &boxes, const CurrentProduct &current, const QString &supplierCode,
                const QString &terminalNo, const QDateTime &now) const;

    // Whether the save edits the current card rather than adding one: only when it carries exactly the typed name.
    static bool editsCurrent(const ReceiptBoxes &boxes, const CurrentProduct &current);

private:
    QString m_stokFile;
    QString m_cariFile;
    QString m_tabletFile;
    QString m_indexFile;
    core::YearlyNumbers &m_numbers;
};

} // namespace catalogue
