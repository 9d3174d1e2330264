#pragma once

#include <QStringList>

namespace db {
class Recordset;
}

namespace catalogue {

// The products that the central stock totals count as in stock, as the invoice frame lists them: one line
// "StokKod<tab>StokAdi" per totals row whose Giren exceeds its Cikan, in the rows' order. A row with an empty
// Giren or Cikan is left out, and so is a row whose code names no card in use (every card whose StokGizle is
// False counts, whatever the product list shows); the line carries the card's own code and name.
class StockOnHand
{
public:
    static QStringList lines(db::Recordset &totals, const QString &stokFile);
};

} // namespace catalogue
