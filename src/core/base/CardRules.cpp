/*
 * Derives the balance and stock fields of a card from its running totals. The calculations compare
 * the totals first and subtract the smaller from the larger, so the side carries the sign; the
 * record functions feed them from the row and set the results on it.
 */
#include "core/base/CardRules.h"

#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Math.h"

namespace core {

namespace {
double number(const db::Recordset &rs, const char *field)
{
    return rs.value(QString::fromLatin1(field)).toDouble();
}
} // namespace

Balance balanceOf(double borc, double alacak, BalanceRounding rounding)
{
    const auto shape = [rounding](double v) { return rounding == BalanceRounding::TwoDecimals ? vb::Round(v, 2) : v; };
    // The side is chosen before rounding: debit 10 and credit 10.004 give 0 with "Alacak" at two
    // decimals.
    if (alacak > borc)
        return {shape(alacak - borc), QStringLiteral("Alacak")};
    return {shape(borc - alacak), QStringLiteral("Borç")};
}

StockLevel stockOf(double girenMik, double cikanMik, bool roundToThree)
{
    const auto shape = [roundToThree](double v) { return roundToThree ? vb::Round(v, 3) : v; };
    // 5 received and 8 sold give kalanB 0, kalanA 3.
    if (cikanMik > girenMik)
        return {0, shape(cikanMik - girenMik)};
    return {shape(girenMik - cikanMik), 0};
}

Balance setBalance(db::Recordset &card, double borc, double alacak, BalanceRounding rounding)
{
    Balance b = balanceOf(borc, alacak, rounding);
    card.setValue(QStringLiteral("Bakiye"), b.bakiye);
    card.setValue(QStringLiteral("Hesap"), b.hesap);
    return b;
}

void applyBalance(db::Recordset &card)
{
    setBalance(card, number(card, "Borc"), number(card, "Alacak"), BalanceRounding::TwoDecimals);
}

void applyStock(db::Recordset &product, bool roundToThree)
{
    const StockLevel s = stockOf(number(product, "GirenMik"), number(product, "CikanMik"), roundToThree);
    // Both fields are set each time, so an earlier shortfall is cleared once stock covers it.
    product.setValue(QStringLiteral("KalanB"), s.kalanB);
    product.setValue(QStringLiteral("KalanA"), s.kalanA);
}

} // namespace core
