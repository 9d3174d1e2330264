#pragma once

#include "platform/db/base/SqlError.h"

#include <QString>

namespace db {

// A failure of the database layer itself (as opposed to a text the translator does not understand): a missing file,
// a statement the engine refused, a move with no current record, an edit of a read-only recordset. what() names the
// file, when there is one, and quotes the SQL.
class DatabaseError : public SqlError
{
public:
    enum class Code {
        Sql,             // the engine refused a statement (syntax, missing table or field, constraint)
        Busy,            // another connection held the file beyond the busy timeout
        FileNotFound,    // opening a database file that does not exist
        NotADatabase,    // the file exists but is not a database, or one the engine found damaged
        TooManyFiles,    // more files than one connection can attach
        Closed,          // the connection, database or recordset was closed
        NoCurrentRecord, // BOF/EOF, an empty recordset, or a move past either end
        RecordDeleted,   // the current row was deleted
        NotUpdatable,    // edit of a recordset that is a read-only snapshot
        NoEdit,          // field assignment or Update without Edit or AddNew
        UnknownField,    // a field name or position the recordset does not have
        InvalidArgument, // a bookmark or position that does not belong to the recordset
        Transaction,     // misuse of a transaction (commit twice, detach inside one)
        WriteConflict,   // another program changed the edited row between Edit and Update
        ReadOnly,        // a write to a file that can only be read (the file, or a folder opened read-only)
        RolledBack,      // the engine ended the open transaction itself after a failed statement (a full disk, an
                         // I/O error, no memory): none of its work is in the files, and nothing more runs in it
        Refused,         // the file holds what the programs never run (a stored definition that is more than itself)
        Interrupted,     // a statement ran past the time any statement may take (see StatementDeadline)
        TooBig,          // a value or row of a file, or a statement, larger than the engine takes (see EngineLimits)
        OutOfMemory,     // a statement needed more of the engine's memory than the process grants it
    };

    DatabaseError(Code code, const QString &message, const QString &sql = {}, const QString &file = {})
        : SqlError(file.isEmpty() ? message : message + QStringLiteral(" [") + file + QStringLiteral("]"), sql),
          m_code(code), m_file(file)
    {
    }

    Code code() const { return m_code; }
    QString file() const { return m_file; }

    // The same error, naming the file it happened in.
    DatabaseError inFile(const QString &file) const
    {
        return m_file.isEmpty() ? DatabaseError(m_code, message(), sql(), file) : *this;
    }

private:
    Code m_code;
    QString m_file;
};

} // namespace db
