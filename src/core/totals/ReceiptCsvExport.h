#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <stdexcept>

namespace reports {

// The export was refused or failed; nothing was written and no journal line was marked.
class ReceiptCsvError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What one export needs, taken from the window by its caller.
struct ReceiptCsvRequest
{
    QString terminalNo;    // two digits, "03"
    QString receiptNo;     // digits, or empty for a print without a receipt number
    QVariant customerCode; // the header's first value, written by its own type
    QDateTime now;         // the header's second value
    QString journalFile;   // the journal's database file (Tablet.mdb)
    QString linesSql;      // the select of the printed journal lines (Select * From Datam ..., oldest first)
    QVariantList linesParameters;
    QString folder; // where the file goes (the home folder)
};

// The receipt CSV file of a printed receipt, for the central side to read: the header line (customer code, now),
// then per printed journal line its product code by its own type and its quantity, price and amount as regional
// text ("ELMA01","2,5","10","25"; an empty value for Null). The lines are in the runtime's write-statement
// notation, end in CR LF and are encoded in Windows-1254.
//
// All or nothing: the journal lines are marked sent (Sube "x") in one transaction, the file is written whole
// under a temporary name and renamed into place before that transaction commits; any failure leaves no file,
// no mark and no half-written file.
class ReceiptCsvExport
{
public:
    // "03" + receipt number + ".csv". Throws ReceiptCsvError when the receipt number is not digits: it also names
    // the remote file.
    static QString fileName(const QString &terminalNo, const QString &receiptNo);
    // One journal line's values, from a Datam row's product code, price, quantity and amount.
    static QString lineText(const QVariant &productCode, const QVariant &price, const QVariant &quantity,
                            const QVariant &amount);
    // Writes the file and marks the lines; returns the file name (without folder). Throws ReceiptCsvError.
    static QString write(const ReceiptCsvRequest &request);
};

} // namespace reports
