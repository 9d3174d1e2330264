#pragma once

#include "core/posting/CollectionPosting.h"

#include <QDateTime>

#include <array>

// A collection from Kemal (K1) on terminal 03 on 2026-12-14 at 09:30, the customer list showing.
inline sales::CollectionValues kemalsCollection(const char *amount, const char *type = "Nakit",
                                                const char *mode = " Tahsilat")
{
    sales::CollectionValues v;
    v.cariKod = QStringLiteral("K1");
    v.amount = QString::fromUtf8(amount);
    v.paymentType = QString::fromUtf8(type);
    v.mode = QString::fromUtf8(mode);
    v.customerBox = QStringLiteral("Kemal");
    v.terminalNo = QStringLiteral("03");
    v.now = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
    return v;
}

// The payment types and the two modes: the account each books, the journal kind and the description it writes.
struct CollectionType
{
    const char *name;
    const char *type;
    const char *mode;
    const char *account;
    const char *kind;
    const char *description;
    bool payment;
};

inline constexpr std::array kCollectionTypes{
    CollectionType{"Cash", "Nakit", " Tahsilat", "=100", "Nakit", "Nakit Tahsilat", false},
    CollectionType{"CashPayment", "Nakit", " Ödeme", "=100", "Nakit", "Nakit Ödeme", true},
    CollectionType{"CreditCard", "Kredi Kartı", " Tahsilat", "=150", "K.Kartı", "Kredi Kartı Tahsilat", false},
    CollectionType{"Cheque", "Çek", " Tahsilat", "=600", "Çek", "Çek Tahsilat", false},
    CollectionType{"PromissoryNote", "Senet", " Tahsilat", "=500", "Senet", "Senet Tahsilat", false},
};

// Each write a collection makes, for the tests that make one of them fail (see FaultTrigger.h); the settlement
// both deletes and edits an open amount, and the counter is updated when the year's row is on file.
struct CollectionWrite
{
    const char *name;
    const char *file;
    const char *table;
    const char *operation;
};

inline constexpr std::array kCollectionWrites{
    CollectionWrite{"MovementInsert", "Cari.mdb", "CariHareket", "INSERT"},
    CollectionWrite{"CardUpdate", "Cari.mdb", "CariKartlar", "UPDATE"},
    CollectionWrite{"JournalInsert", "Tablet.mdb", "Datam", "INSERT"},
    CollectionWrite{"DueDateDelete", "Cari.mdb", "VadeGün", "DELETE"},
    CollectionWrite{"DueDateUpdate", "Cari.mdb", "VadeGün", "UPDATE"},
    CollectionWrite{"YearRowInsert", "Index.mdb", "Tarih", "INSERT"},
    CollectionWrite{"CounterInsert", "Index.mdb", "Mdbindex", "INSERT"},
    CollectionWrite{"CounterUpdate", "Index.mdb", "Mdbindex", "UPDATE"},
};
