#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace reports {

// What one press of a receipt button chose and summed, handed to the page layout and to the CSV export; it lives
// for that press only.
struct ReceiptPrintRun
{
    QDate PrintDate;
    // Extra condition on the receipt number ("" admits every line), with its bound values.
    QString LineFilter;
    QVariantList FilterValues;
    double SalesTotal = 0;
    double CashTotal = 0;
    double CardTotal = 0;
    double ChequeTotal = 0;
    double NoteTotal = 0;
    double VatValue = 0;
    // The transfer mark of the first line printed: a receipt already sent is not exported again.
    QString FirstLineMark;
};

} // namespace reports
