#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace core {
class YearlyNumbers;
}

namespace sales {

// The entry line as the window holds it when OK is pressed: texts as typed or shown.
struct SaleLineValues
{
    QString kind;        // "Satış", "İade" or "Alış"
    QString priceLevel;  // "1.Fiyat", "2.Fiyat", "3.Fiyat" or "Özel"
    QString customerBox; // the customer box as typed
    QString currentCariKod;
    QString stokKod;     // the product card of the line; "" when none is current
    QString price;       // unit price, a Turkish number
    QString quantity;    // in the line's own unit (the second unit at "2.Fiyat")
    QString amount;      // the line amount as the amount label shows it
    QStringList serials; // one serial-number row each
    QString receiptNo;
    QString terminalNo;    // "01" ... "09"
    QString scannedSerial; // the serial number the product was found by; "" when it was found otherwise
    QString customerGroup; // the customer group chosen in the group filter; "" for none
    QDateTime now;
};

struct SaleLinePosted
{
    QString digerId;
    QString cariKod;   // the customer card written to (made by the posting when it was new)
    double bakiye = 0; // the customer card's balance afterwards
    QString hesap;     // its side, "Borç" or "Alacak"
};

// A sale, return or purchase line: the customer card (made when missing), the remembered special price, the
// customer's open amount of the day, one journal row, one stock movement, one serial-number row per serial, the
// product card's figures, one account movement and the customer's balance, all under one new journal identifier.
//
// Every check comes before the first write, and all of it, the draw of the yearly number included, is one
// immediate transaction over the data folder's files: a failure leaves every file as it was and the number undrawn.
// Rows are found by their keys with bound values, never through what a list happens to show.
class SaleLinePosting
{
public:
    SaleLinePosting(QString cariFile, QString stokFile, QString tabletFile, QString seriNoFile, QString indexFile,
                    core::YearlyNumbers &numbers);

    // Throws PostingError when the line cannot be posted (a box that is no number, no product, no customer);
    // writes nothing.
    void check(const SaleLineValues &values) const;
    // Throws PostingError on a refusal and the engine's error on a failed write, with nothing written.
    SaleLinePosted post(const SaleLineValues &values) const;

private:
    QString m_cariFile;
    QString m_stokFile;
    QString m_tabletFile;
    QString m_seriNoFile;
    QString m_indexFile;
    core::YearlyNumbers &m_numbers;
};

} // namespace sales
