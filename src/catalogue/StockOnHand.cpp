/*
 * Turns stock totals into text lines for the products still in stock. It walks the totals once
 * from the first row, opens the card database only when there are rows, and queries a card only
 * for a row that passes the quantity test.
 */
#include "catalogue/StockOnHand.h"

#include "platform/db/database/Database.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"

namespace catalogue {

QStringList StockOnHand::lines(db::Recordset &totals, const QString &stokFile)
{
    QStringList found;
    if (totals.RecordCount() == 0)
        return found;
    db::Database stok(stokFile);
    for (totals.MoveFirst(); !totals.Eof(); totals.MoveNext()) {
        const QVariant in = totals.value(QStringLiteral("Giren"));
        const QVariant out = totals.value(QStringLiteral("Cikan"));
        if (in.isNull() || out.isNull() || !in.isValid() || !out.isValid())
            continue;
        // Giren 5 with Cikan 3 leaves 2 and goes on to the card query; 5 with 5 leaves 0 and is
        // skipped.
        if (in.toDouble() - out.toDouble() <= 0)
            continue;
        const auto card = stok.OpenRecordset(
            QStringLiteral("Select StokKod, StokAdi From StokKartlar Where StokGizle=False And StokKod=")
            + db::quote(totals.value(QStringLiteral("StokKod")).toString()));
        if (card->RecordCount() == 0)
            continue;
        found << card->value(0).toString() + QLatin1Char('\t') + card->value(1).toString();
    }
    return found;
}

} // namespace catalogue
