/*
 * Reads query results out of a SQLite file through a read-only connection and turns them into
 * lists of QVariants. The single-query form and the text helper both end up in the list form,
 * which opens the file once, registers the Jet functions before preparing a query, and closes the
 * connection at the end. Problems are recorded as non-fatal test failures, so the caller carries
 * on with empty results.
 */
#include "SqliteRows.h"

#include "platform/db/jet/JetFunctions.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QList<QVariantList> rowsOn(sqlite3 *db, const QString &query)
{
    QList<QVariantList> rows;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, query.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << query.toStdString();
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_INTEGER:
                row << QVariant(qlonglong(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(statement, c));
                break;
            default:
                // Text lands here, and so does a blob, whose bytes are read as UTF-8.
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c))));
            }
        }
        rows << row;
    }
    sqlite3_finalize(statement);
    return rows;
}

} // namespace

QList<QList<QVariantList>> sqliteRows(const QString &file, const QStringList &queries)
{
    QList<QList<QVariantList>> results;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file.toStdString();
        // A failed open can still hand back a handle, which has to be closed too; closing null
        // does nothing.
        sqlite3_close(db);
        // One empty list per query keeps the result's shape, so front() in the single-query form
        // is valid after a failure.
        return QList<QList<QVariantList>>(queries.size());
    }
    db::registerJetFunctions(db);
    for (const QString &query : queries)
        results << rowsOn(db, query);
    sqlite3_close(db);
    return results;
}

QList<QVariantList> sqliteRows(const QString &file, const QString &query)
{
    return sqliteRows(file, QStringList{query}).front();
}

QString firstRowText(const QString &file, const QString &query)
{
    const QList<QVariantList> rows = sqliteRows(file, query);
    if (rows.isEmpty())
        return {};
    QStringList values;
    for (const QVariant &value : rows.first())
        values << (value.isValid() ? value.toString() : QStringLiteral("<null>"));
    return values.join(QLatin1Char('|'));
}
