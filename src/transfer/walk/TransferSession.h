#pragma once

#include "platform/db/database/Database.h"
#include "transfer/walk/BusyWait.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>

#include <initializer_list>
#include <memory>

namespace db {
class Connection;
class Recordset;
}

namespace transfer {

// One engine connection for a transfer routine's files of one side: the tablet's files together, each central file
// on a session of its own (see WrittenFiles), so that no commit ties a central file to a file of another folder.
// Open every file before the first write: the engine attaches nothing inside a transaction. The connection's commit
// file lies in the tablet's data folder.
// A file another tablet holds locked is waited for as BusyWait says, the window told through `progress`.
class TransferSession
{
public:
    // folder: a local folder that exists (the tablet's data folder).
    explicit TransferSession(const QString &folder, const TransferProgress &progress = {});
    ~TransferSession();
    TransferSession(const TransferSession &) = delete;
    TransferSession &operator=(const TransferSession &) = delete;

    // Attaches the file (a local path) and returns it; a missing file, one that is not a database, and one a routine
    // of this run found damaged (see foundDamaged) throw.
    db::Database open(const QString &localPath) const;
    const std::shared_ptr<db::Connection> &connection() const { return m_connection; }

private:
    std::shared_ptr<db::Connection> m_connection;
    std::unique_ptr<BusyWait> m_busyWait;
};

// The first row whose field equals a value, looked up with the value bound (never spliced into the query), letter
// case ignored as the engine compares text. A loop keeps one: its select is opened on the first find and each later
// find binds the new value to it, instead of a recordset made and dropped per row. find() tells whether there was
// one; row() then stands on it, and otherwise on none (Edit refuses).
class Finder
{
public:
    Finder(db::Database &database, const QString &table, const QString &field);
    // Any select with one placeholder, for the value each find binds.
    Finder(db::Database &database, QString jetSelect);
    ~Finder();
    bool find(const QVariant &value);
    bool found() const;
    // The row of the last find; with a select that matches several rows, the first of them.
    db::Recordset &row() { return *m_rows; }

private:
    db::Database &m_database;
    QString m_select;
    std::unique_ptr<db::Recordset> m_rows;
};

// The rows a loop walks: a select opened once, so that rows added or changed while the loop runs (by the loop
// itself, or another tablet) neither lengthen nor shorten it.
std::unique_ptr<db::Recordset> selectRows(db::Database &database, const QString &jetSelect);

// A Recordset positioned nowhere, ready for AddNew on the table: appending does not list the table's rows first.
std::unique_ptr<db::Recordset> appender(db::Database &database, const QString &table);

// A row that failed half-way may leave an AddNew or Edit open on the recordsets it wrote through: drop them.
void cancelEdits(std::initializer_list<db::Recordset *> recordsets);

// An appender lists every row added through it, as any recordset lists the rows it added, and keeps what a rollback
// of each would need: over a walk of a million rows some tens of megabytes that nothing reads. Between two rows of a
// walk, an appender that lists more than a few thousand is requeried, its select listing none again.
void forgetAppended(std::initializer_list<db::Recordset *> appenders);

} // namespace transfer
