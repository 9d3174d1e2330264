// Runs one prepared statement: binds values by their type, steps through the rows, reads columns
// back as variants and turns the engine's error codes into exceptions. Values are bound before the
// first step. At the start of a run the stepping methods check that the enclosing transaction
// still stands, and they keep the time spent in m_spent. A failed step goes through fail(), which
// resets the statement before it throws.
#define SQLITE_ENABLE_COLUMN_METADATA 1
#include "platform/db/engine/Statement.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/FieldValue.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/StatementDeadline.h"
#include "platform/db/jet/EngineText.h"

#include <sqlite3.h>

namespace db {

namespace {

QString text16(const void *chars)
{
    return chars ? QString::fromUtf16(static_cast<const char16_t *>(chars)) : QString();
}

// In the files' own encoding, so that the engine stores it without converting it again, and in memory the engine
// takes over rather than copies.
int bindText(sqlite3_stmt *statement, int index, QStringView value)
{
    EngineText text(value);
    if (!text.valid())
        return SQLITE_NOMEM;
    // Read in a statement of its own: the arguments of a call are evaluated in no fixed order, so
    // size() could otherwise run after release().
    const sqlite3_uint64 size = text.size();
    // The engine calls sqlite3_free on the text even when the bind fails, so nothing is freed
    // here.
    return sqlite3_bind_text64(statement, index, text.release(), size, sqlite3_free, SQLITE_UTF8);
}

} // namespace

Statement::Statement(Connection *connection, sqlite3_stmt *stmt, QString sql, bool cached)
    : m_connection(connection), m_stmt(stmt), m_sql(std::move(sql)), m_cached(cached)
{
}

Statement::Statement(Statement &&other) noexcept
    : m_connection(other.m_connection), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)), m_cached(other.m_cached),
      m_spent(other.m_spent)
{
    // A null m_stmt makes the other object's destructor do nothing; otherwise both would give up
    // the same statement.
    other.m_stmt = nullptr;
}

Statement::~Statement()
{
    if (!m_stmt)
        return;
    // When release() answers false, even a cached statement is finalized. A reset alone keeps the
    // bindings, so they are cleared for the next user.
    if (m_cached && m_connection->release(m_stmt)) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    } else {
        sqlite3_finalize(m_stmt);
    }
}

