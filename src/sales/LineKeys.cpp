/*
 * Finds rows by a text key and keeps the amounts due per customer and day in VadeGün. Each lookup
 * queries by the key, then steps past rows whose key differs from it as a QString, so a looser
 * match by the database, such as one in another letter case, is not taken.
 */
#include "sales/LineKeys.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QDateTime>

#include <cmath>

namespace sales::line_keys {

double orZero(const QVariant &value)
{
    return value.isNull() || !value.isValid() ? 0.0 : value.toDouble();
}

// Returns the recordset standing on the matching card, owned by the caller, or null when no card
// has exactly this code.
std::unique_ptr<db::Recordset> cardByCode(db::Database &database, const QString &table, const QString &keyField,
                                          const QString &code)
{
    auto cards = database.OpenRecordset(QStringLiteral("Select * From %1 Where %2=?").arg(table, keyField), {code});
    while (!cards->Eof() && cards->value(keyField).toString() != code)
        cards->MoveNext();
    return cards->Eof() ? nullptr : std::move(cards);
}

std::unique_ptr<db::Recordset> journalRow(db::Database &tablet, const QString &digerId)
{
    auto rows = tablet.OpenRecordset(QStringLiteral("Select * From Datam Where DigerId=?"), {digerId});
    while (!rows->Eof() && rows->value(QStringLiteral("DigerId")).toString() != digerId)
        rows->MoveNext();
    return rows->Eof() ? nullptr : std::move(rows);
}

// Adds delta to the customer's due amount of that day. With 100 open, -40 leaves 60 and -100
// deletes the row; without a row, a positive delta creates one and a negative delta changes
// nothing.
void addToDayDue(db::Database &cari, const QString &cariKod, const QVariant &tarih, double delta)
{
    if (delta == 0)
        return;
    // The time is dropped because VadeTarih is compared for equality: postings at 09:00 and 17:00
    // must meet in one row.
    const QDateTime day(tarih.toDateTime().date(), QTime(0, 0));
    auto rows = cari.OpenRecordset(QStringLiteral("Select * From [VadeGün] Where CariKod=? And VadeTarih=?"),
                                   {cariKod, day});
    while (!rows->Eof() && rows->value(QStringLiteral("CariKod")).toString() != cariKod)
        rows->MoveNext();
    if (rows->Eof()) {
        if (delta > 0)
            cari.Execute(QStringLiteral("Insert Into [VadeGün] (CariKod, VadeTarih, VadeTutari) Values (?, ?, ?)"),
                         {cariKod, day, delta});
        return;
    }
    // Amounts are kept to four decimals: compared so, a day brought back to nothing is exactly 0.
    const double open = std::round((orZero(rows->value(QStringLiteral("VadeTutari"))) + delta) * 10000.0) / 10000.0;
    if (open == 0) {
        rows->Delete();
        return;
    }
    rows->Edit();
    rows->setValue(QStringLiteral("VadeTutari"), open);
    rows->Update();
}

} // namespace sales::line_keys
