/*
 * Deletes ledger rows past a fixed age from three database files, on certain days only. run checks
 * the day, builds one date criterion and passes it to deleteOld for each file, so the three tables
 * are cut at the same moment.
 */
#include "shell/MonthPurge.h"

#include "core/base/ResumeNext.h"
#include "core/base/TableNames.h"
#include "platform/db/database/Database.h"

namespace shell {

namespace {

constexpr int kPeriodDays = 30;

void deleteOld(const QString &file, const QString &table, const QString &criterion)
{
    db::Database database(file);
    database.Execute(QStringLiteral("DELETE FROM %1 Where %2").arg(table, criterion));
    database.Close();
}

} // namespace

bool MonthPurge::isPurgeDay(const QDate &today)
{
    // 1 January is day 0 and 31 January day 30, so both pass; 30 January, day 29, does not.
    return QDate(today.year(), 1, 1).daysTo(today) % kPeriodDays == 0;
}

QDate MonthPurge::cutOff(const QDate &today)
{
    return today.addDays(-kPeriodDays);
}

QString MonthPurge::criterion(const QDate &today)
{
    // The time takes in rows stamped during the cut-off day itself: for 31 January 2023 the text
    // is Tarih<=#01/01/2023 23:59:59#.
    return QStringLiteral("Tarih<=#%1 23:59:59#").arg(cutOff(today).toString(QStringLiteral("MM/dd/yyyy")));
}

bool MonthPurge::run(const QDate &today, const Files &files)
{
    if (!isPurgeDay(today))
        return false;
    const QString where = criterion(today);
    core::ResumeNext({
        [&] { deleteOld(files.accountMovements, core::tables::kCariHareket, where); },
        [&] { deleteOld(files.stockMovements, core::tables::kStokHareket, where); },
        [&] { deleteOld(files.journal, core::tables::kDatam, where); },
    });
    // Also true when a delete failed: the result tells only that today was a purge day.
    return true;
}

} // namespace shell
