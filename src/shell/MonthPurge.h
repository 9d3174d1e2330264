#pragma once

#include <QDate>
#include <QString>

namespace shell {

// The start-up's clearing of old ledger rows: on every 30th day of the year (days 0, 30, ..., 360, counted from
// 1 January) the account movements, the stock movements and the journal lose every row dated 30 days ago or
// earlier, whatever their transfer marks. Balances and stock figures are not touched.
class MonthPurge
{
public:
    // The database files the three ledgers are in (Windows or local form), as their data controls are bound.
    struct Files
    {
        QString accountMovements; // CariHareket
        QString stockMovements;   // StokHareket
        QString journal;          // Datam
    };

    static bool isPurgeDay(const QDate &today);
    // The last day whose rows go.
    static QDate cutOff(const QDate &today);
    // The date criterion, month first whatever the user's date format: Tarih<=#mm/dd/yyyy 23:59:59#.
    static QString criterion(const QDate &today);

    // Deletes the old rows when today is a purge day and says whether it did. A delete that fails (a missing file
    // or table) is skipped and the others still run.
    static bool run(const QDate &today, const Files &files);
};

} // namespace shell
