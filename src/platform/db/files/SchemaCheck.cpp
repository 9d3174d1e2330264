#include "platform/db/files/SchemaCheck.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/files/CutLog.h"
#include "platform/db/files/EngineTables.h"
#include "platform/db/files/FileCode.h"
#include "platform/db/files/FileTemplate.h"
#include "platform/db/files/SchemaText.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <vector>

namespace db {

namespace {

using schematext::Expression;
using schematext::Token;
using schematext::Tokens;

// The checks of the templates' columns, "?" standing for the column's own name, and the older form of the type
// check that files made before it was rewritten still carry.
const std::vector<Tokens> &checkForms()
{
    static const std::vector<Tokens> forms = [] {
        std::vector<Tokens> made;
        for (const char *form : {"typeof(?) <> 'text' AND typeof(?) <> 'blob'",
                                 "? GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'",
                                 "typeof(?) IN ('integer', 'real', 'null')"})
            made.push_back(*schematext::tokenize(QString::fromLatin1(form)));
        return made;
    }();
    return forms;
}

bool sameToken(const Token &form, const Token &token, const QString &column)
{
    if (form.kind == Token::Kind::Variable)
        return token.isName() && schematext::sameName(token.text, column);
    if (form.kind != token.kind)
        return false;
    return form.kind == Token::Kind::Word ? form.text.compare(token.text, Qt::CaseInsensitive) == 0
                                          : form.text == token.text;
}

bool isTemplateCheck(const Tokens &tokens, const QString &column)
{
    for (const Tokens &form : checkForms()) {
        if (form.size() != tokens.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; same && i < form.size(); ++i)
            same = sameToken(form[i], tokens[i], column);
        if (same)
            return true;
    }
    return false;
}

// One value: a text, a number (signed or not), a blob, Null, True, False, the current time, or a bare word (the
// engine takes it as a text).
bool isOneValue(const Tokens &tokens)
{
    if (tokens.size() == 2)
        return (tokens[0].isSymbol("-") || tokens[0].isSymbol("+")) && tokens[1].kind == Token::Kind::Number;
    return tokens.size() == 1 && tokens[0].kind != Token::Kind::Symbol && tokens[0].kind != Token::Kind::Variable;
}

// An indexed term that is a column: its name, then maybe a collation, then maybe an order.
bool isPlainColumn(const Tokens &tokens)
{
    std::size_t i = 0;
    if (tokens.empty() || !tokens[i++].isName())
        return false;
    if (i + 1 < tokens.size() && tokens[i].isWord("COLLATE") && tokens[i + 1].isName())
        i += 2;
    if (i < tokens.size() && (tokens[i].isWord("ASC") || tokens[i].isWord("DESC")))
        ++i;
    return i == tokens.size();
}

// What a column holds beyond the programs' own, or "".
QString strayIn(const schematext::Table &table, const schematext::Column &column)
{
    for (const Expression &expression : column.expressions) {
        switch (expression.kind) {
        case Expression::Kind::Check:
            if (!isTemplateCheck(expression.tokens, column.name))
                return QStringLiteral("a check on %1.%2").arg(table.name, column.name);
            break;
        case Expression::Kind::Default:
            if (!isOneValue(expression.tokens))
                return QStringLiteral("a computed default of %1.%2").arg(table.name, column.name);
            break;
        case Expression::Kind::Generated:
            return QStringLiteral("the generated column %1.%2").arg(table.name, column.name);
        }
    }
    return {};
}

struct Stored
{
    QString type;
    QString name;
    QString table;
    QString sql;
    bool hasSql = false;
};

std::vector<Stored> readStored(sqlite3 *db, const QString &schema, const QString &file)
{
    const QByteArray sql =
        QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_master").arg(quoteIdentifier(schema)).toUtf8();
    sqlite3_stmt *statement = nullptr;
    std::vector<Stored> objects;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr);
    const auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
    };
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            objects.push_back({text(0), text(1), text(2), text(3), sqlite3_column_type(statement, 3) != SQLITE_NULL});
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        const int primary = rc & 0xff;
        const auto code = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? DatabaseError::Code::Busy
                                                                             : DatabaseError::Code::NotADatabase;
        throw DatabaseError(code, QStringLiteral("The file's schema cannot be read: ") + message, {}, file);
    }
    return objects;
}

[[noreturn]] void refuse(const QString &what, const QString &file)
{
    throw DatabaseError(DatabaseError::Code::Refused,
                        QStringLiteral("The file holds what the programs do not run: %1").arg(what), {}, file);
}

const schematext::Table *findTable(const std::vector<schematext::Table> &tables, const QString &name)
{
    for (const schematext::Table &table : tables)
        if (schematext::sameName(table.name, name))
            return &table;
    return nullptr;
}

} // namespace

