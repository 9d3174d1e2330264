/*
 * Walks the company's cards once and decides for each whether the tablet's card is updated or a
 * new one added, leaving the fields to the caller's two callbacks.
 */
#include "transfer/routines/CentralCardsCopy.h"

#include "platform/db/recordsets/Recordset.h"
#include "transfer/rows/RowChecks.h"
#include "transfer/walk/TransferSession.h"

namespace transfer {

namespace {

QStringList fieldNames(const db::Recordset &rows)
{
    QStringList names;
    for (int i = 0; i < rows.FieldCount(); ++i)
        names << rows.FieldName(i);
    return names;
}

} // namespace

void copyCentralCards(TransferStep &step, const CentralCards &cards, const CardCopy &copy)
{
    db::Database tablet = step.tablet(cards.file);
    db::Database central = step.central(cards.file);
    db::Recordset &rows = step.select(central, cards.select, cards.read);
    auto added = appender(tablet, cards.table);
    Finder own(tablet, cards.table, cards.key);
    const QString where = step.centralTable(cards.file, cards.table);
    CodeClaims claims(where);
    // Without this, a card whose batch is undone and then walked again would meet its own earlier
    // claim and be refused as a duplicate.
    step.undoneWithBatch([&claims] { return claims.mark(); });
    // A list that is given but empty checks no field; only an absent one falls back to every
    // column of the select.
    const QStringList numbers = cards.numbers ? *cards.numbers : fieldNames(rows);
    step.walk({tablet}, {added.get()}, [&] {
        const QString code = requireCode(rows, cards.key, where);
        claims.claim(code);
        requireNumbers(rows, *added, numbers, where, code);
        if (own.find(code))
            copy.update(rows, own.row());
        else
            copy.add(rows, *added);
    });
}

} // namespace transfer
