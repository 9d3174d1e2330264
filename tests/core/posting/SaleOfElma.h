#pragma once

#include "PostingFolder.h"

#include "core/posting/SaleLinePosting.h"

#include <QDateTime>

// Elma (E1) sold to Kemal (K1) at the first price, receipt 000001 on terminal 01, on 2026-12-13 at 10:15:30: the
// sale line the posting tests start from.
inline sales::SaleLineValues saleOfElma(const QString &price, const QString &quantity, const QString &amount)
{
    sales::SaleLineValues v;
    v.kind = QStringLiteral("Satış");
    v.priceLevel = QStringLiteral("1.Fiyat");
    v.customerBox = QStringLiteral("Kemal");
    v.currentCariKod = QStringLiteral("K1");
    v.stokKod = QStringLiteral("E1");
    v.price = price;
    v.quantity = quantity;
    v.amount = amount;
    v.receiptNo = QStringLiteral("000001");
    v.terminalNo = QStringLiteral("01");
    v.now = QDateTime(QDate(2026, 12, 13), QTime(10, 15, 30));
    return v;
}

// Posts a sale line on the folder's files; returns its journal identifier.
inline QString postSale(PostingFolder &data, const sales::SaleLineValues &values)
{
    return sales::SaleLinePosting(data.file("Cari.mdb"), data.file("Stok.mdb"), data.file("Tablet.mdb"),
                                  data.file("SeriNo.mdb"), data.file("Index.mdb"), data.numbers())
        .post(values)
        .digerId;
}
