#pragma once

#include "support/CaseName.h"

#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

// The cases of the corrections and cancellations of a posted line, shared by the tests of the postings and of the
// journal list that starts them.

// Corrections of a sale of 2 × 50 on E1 (received 10, issued 7 before it, purchase price 30 on the movement) for
// K1 (90 on the credit side before it).
struct LineCorrectionCase
{
    const char *name;
    const char *before; // SQL on Stok.mdb after the posting, "" for none
    const char *price;
    const char *quantity;
    const char *product;  // CikanMik|CikanTutar|KalanA|KalanB|Kar
    const char *movement; // Miktar|Tutar|Kar
    const char *customer; // Borc|Alacak|Bakiye|Hesap
};

inline constexpr std::array kCorrections{
    LineCorrectionCase{"ToThree", "", "50", "3", "10|150|0|0|60", "3|150|60", "150|90|60|Borç"},
    LineCorrectionCase{"ToFive", "", "50", "5", "12|250|2|0|100", "5|250|100", "250|90|160|Borç"},
    LineCorrectionCase{"NoCost", "UPDATE StokKartlar SET Maliyet=0 WHERE StokKod='E1'", "20", "2", "9|40|0|1|0",
                       "2|40|0", "40|90|50|Alacak"},
    LineCorrectionCase{"BelowCost", "", "20", "2", "9|40|0|1|0", "2|40|0", "40|90|50|Alacak"},
    LineCorrectionCase{"DebitMeetsCredit", "", "90", "1", "8|90|0|2|60", "1|90|60", "90|90|0|Borç"},
};

// The first row of a query on one of the data folder's files ("Cari.mdb", "Stok.mdb", "Tablet.mdb"), its values
// joined with '|'.
using RowOf = std::function<QString(const char *file, const QString &query)>;

// What a correction of that sale leaves in the three files: the product card, the movements, the customer card and
// the line's due day.
inline void expectCorrectionPosted(const LineCorrectionCase &c, const RowOf &row)
{
    const auto stok = [&](const char *query) { return row("Stok.mdb", QString::fromUtf8(query)); };
    const auto cari = [&](const char *query) { return row("Cari.mdb", QString::fromUtf8(query)); };
    EXPECT_EQ(stok("SELECT CikanMik, CikanTutar, KalanA, KalanB, Kar FROM StokKartlar WHERE StokKod='E1'"),
              QString::fromUtf8(c.product));
    EXPECT_EQ(stok("SELECT Miktar, Tutar, Kar FROM StokHareket"), QString::fromUtf8(c.movement));
    EXPECT_EQ(cari("SELECT Borc, Alacak, Bakiye, Hesap FROM CariKartlar WHERE CariKod='K1'"),
              QString::fromUtf8(c.customer));
    const QString amount = stok("SELECT Tutar FROM StokHareket");
    EXPECT_EQ(cari("SELECT Borc FROM CariHareket"), amount);
    EXPECT_EQ(row("Tablet.mdb", QStringLiteral("SELECT Fiyat, Miktar, Tutar, Kar FROM Datam")),
              QStringLiteral("%1|%2|%3|%4")
                  .arg(QString::fromUtf8(c.price), QString::fromUtf8(c.quantity), amount,
                       stok("SELECT Kar FROM StokHareket")));
    // The day follows the line.
    EXPECT_EQ(cari("SELECT VadeTutari FROM \"VadeGün\" WHERE VadeTarih='2026-12-13 00:00:00'"), amount);
}

// After the corrected line is cancelled: its due day is gone and the customer card is as before the sale.
inline void expectCorrectedLineCancelled(const RowOf &row)
{
    const auto cari = [&](const char *query) { return row("Cari.mdb", QString::fromUtf8(query)); };
    EXPECT_EQ(cari("SELECT count(*) FROM \"VadeGün\" WHERE VadeTarih='2026-12-13 00:00:00'"), QStringLiteral("0"));
    EXPECT_EQ(cari("SELECT Borc, Alacak FROM CariKartlar WHERE CariKod='K1'"), QStringLiteral("0|90"));
}

