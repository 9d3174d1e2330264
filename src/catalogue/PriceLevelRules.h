#pragma once

#include <QVariant>

#include <array>
#include <optional>

namespace catalogue {

// A product's list prices as stored; Null counts as 0.
struct ListPrices
{
    QVariant fiyat;
    QVariant fiyat2;
    QVariant fiyat3;
};

// The special prices remembered for one customer and product (table Cari); 0 or Null means none.
struct SpecialPrices
{
    QVariant ozel;   // 0Fiyat
    QVariant second; // 1Fiyat
    QVariant third;  // 2Fiyat
};

// The four price levels of a product for a customer: 0 the first price (the second one while the group's second
// price applies), 1 the second, 2 the third, 3 the special price. A special-price row replaces each level whose
// special price is set, and lifts level 0 back to the first price when the group's second price is lower.
std::array<double, 4> priceLevelsOf(const ListPrices &product, const std::optional<SpecialPrices> &special,
                                    bool groupSecondPrice);

} // namespace catalogue
