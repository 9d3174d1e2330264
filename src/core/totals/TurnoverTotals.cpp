/*
 * Adds up the turnover figures from the journal, one query per figure. kind() and field() turn a
 * place in the Total order into the row filter and the summed column, and compute() combines them
 * with a period from fromDay() or wholeDays(). A failed query is reported in the result, beside
 * the sums already read.
 */
#include "core/totals/TurnoverTotals.h"

#include "core/base/JournalKinds.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"

#include <QVariantList>

#include <exception>
#include <memory>

namespace reports {

namespace {

const QString kWholesale = QStringLiteral("Toptan");

} // namespace

TurnoverTotals::Period TurnoverTotals::fromDay(const QDate &day)
{
    return {day.startOfDay(), std::nullopt};
}

TurnoverTotals::Period TurnoverTotals::wholeDays(const QDate &first, const QDate &last)
{
    return {QDateTime(first, QTime(0, 0, 0)), QDateTime(last, QTime(23, 59, 59))};
}

QString TurnoverTotals::kind(Total total)
{
    switch (total) {
    case Sales:
        return core::kinds::kSale;
    case Cash:
        return core::kinds::kCash;
    case Card:
        return core::kinds::kCard;
    case Note:
        return core::kinds::kNote;
    case Cheque:
        return core::kinds::kCheque;
    case Returns:
        return core::kinds::kReturn;
    // Count only bounds the loop in compute() and has no kind of its own, so it yields an empty
    // text.
    case Count:
        break;
    }
    return {};
}

QString TurnoverTotals::field(Total total)
{
    return total == Sales || total == Returns ? QStringLiteral("Tutar") : QStringLiteral("Tahsilat");
}

TurnoverTotals::Result TurnoverTotals::compute(const QString &journalFile, const Period &period)
{
    Result result;
    try {
        db::Database journal(journalFile);
        // Each sum is one range of the index on kind and date, which also holds the group and both amounts.
        const QString bounds = period.to ? QStringLiteral(" And Tarih>=? And Tarih<=?")
                                         : QStringLiteral(" And Tarih>=?");
        for (int i = 0; i < Count; ++i) {
            const auto total = Total(i);
            // The values follow the order of the question marks; the end of the period is added
            // under the same condition that gave the query its fourth mark.
            QVariantList values{kind(total), kWholesale, period.from};
            if (period.to)
                values.append(*period.to);
            const std::unique_ptr<db::Recordset> sum = journal.OpenRecordset(
                QStringLiteral("Select Sum(") + field(total) + QStringLiteral(") From Datam Where Durum=? And Gurup<>?")
                    + bounds,
                values);
            // A Sum over no lines is Null and leaves the entry empty, yet `read` still advances.
            // If the third query fails, `read` is 2, which tells an empty total from an unread
            // one.
            const QVariant value = sum->RecordCount() > 0 ? sum->value(0) : QVariant();
            if (!value.isNull())
                result.sums[i] = vb::CDbl(value);
            sum->Close();
            result.read = i + 1;
        }
    } catch (const std::exception &error) {
        result.error = QString::fromStdString(error.what());
        // An exception without text would otherwise pass for success, as an empty error means that
        // every sum was read.
        if (result.error.isEmpty())
            result.error = QStringLiteral("okunamadı");
    }
    return result;
}

} // namespace reports
