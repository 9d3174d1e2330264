#pragma once

#include "transfer/walk/TransferProgress.h"

#include <QString>

#include <stdexcept>

namespace transfer {

// The clearing of a tablet's period, without the window: the day's copy of its databases, then the movements,
// journal, invoices and stock totals deleted and the card figures zeroed, all in one transaction.
class TabletClearing
{
public:
    // A copy that could not be completed: the day folder holds what it held before.
    class CopyError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // tabletFolder: the tablet's data folder (a local path, with or without a trailing separator).
    explicit TabletClearing(const QString &tabletFolder, TransferProgress progress = {});

    // Copies every database file of the tablet folder into dayFolder (a local path). The files go through the
    // engine's backup API into a fresh temporary folder beside dayFolder; only when every one of them was copied
    // do they take their places: the temporary folder becomes the day folder, or, when that exists (a second
    // clearing the same day), its database files are replaced by the new copies. Throws CopyError otherwise (a
    // file lying where the folder should be, a database that cannot be read, no room), with nothing replaced.
    void copyTo(const QString &dayFolder) const;

    // Empties the eight movement tables and zeroes the customer and product card figures in one transaction over
    // Cari.mdb, Stok.mdb, Tablet.mdb and Fatura.mdb: a failure (a missing file or table) throws and leaves every
    // file as it was.
    void clear() const;

    // "Ydk " followed by the date as dd-mm-yyyy: the name of a day's copy folder.
    static QString dayFolderName(const QDate &date);

private:
    QString m_folder;
    TransferProgress m_progress;
};

} // namespace transfer
