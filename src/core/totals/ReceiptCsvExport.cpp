/*
 * Turns the printed journal lines into a CSV file and marks those lines as sent. write() settles
 * the file name before it opens the journal, then walks the selected lines once, adding each to
 * the text and marking it in the open transaction. The file is put in place before the marks are
 * committed, because a file can still be removed when the commit fails.
 */
#include "core/totals/ReceiptCsvExport.h"

#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/AtomicFile.h"
#include "platform/vb/Codepage1254.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/SequentialFile.h"

#include <QDir>
#include <QFile>

namespace reports {

namespace {

// The journal's columns the file carries, by position in Datam's column order.
constexpr int kProductCode = 1;
constexpr int kPrice = 4;
constexpr int kQuantity = 5;
constexpr int kAmount = 6;

const QString kLineEnd = QStringLiteral("\r\n");

// Null is caught before CStr, which in VB raises an error on it.
QString regionalText(const QVariant &value)
{
    return value.isNull() || !value.isValid() ? QString() : vb::CStr(value);
}

// Only the characters 0 to 9 pass, so no separator or dot can enter the file name. Empty text
// passes as well: terminal "03" then gives "03.csv".
bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

QString ReceiptCsvExport::fileName(const QString &terminalNo, const QString &receiptNo)
{
    if (!allDigits(receiptNo))
        throw ReceiptCsvError("a receipt number that is not digits cannot name the file: " + receiptNo.toStdString());
    return terminalNo + receiptNo + QStringLiteral(".csv");
}

QString ReceiptCsvExport::lineText(const QVariant &productCode, const QVariant &price, const QVariant &quantity,
                                   const QVariant &amount)
{
    // Quantity goes out before price, the reverse of the parameter order.
    return vb::WriteFields({productCode, regionalText(quantity), regionalText(price), regionalText(amount)});
}

QString ReceiptCsvExport::write(const ReceiptCsvRequest &request)
{
    const QString name = fileName(request.terminalNo, request.receiptNo);
    const QString path = QDir(request.folder).filePath(name);
    bool placed = false;
    try {
        db::Database journal(request.journalFile);
        db::Transaction transaction(journal);
        QString text = vb::WriteFields({request.customerCode, request.now}) + kLineEnd;
        // The columns are read by position, so linesSql has to select them in Datam's own order,
        // and its rows must be editable for the mark.
        auto lines = journal.OpenRecordset(request.linesSql, request.linesParameters);
        for (; !lines->Eof(); lines->MoveNext()) {
            text += lineText(lines->value(kProductCode), lines->value(kPrice), lines->value(kQuantity),
                             lines->value(kAmount))
                    + kLineEnd;
            lines->Edit();
            lines->setValue(QStringLiteral("Sube"), QStringLiteral("x"));
            lines->Update();
        }
        io::AtomicFile file(path);
        file.write(vb::cp1254::encode(text));
        file.commit();
        // The handler removes the file only once this is set, so an earlier failure does not
        // delete a file that already had this name.
        placed = true;
        transaction.commit();
        return name;
    } catch (const std::exception &error) {
        // The marks are rolled back with the transaction; a file already in place must go with them, or the
        // same lines would reach the central side twice.
        if (placed)
            QFile::remove(path);
        throw ReceiptCsvError(error.what());
    }
}

} // namespace reports
