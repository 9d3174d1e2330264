#pragma once

#include "platform/db/engine/StatementDeadline.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <limits>
#include <vector>

struct sqlite3_stmt;

namespace db {

class Connection;

// One prepared statement of a connection, for the length of one use. Statements the connection caches are reset
// and handed back on destruction; the others are finalized. Values go in and come out in their stored form
// (Null, qlonglong, double, QString, QByteArray); FieldValue converts them for the program. A bound bool is stored
// -1/0 and a QDateTime, QDate or QTime as the stored date text, whoever binds it.
class Statement
{
public:
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&) = delete;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    void bind(int index, const QVariant &stored); // index from 1
    void bindAll(const QVariantList &stored);     // parameters 1..n in order
    int parameterCount() const;

    // Steps once: true when a row is ready, false when the statement is done. Throws DatabaseError.
    bool next();
    // Steps on, appending the first column of each row to `out` as a whole number, until `out` holds `until`
    // values (true: more rows may follow) or the statement is done (false): a list's keys without a call per row.
    bool appendFirstColumn(std::vector<qint64> &out, std::size_t until = std::numeric_limits<std::size_t>::max());
    // Steps to the end, ignoring rows.
    void run();

    // While one lives, the statement's steps count against the statement-time limit as one step, from its start to
    // its end: for the layer's own reading of many rows at once (a window of a list, a list's keys), with nothing but
    // the layer's own work between two steps (copying the row; a count made on the way), which then counts with the
    // engine's time, so the limit only comes sooner. Each step would otherwise look at the clock twice, which in a
    // walk over a table costs as much as the walk's own checks.
    class Burst
    {
    public:
        explicit Burst(Statement &statement);
        Burst(const Burst &) = delete;
        Burst &operator=(const Burst &) = delete;

    private:
        StatementDeadline::Step m_step;
        StatementDeadline::QuietRows m_quiet;
    };
    // Back to before the first row, bindings kept, for another run.
    void reset();

    int columnCount() const;
    QVariant value(int column) const;
    qint64 int64(int column) const;
    bool isNull(int column) const;
    QString columnName(int column) const;
    QString declaredType(int column) const; // "" for expressions
    QString originColumn(int column) const; // table column a result column reads, "" for expressions
    QString originTable(int column) const;
    QString originSchema(int column) const;

    // Rows stepped over by full scans (of a table or of a whole index) since the last reset of the count: 0 while
    // the statement only searches indexes.
    int fullScanSteps(bool resetCount = false);
    // How many sorts the statement ran so far: 0 when an index or the table gives its order.
    int sortsDone() const;

    const QString &sql() const { return m_sql; }
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    friend class Connection;
    Statement(Connection *connection, sqlite3_stmt *stmt, QString sql, bool cached);
    [[noreturn]] void fail(int rc);

    Connection *m_connection;
    sqlite3_stmt *m_stmt;
    QString m_sql;
    bool m_cached;
    qint64 m_spent = 0; // the engine's time in this run's steps so far (see StatementDeadline)
};

} // namespace db
