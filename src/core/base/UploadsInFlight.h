#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {
class Database;
}

namespace core {

// The uploads in flight from a tablet file: an upload (Tesvira's) that walks a table of the file records itself in
// the file's vr_sending (Aktarim: the upload, Tablo: the table, SonSatir: the highest rowid of the table when it
// began), in a commit of its own before its first batch, and drops the record once every batch of it has both its
// commits. The far file commits each batch first, so between the two commits it holds rows that the tablet has
// not yet marked sent; a kill or a tablet commit that fails there leaves the record, until a later transfer has
// marked those rows.
//
// An upload that stops or ends with rows a far file took still waiting for their tablet mark narrows its record to
// those rows: records named "<upload>␟<first rowid>", each covering a run of rows next to each other in the table
// (IlkSatir to SonSatir). A row that never left is then covered by none.
//
// The sales program takes an unsent row that such a record covers (its rowid up to the record's SonSatir, from its
// IlkSatir when it has one) for a row the other side may hold: it neither cancels nor corrects a line any of whose
// rows is covered, nor clears the ledger of a customer with a covered row, so that no change of the tablet's is left
// behind in a file that took the row before it. A row added after the upload began lies above the record.
class UploadsInFlight
{
public:
    static const QString kTable;

    // Whether a row of `table` in `file` that `where` picks (an SQL condition over the table's columns, with "?"
    // bound to `values` in order) lies under an upload in flight.
    static bool covers(const db::Database &file, const QString &table, const QString &where,
                       const QVariantList &values);

    // Tesvira's side, each in an open write transaction of `file`. Records `upload` of `table` reaching up to
    // `lastRowid` (a record already there keeps the higher of the two), and drops it with its narrowed records.
    static void record(const db::Database &file, const QString &upload, const QString &table, qint64 lastRowid);
    static void drop(const db::Database &file, const QString &upload);
    // The records of `upload` cover `rows` of `table` alone from now on (rowids; none: the records go).
    static void keepOnly(const db::Database &file, const QString &upload, const QString &table, QList<qint64> rows);
    // The highest rowid of `table` in `file` (0 when the table is empty).
    static qint64 lastRowid(const db::Database &file, const QString &table);
};

} // namespace core
