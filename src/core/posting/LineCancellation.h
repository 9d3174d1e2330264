#pragma once

#include "core/posting/PostingError.h"

#include <QString>

namespace sales {

// A line the transfer program has sent to the central side: refused with its own box, nothing changed.
class LineAlreadySent : public PostingError
{
public:
    explicit LineAlreadySent(const QString &reason) : PostingError(reason) {}
};

struct LineCancelled
{
    bool rowDeleted = false;    // the journal row is gone (a line without a stock movement, or one cancelled before)
    bool customerFound = false; // the card whose title is the customer box's, and its balance afterwards
    double bakiye = 0;
    QString hesap;
};

// Cancels a posted journal line: its account movements come off their cards (a sale's as they went on, any other
// posted to the opposite sides), its serial numbers, its stock movement and the product card's figures, and a
// sale's or purchase's amount off its own customer's day; a goods line stays marked "Iptal", a line without a
// stock movement goes.
//
// A line sent, or one of whose rows an upload in flight may have handed over already (see core::UploadsInFlight),
// is refused. Every row and card is found by key before the first write, in one immediate transaction over the
// folder's files: a refusal or a failure leaves every file as it was.
class LineCancellation
{
public:
    LineCancellation(QString cariFile, QString stokFile, QString tabletFile, QString seriNoFile);

    static const QString kSentMessage;

    // Throws LineAlreadySent for a line marked sent, PostingError for a missing row or card, the engine's error on
    // a failed write; nothing is written then. customerBox names the card whose balance is read back.
    LineCancelled cancel(const QString &digerId, const QString &customerBox) const;

private:
    QString m_cariFile;
    QString m_stokFile;
    QString m_tabletFile;
    QString m_seriNoFile;
};

} // namespace sales
