#pragma once

#include "platform/db/jet/JetTranslator.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace db {

class Connection;
class Recordset;

// One database file of a data folder, opened by path (Windows or Linux form, names matched without regard to
// case) on the folder's shared connection. Opening a file that does not exist is an error: a database is never
// created by accident. Copies share the same attachment.
class Database
{
public:
    explicit Database(const QString &path);
    // The file attached to a given connection instead of its own folder's: the transfer program puts the central
    // and the tablet files on one connection, so that one transaction spans both folders.
    Database(const QString &path, std::shared_ptr<Connection> connection);

    // Runs an action query (Insert, Update, Delete, Select ... Into, Create ...) written in Jet SQL, with "?"
    // placeholders bound to params in order; returns the number of rows it changed. Parameters are stored as
    // their type says (bool -1/0, QDate/QDateTime as date text). A parameter the statement stores into a column
    // (Insert ... Values, Update ... Set) or compares with one (col = ?, col + ?) is converted by the column's
    // type as field assignment converts it: a text into a number, currency, date or Boolean column is read as a
    // Turkish number, a day-first date or a truth value, and one that does not convert throws
    // vb::ConversionError, never stored. Amounts stored into currency columns are rounded to four decimals.
    qint64 Execute(const QString &jetSql, const QVariantList &params = {});
    // A recordset over a table name or a Jet select; a select's "?" placeholders are bound to parameters in order
    // (again at every Requery).
    std::unique_ptr<Recordset> OpenRecordset(const QString &jetSelectOrTable, const QVariantList &parameters = {});
    // Lets go of the connection (which closes when no one else holds it); later use is an error.
    void Close();
    bool isOpen() const { return m_connection != nullptr; }

    const QString &path() const { return m_path; } // the local path of the file
    QString alias() const;                         // the schema name the file is attached under
    std::shared_ptr<Connection> connection() const;
    // The translator for this file's SQL; "IN 'path'" clauses attach the named file to the same connection.
    JetTranslator translator() const;

private:
    void ensureAttached() const;

    QString m_path;
    std::shared_ptr<Connection> m_connection;
    mutable QString m_alias;
};

// The forms-runtime spelling of opening a database.
Database OpenDatabase(const QString &path);

} // namespace db
