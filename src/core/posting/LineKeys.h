#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace db {
class Database;
class Recordset;
}

namespace sales {

// Lookups by key shared by the cancellation and the correction of a journal line, made inside their transaction.
namespace line_keys {

// The card whose key field holds exactly that code (the database's collation may count others equal), null when
// there is none.
std::unique_ptr<db::Recordset> cardByCode(db::Database &database, const QString &table, const QString &keyField,
                                          const QString &code);
// The journal row of a line, null when there is none.
std::unique_ptr<db::Recordset> journalRow(db::Database &tablet, const QString &digerId);
// Adds delta to the open amount of a customer's day: the row is made when missing (only for a positive delta),
// deleted when the amount becomes exactly 0, kept when it falls below.
void addToDayDue(db::Database &cari, const QString &cariKod, const QVariant &tarih, double delta);

double orZero(const QVariant &value);

// Whether any row of a line not yet sent (its journal row, account movements, stock movement and, given the file, its
// serial numbers) lies under an upload in flight (see core::UploadsInFlight): the other side may hold it already.
bool inFlight(const db::Database &cari, const db::Database &stok, const db::Database &tablet,
              const db::Database *serials, const QString &digerId);

// A line's price, quantity and amount as their boxes and label show them, in any number format the program writes
// ("40,00 TL", "3 KG").
struct LineNumbers
{
    double price = 0;
    double quantity = 0;
    double amount = 0;
};
// Reads them; throws PostingError naming the first that is no number.
LineNumbers requireNumbers(const QString &price, const QString &quantity, const QString &amount);

} // namespace line_keys

} // namespace sales
