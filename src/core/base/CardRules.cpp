#include "core/base/CardRules.h"

#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Math.h"

namespace common {

namespace {
double number(const db::Recordset &rs, const char *field)
{
    return rs.value(QString::fromLatin1(field)).toDouble();
}
} // namespace

Balance balanceOf(double borc, double alacak)
{
    if (alacak > borc)
        return {vb::Round(alacak - borc, 2), QStringLiteral("Alacak")};
    return {vb::Round(borc - alacak, 2), QStringLiteral("Borç")};
}

StockLevel stockOf(double girenMik, double cikanMik, bool roundToThree)
{
    const auto shape = [roundToThree](double v) { return roundToThree ? vb::Round(v, 3) : v; };
    if (cikanMik > girenMik)
        return {0, shape(cikanMik - girenMik)};
    return {shape(girenMik - cikanMik), 0};
}

void applyBalance(db::Recordset &card)
{
    const Balance b = balanceOf(number(card, "Borc"), number(card, "Alacak"));
    card.setValue(QStringLiteral("Bakiye"), b.bakiye);
    card.setValue(QStringLiteral("Hesap"), b.hesap);
}

void applyStock(db::Recordset &product, bool roundToThree)
{
    const StockLevel s = stockOf(number(product, "GirenMik"), number(product, "CikanMik"), roundToThree);
    product.setValue(QStringLiteral("KalanB"), s.kalanB);
    product.setValue(QStringLiteral("KalanA"), s.kalanA);
}

} // namespace common
