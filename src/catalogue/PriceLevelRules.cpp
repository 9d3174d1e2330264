/*
 * Works out a product's four price levels from its list prices and an optional row of special
 * prices, without touching the screen or the database.
 */
#include "catalogue/PriceLevelRules.h"

namespace catalogue {

namespace {

double amount(const QVariant &value)
{
    return value.isNull() || !value.isValid() ? 0.0 : value.toDouble();
}

} // namespace

std::array<double, 4> priceLevelsOf(const ListPrices &product, const std::optional<SpecialPrices> &special,
                                    bool groupSecondPrice)
{
    const double first = amount(product.fiyat);
    std::array<double, 4> levels{groupSecondPrice ? amount(product.fiyat2) : first, amount(product.fiyat2),
                                 amount(product.fiyat3), 0.0};
    if (!special)
        return levels;
    if (amount(special->ozel) != 0)
        levels[3] = amount(special->ozel);
    if (amount(special->second) != 0)
        levels[1] = amount(special->second);
    if (amount(special->third) != 0)
        levels[2] = amount(special->third);
    // With first price 10 and second price 8, the group's second price starts level 0 at 8; a
    // special-price row brings it back to 10.
    if (first > levels[0])
        levels[0] = first;
    return levels;
}

} // namespace catalogue
