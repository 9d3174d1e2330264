#pragma once

#include "support/CaseName.h"

#include <QString>

#include <gtest/gtest.h>

#include <array>

// Each write a sale line makes, for the tests that make one of them fail: a trigger on the table and operation
// raises, so the posting fails exactly there.
struct SaleLineWrite
{
    const char *file;
    const char *table;
    const char *operation;
    bool afterALine; // a line posted first, so that the day's rows, the special price and the counter exist
};

inline constexpr std::array kSaleLineWrites{
    SaleLineWrite{"Cari.mdb", "CariKartlar", "INSERT", false},
    SaleLineWrite{"Cari.mdb", "CariKartlar", "UPDATE", false},
    SaleLineWrite{"Cari.mdb", "Cari", "INSERT", false},
    SaleLineWrite{"Cari.mdb", "Cari", "UPDATE", true},
    SaleLineWrite{"Cari.mdb", "VadeGün", "INSERT", false},
    SaleLineWrite{"Cari.mdb", "VadeGün", "UPDATE", true},
    SaleLineWrite{"Index.mdb", "Tarih", "INSERT", false},
    SaleLineWrite{"Index.mdb", "Mdbindex", "INSERT", false},
    SaleLineWrite{"Index.mdb", "Mdbindex", "UPDATE", true},
    SaleLineWrite{"Tablet.mdb", "Datam", "INSERT", false},
    SaleLineWrite{"Stok.mdb", "StokHareket", "INSERT", false},
    SaleLineWrite{"SeriNo.mdb", "SeriNo", "INSERT", false},
    SaleLineWrite{"Stok.mdb", "StokKartlar", "UPDATE", false},
    SaleLineWrite{"Cari.mdb", "CariHareket", "INSERT", false},
    SaleLineWrite{"Cari.mdb", "CariHareket", "INSERT", true},
};

// "VadeGünUPDATESecond": the table, the operation, and whether a line came first.
inline std::string saleLineWriteName(const ::testing::TestParamInfo<SaleLineWrite> &info)
{
    const QString name = QString::fromUtf8(info.param.table) + QLatin1String(info.param.operation)
                         + (info.param.afterALine ? QStringLiteral("Second") : QString());
    return support::caseName(name);
}
