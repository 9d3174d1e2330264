#pragma once

#include "PostingFolder.h"
#include "SaleOfElma.h"

#include "core/base/AmountHelpers.h"
#include "core/posting/LineCancellation.h"
#include "core/posting/LineCorrection.h"
#include "core/posting/SaleLinePosting.h"

#include <gtest/gtest.h>

// "Kemal" (K1, 400 debit and 200 credit) with an older open amount of 70 on 2026-12-01, and "Elma" (E1: ten
// received, purchase price 30, list price 100); sale lines are posted on terminal 01 on 2026-12-13, then cancelled
// or corrected.
class LineEditFixture : public ::testing::Test
{
public:
    LineEditFixture()
    {
        data.sql("Stok.mdb",
                 QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, Barkod, Birim, GirenMik, KalanB, "
                                "gFiyat, Maliyet, Fiyat) VALUES ('E1', 'Elma', '869001', 'KG', 10, 10, 30, "
                                "30, 100)"));
        data.sql("Cari.mdb", QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Borc, Alacak, Bakiye, "
                                            "Hesap) VALUES ('K1', 'Kemal', 'Müşteri', 400, 200, 200, 'Borç');"
                                            "INSERT INTO \"VadeGün\" (CariKod, VadeTarih, VadeTutari) VALUES "
                                            "('K1', '2026-12-01 00:00:00', 70)"));
    }

    // A sale of Elma to Kemal; returns its journal identifier.
    QString post(const QString &price, const QString &quantity, const QStringList &serials = {})
    {
        sales::SaleLineValues v = saleOfElma(price, quantity, core::CalcAmount(core::AmountProduct, price, quantity));
        v.serials = serials;
        return postSale(data, v);
    }
    sales::LineCancelled cancel(const QString &digerId) const
    {
        return sales::LineCancellation(data.file("Cari.mdb"), data.file("Stok.mdb"), data.file("Tablet.mdb"),
                                       data.file("SeriNo.mdb"))
            .cancel(digerId, QStringLiteral("Kemal"));
    }
    // The new price and quantity, and the amount the entry line shows for them.
    sales::LineCorrected correct(const QString &digerId, const QString &price, const QString &quantity) const
    {
        return sales::LineCorrection(data.file("Cari.mdb"), data.file("Stok.mdb"), data.file("Tablet.mdb"))
            .correct({digerId, price, quantity, core::CalcAmount(core::AmountProduct, price, quantity)});
    }

    QString cari(const QString &query) const { return data.row("Cari.mdb", query); }
    QString stok(const QString &query) const { return data.row("Stok.mdb", query); }
    QString tablet(const QString &query) const { return data.row("Tablet.mdb", query); }

    PostingFolder data;
};
