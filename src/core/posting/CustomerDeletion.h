#pragma once

#include <QString>

namespace catalogue {

// Clears a customer's ledger across the customer, stock and journal files of a data folder, all or nothing: the
// account movements go, the card's balances return to zero on the debit side (the second and third credit totals
// dAlacak and eAlacak stay, as the central side keeps them), every sale to the customer is taken back out of its
// product card's sold figures and its stock movement deleted (returns and purchases stay), and the customer's
// journal lines go. A product card is looked up by code among all product cards, hidden ones included; a sale
// whose product no longer has a card is deleted without touching any card. A customer with a row not yet sent that
// an upload in flight may have handed over already (see core::UploadsInFlight) is refused (sales::PostingError)
// until the upload has marked it. Any failure throws and leaves every file as it was.
class CustomerDeletion
{
public:
    CustomerDeletion(QString cariFile, QString stokFile, QString tabletFile);

    // Whether the customer has account movements: the choice between deleting the card and clearing it.
    bool hasMovements(const QString &cariKod) const;
    void clearMovements(const QString &cariKod) const;

private:
    QString m_cariFile;
    QString m_stokFile;
    QString m_tabletFile;
};

} // namespace catalogue
