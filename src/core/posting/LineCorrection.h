#pragma once

#include <QString>

namespace sales {

// The new figures of a line as the entry boxes hold them: texts as typed or shown.
struct CorrectionValues
{
    QString digerId; // the line being corrected
    QString price;   // unit price, a Turkish number
    QString quantity;
    QString amount; // the line amount as the amount label shows it
};

struct LineCorrected
{
    QString cariKod; // the customer card of the line's account movement, and its balance afterwards
    double bakiye = 0;
    QString hesap;
};

// Corrects the price, quantity and amount of a sale line not yet sent: the journal row (its profit included), the
// stock movement, the product card's issued figures and profit, the account movement's debit, the customer card's
// totals and the customer's open amount of the line's day all move from the old figures to the new.
//
// A line one of whose rows an upload in flight may have handed over already (see core::UploadsInFlight) counts as
// sent. Every row and card is found by key before the first write, in one immediate transaction: a refusal or a
// failure leaves every file as it was.
class LineCorrection
{
public:
    LineCorrection(QString cariFile, QString stokFile, QString tabletFile);

    // Throws PostingError on a refusal (not a sale, sent, movements or cards missing, a box that is no number) and
    // the engine's error on a failed write; nothing is written then.
    LineCorrected correct(const CorrectionValues &values) const;

private:
    QString m_cariFile;
    QString m_stokFile;
    QString m_tabletFile;
};

} // namespace sales
