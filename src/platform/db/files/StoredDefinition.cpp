#include "platform/db/files/StoredDefinition.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/files/EngineHooks.h"

#include <QByteArray>

#include <sqlite3.h>

namespace db {

namespace {

// What the engine reports, while it prepares the text, that the text would do.
struct Watch
{
    ExpectedDefinition::Kind kind;
    QByteArray schema;
    QByteArray name;
    QByteArray table; // the table the definition's expressions may read: the table itself, or the index's table
    int creates = 0;
    QString stray; // the first thing the text would do beyond the definition
};

bool same(const char *reported, const QByteArray &expected)
{
    // Names are matched as the engine matches them: letter case of ASCII letters ignored.
    return reported && sqlite3_stricmp(reported, expected.constData()) == 0;
}

int authorize(void *watched, int action, const char *first, const char *second, const char *database,
              const char * /*trigger*/)
{
    auto &watch = *static_cast<Watch *>(watched);
    const bool table = watch.kind == ExpectedDefinition::Kind::Table;
    bool fits = false;
    if (same(database, watch.schema)) {
        switch (action) {
        case SQLITE_INSERT: // the definition's own row of the schema table, written and then filled in
        case SQLITE_UPDATE:
            fits = same(first, "sqlite_master");
            break;
        case SQLITE_READ: // a check or an index expression reads a column of the table, the engine its new row
            fits = same(first, watch.table) || same(first, "sqlite_master");
            break;
        case SQLITE_CREATE_TABLE:
            if (table && same(first, watch.name)) {
                ++watch.creates;
                fits = true;
            } else {
                fits = table && same(first, "sqlite_sequence"); // the counter of an autoincrement key
            }
            break;
        case SQLITE_CREATE_INDEX:
            if (!table && same(first, watch.name) && same(second, watch.table)) {
                ++watch.creates;
                fits = true;
            } else {
                // The index of a table's UNIQUE or PRIMARY KEY constraint.
                fits = table && same(second, watch.table)
                       && QByteArray(first ? first : "").startsWith("sqlite_autoindex_");
            }
            break;
        case SQLITE_REINDEX: // a new index is filled from its table
            fits = !table && same(first, watch.name);
            break;
        default:
            break;
        }
    } else if (action == SQLITE_FUNCTION) {
        fits = true; // a check or an expression calls one: which the file may call is the engine's rule
    }
    if (fits)
        return SQLITE_OK;
    if (watch.stray.isEmpty())
        watch.stray = QStringLiteral("action %1 (%2, %3, %4)")
                          .arg(action)
                          .arg(QString::fromUtf8(first ? first : ""), QString::fromUtf8(second ? second : ""),
                               QString::fromUtf8(database ? database : ""));
    return SQLITE_DENY;
}

} // namespace

void checkStoredDefinition(sqlite3 *db, const QString &sql, const ExpectedDefinition &expected)
{
    const bool isTable = expected.kind == ExpectedDefinition::Kind::Table;
    Watch watch{expected.kind,
                expected.schema.toUtf8(),
                expected.name.toUtf8(),
                (isTable ? expected.name : expected.table).toUtf8(),
                0,
                {}};
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    int rc = SQLITE_OK;
    {
        const EngineHooks::Registration watching = EngineHooks::of(db).authorizer(&authorize, &watch);
        rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, &tail);
    }
    const QString engine = QString::fromUtf8(sqlite3_errmsg(db));
    const bool none = statement == nullptr;
    sqlite3_finalize(statement);

    QString why;
    if (rc != SQLITE_OK)
        why = watch.stray.isEmpty() ? engine : QStringLiteral("it would do more (%1)").arg(watch.stray);
    else if (none)
        why = QStringLiteral("it holds no statement");
    else if (!QByteArray(tail ? tail : "").trimmed().isEmpty())
        why = QStringLiteral("more follows the statement");
    else if (watch.creates != 1)
        why = QStringLiteral("it does not create %1 %2")
                  .arg(isTable ? QStringLiteral("table") : QStringLiteral("index"), expected.name);
    if (!why.isEmpty())
        throw DatabaseError(DatabaseError::Code::Refused,
                            QStringLiteral("The file's stored definition of %1 is refused: %2").arg(expected.name, why),
                            sql);
}

} // namespace db