void Statement::bind(int index, const QVariant &stored)
{
    int rc = SQLITE_OK;
    // A null QString is not caught here: its type is still QString, and it goes on to bindText.
    if (!stored.isValid() || stored.typeId() == QMetaType::Nullptr) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (stored.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, stored.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(m_stmt, index, stored.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
        // An unsigned 64-bit value may not fit the engine's signed integers, so it goes in as a
        // double. Above 2^53 that rounds: 9007199254740993 becomes 9007199254740992.
        case QMetaType::ULongLong:
            rc = sqlite3_bind_double(m_stmt, index, stored.toDouble());
            break;
        case QMetaType::QString:
            rc = bindText(m_stmt, index, *static_cast<const QString *>(stored.constData()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = stored.toByteArray();
            // The engine must copy the bytes, since the local array is gone before the statement
            // runs.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Every path that binds a value ends here, so a date is put in the form the columns store and the
            // "#...#" literals become: Qt's own text ("...T...") would sort after every stored time of that day.
            rc = bindText(m_stmt, index, parameterStorage(stored).toString());
            break;
        }
        }
    }
    // A statement that was stepped and not reset since refuses new values with SQLITE_MISUSE.
    if (rc != SQLITE_OK)
        throw DatabaseError(
            DatabaseError::Code::Sql,
            QStringLiteral("Cannot bind parameter %1: %2").arg(index).arg(QString::fromUtf8(sqlite3_errstr(rc))),
            m_sql);
}

void Statement::bindAll(const QVariantList &stored)
{
    const int count = parameterCount();
    // A parameter left out would silently read as NULL, or keep its value from an earlier run. The
    // count is the highest parameter index: a text with only ?3 takes three values.
    if (stored.size() != count)
        throw DatabaseError(DatabaseError::Code::Sql,
                            QStringLiteral("The statement takes %1 parameters, %2 given").arg(count).arg(stored.size()),
                            m_sql);
    for (int i = 0; i < count; ++i)
        bind(i + 1, stored.at(i));
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

bool Statement::next()
{
    // A statement begun after the engine ended the transaction it was meant for would commit on its own.
    const bool first = !sqlite3_stmt_busy(m_stmt);
    // Not busy means not yet started, finished or reset, so a call after the last row begins a new
    // run.
    if (first)
        m_connection->requireTransactionKept();
    int rc = SQLITE_OK;
    {
        const StatementDeadline::Step step(m_connection->m_deadline.get(), m_spent, first);
        rc = sqlite3_step(m_stmt);
    }
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

bool Statement::appendFirstColumn(std::vector<qint64> &out, std::size_t until)
{
    const bool first = !sqlite3_stmt_busy(m_stmt);
    if (first)
        m_connection->requireTransactionKept();
    int rc = SQLITE_OK;
    {
        const StatementDeadline::Step step(m_connection->m_deadline.get(), m_spent, first);
        // The size is tested before the step, so no row is fetched and then dropped. With one
        // value in `out` and `until` 3, two rows are taken and the next call goes on from the
        // third.
        while (out.size() < until && (rc = sqlite3_step(m_stmt)) == SQLITE_ROW)
            out.push_back(sqlite3_column_int64(m_stmt, 0));
    }
    // SQLITE_OK is left when `out` was full from the start and no step was made. If the last row
    // just filled `out`, the answer is still true.
    if (rc == SQLITE_ROW || rc == SQLITE_OK)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

void Statement::fail(int rc)
{
    // Copied before the lookups engineError() may make: a later call on the connection can replace
    // this text.
    QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
    sqlite3_reset(m_stmt);
    if ((rc & 0xff) == SQLITE_INTERRUPT)
        throw m_connection->interruption(m_sql);
    const DatabaseError error = m_connection->engineError(rc, message, m_sql);
    // The connection's own reason and folder replace the engine's message and file.
    if (error.code() == DatabaseError::Code::ReadOnly && !m_connection->readOnlyReason().isEmpty())
        throw DatabaseError(
            error.code(), QStringLiteral("The data folder is open read-only (%1)").arg(m_connection->readOnlyReason()),
            m_sql, m_connection->folder());
    throw error;
}

Statement::Burst::Burst(Statement &statement)
    : m_step(statement.m_connection->m_deadline.get(), statement.m_spent, !sqlite3_stmt_busy(statement.m_stmt)),
      m_quiet(statement.m_connection->m_deadline.get())
{
}

void Statement::run()
{
    while (next()) {
    }
}

void Statement::reset()
{
    // m_spent is left as it is: the next step finds the statement not busy and starts the time
    // anew.
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QVariant Statement::value(int column) const
{
    // The column's value is looked up once and read from there: each column call looks the column up again.
    sqlite3_value *const stored = sqlite3_column_value(m_stmt, column);
    switch (sqlite3_value_type(stored)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_value_int64(stored));
    case SQLITE_FLOAT:
        return sqlite3_value_double(stored);
    case SQLITE_TEXT: {
        // The files hold their texts in UTF-8: one conversion here, rather than the engine's to UTF-16 (into a
        // buffer of its own) and a copy of that.
        const char *chars = reinterpret_cast<const char *>(sqlite3_value_text(stored));
        // The length is asked for after the text, so it fits the UTF-8 form; passing it keeps
        // characters behind an embedded zero.
        return QString::fromUtf8(chars, sqlite3_value_bytes(stored));
    }
    case SQLITE_BLOB: {
        const void *data = sqlite3_value_blob(stored);
        // Copied, as the engine's memory lasts only until the next step. An empty blob becomes an
        // empty QByteArray, still distinct from the invalid variant returned for NULL.
        return QByteArray(static_cast<const char *>(data), sqlite3_value_bytes(stored));
    }
    default:
        return {};
    }
}

qint64 Statement::int64(int column) const
{
    // NULL reads as 0 here; isNull() tells the two apart.
    return sqlite3_column_int64(m_stmt, column);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString Statement::columnName(int column) const
{
    return text16(sqlite3_column_name16(m_stmt, column));
}

QString Statement::declaredType(int column) const
{
    return text16(sqlite3_column_decltype16(m_stmt, column));
}

QString Statement::originColumn(int column) const
{
    // For "SELECT a AS b" this gives a, while columnName() gives b.
    return text16(sqlite3_column_origin_name16(m_stmt, column));
}

QString Statement::originTable(int column) const
{
    return text16(sqlite3_column_table_name16(m_stmt, column));
}

QString Statement::originSchema(int column) const
{
    return text16(sqlite3_column_database_name16(m_stmt, column));
}

int Statement::fullScanSteps(bool resetCount)
{
    // The counter is zeroed after it is read, so the number returned is still the old count.
    return sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, resetCount ? 1 : 0);
}

int Statement::sortsDone() const
{
    // The count runs on across reset(), and for a cached statement across its earlier uses.
    return sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_SORT, 0);
}

} // namespace db