SchemaCheck::Result SchemaCheck::check(sqlite3 *db, const QString &schema, const QString &file)
{
    const std::shared_ptr<const FileTemplate> shape = templateFor(file);
    return checkAgainst(db, schema, file, shape.get());
}

SchemaCheck::Result SchemaCheck::check(sqlite3 *db, const QString &schema, const QString &file,
                                       const QString &templateFile)
{
    const std::shared_ptr<const FileTemplate> shape = readTemplate(templateFile);
    return checkAgainst(db, schema, file, shape.get());
}

SchemaCheck::Result SchemaCheck::checkAgainst(sqlite3 *db, const QString &schema, const QString &file,
                                              const FileTemplate *shape)
{
    std::vector<schematext::Table> tables;
    for (const Stored &object : readStored(db, schema, file)) {
        if (enginetables::isEngineName(object.name)) {
            if (const QString stray = enginetables::misused(object.type, object.name, object.hasSql, object.sql);
                !stray.isEmpty())
                refuse(stray, file);
            continue; // of the engine's own form
        }
        if (object.type == QLatin1String("table")) {
            const std::optional<schematext::Table> table = schematext::readTable(object.sql);
            if (!table)
                refuse(QStringLiteral("a definition of the table %1 that cannot be read").arg(object.name), file);
            if (!table->tableChecks.empty())
                refuse(QStringLiteral("a check on the table %1").arg(object.name), file);
            for (const schematext::Column &column : table->columns)
                if (const QString stray = strayIn(*table, column); !stray.isEmpty())
                    refuse(stray, file);
            tables.push_back(*table);
        } else if (object.type == QLatin1String("index")) {
            if (!object.hasSql)
                continue; // the index of a key or unique column, which the engine makes itself
            const std::optional<schematext::Index> index = schematext::readIndex(object.sql);
            if (!index)
                refuse(QStringLiteral("a definition of the index %1 that cannot be read").arg(object.name), file);
            if (!index->where.empty())
                refuse(QStringLiteral("the partial index %1").arg(object.name), file);
            for (const schematext::IndexItem &item : index->items)
                if (!isPlainColumn(item.tokens))
                    refuse(QStringLiteral("the expression index %1").arg(object.name), file);
        } else if (object.type == QLatin1String("trigger")) {
            const QByteArray name = object.name.toUtf8();
            if (cutlog::isTriggerName(name.constData())) {
                if (!cutlog::logged(object.table) || object.name != cutlog::triggerName(object.table)
                    || object.sql != cutlog::storedTrigger(object.table))
                    refuse(QStringLiteral("the trigger %1, which is not the cut log's").arg(object.name), file);
            } else if (!programsMayRun(name)) {
                refuse(QStringLiteral("the trigger %1").arg(object.name), file);
            }
        }
    }

    Result result;
    // A module keeps its tables under the virtual table's name and a suffix of its own ("<name>_data").
    QSet<QString> virtualNames;
    for (const schematext::Table &table : tables)
        if (table.isVirtual)
            virtualNames.insert(table.name.toCaseFolded());
    const auto isModules = [&virtualNames](const QString &name) {
        const QString folded = name.toCaseFolded();
        for (qsizetype at = folded.indexOf(QLatin1Char('_')); at > 0; at = folded.indexOf(QLatin1Char('_'), at + 1))
            if (virtualNames.contains(folded.left(at)))
                return true;
        return false;
    };
    for (const schematext::Table &table : tables)
        if (table.isVirtual || (!virtualNames.isEmpty() && isModules(table.name)))
            result.leftAlone.insert(table.name.toCaseFolded());
    if (!shape) {
        for (const schematext::Table &table : tables)
            if (!table.withoutRowid && !result.leftAlone.contains(table.name.toCaseFolded())
                && cutlog::logged(table.name))
                result.logged << table.name;
        return result;
    }
    // Tables, not columns: a file made by an earlier version may lack a column its template has since gained (a
    // shared journal with fewer delivery columns), which the programs look for before they use it.
    for (const schematext::Table &wanted : shape->tables) {
        const schematext::Table *table = findTable(tables, wanted.name);
        if (!table || table->isVirtual)
            throw DatabaseError(DatabaseError::Code::NotADatabase,
                                QStringLiteral("Not a data file of the programs: it lacks the table %1 of %2")
                                    .arg(wanted.name, QFileInfo(shape->file).fileName()),
                                {}, file);
        result.known << table->name;
        if (!table->withoutRowid && !result.leftAlone.contains(table->name.toCaseFolded()))
            result.logged << table->name;
    }
    return result;
}

} // namespace db
