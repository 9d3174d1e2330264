/*
 * Finds the rows and cards of a journal line by exact key, reads its typed figures, tells whether
 * an upload may hold it already and moves a customer's open amount for a day. The lookups return a
 * recordset standing on the found row, ready for the caller to edit, or null. Nothing here begins
 * or commits a transaction: the caller must have one open, or the separate statements of the day's
 * amount could be kept in part.
 */
#include "core/posting/LineKeys.h"

#include "core/base/AmountHelpers.h"
#include "core/base/TableNames.h"
#include "core/base/UploadsInFlight.h"
#include "core/posting/PostingError.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"

#include <QDateTime>

#include <optional>

namespace sales::line_keys {

bool inFlight(const db::Database &cari, const db::Database &stok, const db::Database &tablet,
              const db::Database *serials, const QString &digerId)
{
    using core::UploadsInFlight;
    // Rows whose flag is no longer 1 do not count here; callers check the journal row's sent mark
    // themselves.
    const QString unsent = QStringLiteral("DigerId = ? AND Yeni = 1");
    // A central line's account movements carry its identifier without the "T" its journal row has.
    QString accountId = digerId;
    // Takes out every capital T, wherever it stands; an identifier without one is looked up
    // unchanged.
    accountId.remove(QLatin1Char('T'));
    // One covered row in one file is enough to hold back the whole line. Serial numbers are asked
    // about only when their file is given.
    return UploadsInFlight::covers(tablet, core::tables::kDatam, unsent, {digerId})
           || UploadsInFlight::covers(cari, core::tables::kCariHareket, unsent, {accountId})
           || UploadsInFlight::covers(stok, core::tables::kStokHareket, unsent, {digerId})
           || (serials && UploadsInFlight::covers(*serials, core::tables::kSeriNo, unsent, {digerId}));
}

double orZero(const QVariant &value)
{
    return value.isNull() || !value.isValid() ? 0.0 : value.toDouble();
}

LineNumbers requireNumbers(const QString &price, const QString &quantity, const QString &amount)
{
    const auto read = [](const QString &text, const QString &refusal) {
        const std::optional<double> number = core::AmountOf(text);
        // Tested on the optional, not on the value, so a typed 0 passes as a number.
        if (!number)
            throw PostingError(refusal);
        return *number;
    };
    LineNumbers numbers;
    // The order decides which refusal the user sees when several boxes are wrong: price, then
    // quantity, then amount.
    numbers.price = read(price, QStringLiteral("Fiyat geçerli bir sayı değil."));
    numbers.quantity = read(quantity, QStringLiteral("Miktar geçerli bir sayı değil."));
    numbers.amount = read(amount, QStringLiteral("Tutar geçerli bir sayı değil."));
    return numbers;
}

std::unique_ptr<db::Recordset> cardByCode(db::Database &database, const QString &table, const QString &keyField,
                                          const QString &code)
{
    // Table and field names become part of the statement, so they must come from the program's own
    // constants; only the code is bound.
    auto cards = database.OpenRecordset(QStringLiteral("Select * From %1 Where %2=?").arg(table, keyField), {code});
    while (!cards->Eof() && cards->value(keyField).toString() != code)
        cards->MoveNext();
    // There is no falling back to a card spelt differently: a correction must not change a card
    // that merely compares as equal.
    return cards->Eof() ? nullptr : std::move(cards);
}

std::unique_ptr<db::Recordset> journalRow(db::Database &tablet, const QString &digerId)
{
    auto rows = tablet.OpenRecordset(QStringLiteral("Select * From Datam Where DigerId=?"), {digerId});
    while (!rows->Eof() && rows->value(QStringLiteral("DigerId")).toString() != digerId)
        rows->MoveNext();
    return rows->Eof() ? nullptr : std::move(rows);
}

void addToDayDue(db::Database &cari, const QString &cariKod, const QVariant &tarih, double delta)
{
    // An unchanged amount leaves the day alone, even a row that already stands at 0, which the
    // delete below would remove.
    if (delta == 0)
        return;
    // Found and written as the posting writes the day, by the same bound key.
    const QDateTime day(tarih.toDateTime().date(), QTime(0, 0));
    // With 100 open and a line corrected from 40 to 30, delta is -10 and the day goes to 90. The
    // count of edited rows tells whether the day exists.
    const qint64 edited = cari.Execute(
        QStringLiteral("Update [VadeGün] Set VadeTutari=VadeTutari+? Where CariKod=? And VadeTarih=?"),
        {delta, cariKod, day});
    // A missing day is made for a positive delta; a negative one is dropped, so no day starts out
    // below 0.
    if (edited == 0) {
        if (delta > 0)
            cari.Execute(QStringLiteral("Insert Into [VadeGün] (CariKod, VadeTarih, VadeTutari) Values (?, ?, ?)"),
                         {cariKod, day, delta});
        return;
    }
    // Amounts are kept to four decimals, so a day brought back to nothing is exactly 0; below 0 it stays.
    cari.Execute(QStringLiteral("Delete From [VadeGün] Where CariKod=? And VadeTarih=? And VadeTutari=0"),
                 {cariKod, day});
}

} // namespace sales::line_keys
