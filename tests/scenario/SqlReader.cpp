/*
 * Runs a text of SQL statements on one short-lived SQLite connection and collects the rows of all
 * of them in one list. The connection and the prepared statements are held by owning pointers, so
 * a refusal thrown halfway still finalizes and closes them. SQLite's status codes are turned into
 * ScenarioError at opening, at preparing and after stepping.
 */
#include "SqlReader.h"

#include "ScenarioError.h"

#include "platform/db/jet/JetFunctions.h"

#include <QByteArray>

#include <sqlite3.h>

#include <memory>

namespace {

struct Closer
{
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
struct Finalizer
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};

[[noreturn]] void refuse(sqlite3 *db, const QString &what)
{
    // The message is copied into the exception before unwinding closes the connection that owns
    // it.
    throw ScenarioError(QStringLiteral("%1: SQLite says: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

QList<QStringList> SqlReader::run(const QString &file, const QString &statements)
{
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite can hand back a connection even when opening fails; it carries the error text and
    // must still be closed, so it is owned before the result is tested.
    const std::unique_ptr<sqlite3, Closer> db(raw);
    if (opened != SQLITE_OK)
        refuse(db.get(), QStringLiteral("cannot open %1").arg(file));
    // Another connection's lock is waited for up to five seconds before SQLite reports it as busy.
    sqlite3_busy_timeout(db.get(), 5000);
    db::registerJetFunctions(db.get());

    QList<QStringList> rows;
    const QByteArray text = statements.toUtf8();
    const char *next = text.constData();
    while (next && *next) {
        sqlite3_stmt *prepared = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db.get(), next, -1, &prepared, &tail) != SQLITE_OK)
            refuse(db.get(), QStringLiteral("the statement was refused"));
        const std::unique_ptr<sqlite3_stmt, Finalizer> statement(prepared);
        // For "SELECT 1; SELECT 2" the tail after the first pass is " SELECT 2"; it must move on
        // before the continue below, or the loop would not end.
        next = tail;
        if (!statement)
            continue; // white space or a comment after the last ";"
        const int columns = sqlite3_column_count(statement.get());
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement.get(), c) == SQLITE_NULL)
                    row << QStringLiteral("NULL");
                else
                    row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), c)));
            }
            rows << row;
        }
        if (step != SQLITE_DONE)
            refuse(db.get(), QStringLiteral("the statement failed"));
    }
    return rows;
}
