#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

namespace core {
class YearlyNumbers;
}

namespace sales {

// What the screen holds when a collection (or a payment) is confirmed, as typed.
struct CollectionValues
{
    QString cariKod;       // the customer card the money comes from (or goes to); empty when none is chosen
    QString amount;        // the collection box, a Turkish number
    QString paymentType;   // "Nakit", "Kredi Kartı", "Çek", "Senet"; anything else is booked as cash
    QString mode;          // " Ödeme" pays the customer out; any other caption collects
    bool listShown = true; // the customer list is showing (a payment's description says " Ödeme" only then)
    QString customerBox;   // the customer box's text, as it stands
    // The current product of the entry line; the cash-side row carries it when the customer list is hidden.
    struct Product
    {
        QString stokKod;
        QString stokAdi;
        QString birim;
    };
    std::optional<Product> product;
    QString terminalNo; // "01" to "09"
    QDateTime now;
};

// A collection refused before anything was written: the message says why, for the user.
class CollectionRefused : public std::runtime_error
{
public:
    explicit CollectionRefused(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// One collection or payment: a double entry between the customer's card and the payment account that the payment
// type names ("=100" cash, "=150" credit card, "=600" cheque, "=500" promissory note), one journal line without a
// receipt number, and the settlement of the customer's open due amounts.
//
// Promises: everything is checked before the first write (a chosen customer, an amount above 0, both cards on file);
// the yearly number is drawn inside the one immediate transaction over Cari, Tablet and Index, so a refused or
// failed posting writes nothing and uses no number. Cards and due-date rows are found by key in their whole
// tables, never through whatever a list happens to show.
//
// Settlement, once per posting: a customer whose balance is now exactly 0 loses all of their due-date rows;
// otherwise the amount settles the oldest row, and only when it is larger than that row does it use it up and go
// on, once, to the next one, which it reduces (possibly below 0). A row brought to exactly 0 is deleted. Rows of
// other customers are never touched.
class CollectionPosting
{
public:
    CollectionPosting(QString cariFile, QString tabletFile, QString indexFile, core::YearlyNumbers &numbers);

    struct Posted
    {
        QString digerId;
        double bakiye = 0; // the customer's balance after the posting, and its side
        QString hesap;
    };

    // Throws CollectionRefused for what the user can put right, and the engine's own error when a write fails;
    // either way no file changed.
    Posted post(const CollectionValues &values) const;

    // The payment account and the journal kind of a payment type.
    static QString accountOf(const QString &paymentType);
    static QString kindOf(const QString &paymentType);

private:
    QString m_cariFile;
    QString m_tabletFile;
    QString m_indexFile;
    core::YearlyNumbers &m_numbers;
};

} // namespace sales
