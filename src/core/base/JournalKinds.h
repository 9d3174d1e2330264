#pragma once

#include <QString>

// The kinds of a journal line (its Durum), which the postings write, the entry line offers, and the receipts, the
// reports and the transfer program compare.
namespace core::kinds {

inline const QString kSale = QStringLiteral("Satış");
inline const QString kReturn = QStringLiteral("İade");
inline const QString kPurchase = QStringLiteral("Alış");
// A cancelled line, written with the Latin capital I: the transfer program compares it byte for byte.
inline const QString kCancelled = QStringLiteral("Iptal");
// The kinds of a collection line, one per payment type.
inline const QString kCash = QStringLiteral("Nakit");
inline const QString kCard = QStringLiteral("K.Kartı");
inline const QString kCheque = QStringLiteral("Çek");
inline const QString kNote = QStringLiteral("Senet");
// A collection line of the salesman journal the central side sends.
inline const QString kCollection = QStringLiteral("Tahsilat");

} // namespace core::kinds