// Corrections of that sale that are refused, with the reason the salesman reads.
struct CorrectionRefusal
{
    const char *name;
    const char *file;
    const char *setup; // SQL after the posting
    const char *price;
    const char *quantity;
    const char *reason;
};

inline constexpr std::array kCorrectionRefusals{
    CorrectionRefusal{"Return", "Tablet.mdb", "UPDATE Datam SET Durum='İade'", "50", "3",
                      "Yalnız satış satırları düzeltilebilir."},
    CorrectionRefusal{"Sent", "Tablet.mdb", "UPDATE Datam SET Sube='X'", "50", "3",
                      "Veri Aktarımı Yapılmış Düzeltilemez..!"},
    CorrectionRefusal{"MovementsGone", "Stok.mdb", "DELETE FROM StokHareket", "50", "3",
                      "Satırın hareketleri bulunamadı."},
    CorrectionRefusal{"ProductGone", "Stok.mdb", "DELETE FROM StokKartlar WHERE StokKod='E1'", "50", "3",
                      "Ürün kartı bulunamadı: E1"},
    CorrectionRefusal{"CustomerGone", "Cari.mdb", "DELETE FROM CariKartlar WHERE CariKod='K1'", "50", "3",
                      "Cari kart bulunamadı: K1"},
    CorrectionRefusal{"LettersInQuantity", "Tablet.mdb", "", "50", "abc", "Miktar geçerli bir sayı değil."},
    CorrectionRefusal{"LoneComma", "Tablet.mdb", "", ",", "2", "Fiyat geçerli bir sayı değil."},
};

// Each write of a cancellation or a correction of a sale with one serial number, for the tests that make one of
// them fail (see FaultTrigger.h).
struct LineEditWrite
{
    bool correction;
    const char *file;
    const char *table;
    const char *operation;
};

inline constexpr std::array kLineEditWrites{
    LineEditWrite{false, "Cari.mdb", "CariHareket", "DELETE"},
    LineEditWrite{false, "Cari.mdb", "CariKartlar", "UPDATE"},
    LineEditWrite{false, "SeriNo.mdb", "SeriNo", "DELETE"},
    LineEditWrite{false, "Stok.mdb", "StokHareket", "DELETE"},
    LineEditWrite{false, "Stok.mdb", "StokKartlar", "UPDATE"},
    LineEditWrite{false, "Tablet.mdb", "Datam", "UPDATE"},
    LineEditWrite{false, "Cari.mdb", "VadeGün", "DELETE"},
    LineEditWrite{true, "Tablet.mdb", "Datam", "UPDATE"},
    LineEditWrite{true, "Stok.mdb", "StokHareket", "UPDATE"},
    LineEditWrite{true, "Stok.mdb", "StokKartlar", "UPDATE"},
    LineEditWrite{true, "Cari.mdb", "CariHareket", "UPDATE"},
    LineEditWrite{true, "Cari.mdb", "CariKartlar", "UPDATE"},
    LineEditWrite{true, "Cari.mdb", "VadeGün", "UPDATE"},
};

// The writes of the correction, or of the cancellation.
inline std::vector<LineEditWrite> lineEditWrites(bool correction)
{
    std::vector<LineEditWrite> writes;
    for (const LineEditWrite &write : kLineEditWrites) {
        if (write.correction == correction)
            writes.push_back(write);
    }
    return writes;
}

// "CancellationCariHareketDELETE": the posting, the table and the operation.
inline std::string lineEditWriteName(const ::testing::TestParamInfo<LineEditWrite> &info)
{
    const QString name = QString::fromUtf8(info.param.correction ? "Correction" : "Cancellation")
                         + QString::fromUtf8(info.param.table) + QLatin1String(info.param.operation);
    return support::caseName(name);
}
