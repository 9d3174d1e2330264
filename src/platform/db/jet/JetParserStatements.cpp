// Data-changing and table-defining statements of the Jet dialect.
#include "platform/db/base/SqlError.h"
#include "platform/db/jet/JetParser.h"

#include <QStringList>

namespace db {

namespace {

// Jet column types onto the storage types the data layer converts: TEXT, REAL, REAL CURRENCY, INTEGER, BOOLEAN,
// DATETIME.
QString storageType(const QString &jetType)
{
    // Several Jet names share one storage type. Names are matched in any case, and an unknown one
    // gives an empty string, which createStatement() turns into an error.
    struct Mapping
    {
        const char *jet;
        const char *stored;
    };
    // clang-format off
    static const Mapping kTypes[] = {
        {"TEXT", "TEXT"},       {"CHAR", "TEXT"},        {"VARCHAR", "TEXT"},    {"MEMO", "TEXT"},
        {"LONGTEXT", "TEXT"},   {"STRING", "TEXT"},      {"DOUBLE", "REAL"},     {"SINGLE", "REAL"},
        {"FLOAT", "REAL"},      {"REAL", "REAL"},        {"CURRENCY", "REAL CURRENCY"}, {"MONEY", "REAL CURRENCY"},
        {"NUMBER", "REAL"},     {"NUMERIC", "REAL"},     {"DECIMAL", "REAL"},    {"LONG", "INTEGER"},
        {"INTEGER", "INTEGER"}, {"INT", "INTEGER"},      {"SHORT", "INTEGER"},   {"SMALLINT", "INTEGER"},
        {"BYTE", "INTEGER"},    {"COUNTER", "INTEGER"},  {"AUTOINCREMENT", "INTEGER"},
        {"YESNO", "BOOLEAN"},   {"BIT", "BOOLEAN"},      {"BOOLEAN", "BOOLEAN"}, {"LOGICAL", "BOOLEAN"},
        {"DATETIME", "DATETIME"}, {"DATE", "DATETIME"},  {"TIME", "DATETIME"},
    };
    // clang-format on
    for (const Mapping &m : kTypes) {
        if (jetType.compare(QLatin1String(m.jet), Qt::CaseInsensitive) == 0)
            return QLatin1String(m.stored);
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------------- statements

QString JetParser::statement()
{
    // The keyword is only looked at here; each branch reads it again from the start of its
    // statement.
    const JetToken &first = peek();
    QString out;
    if (first.isWord("SELECT")) {
        QString into;
        const QString body = select(nullptr, &into, nullptr);
        // Select ... Into T has no counterpart in SQLite, so select() hands the target back
        // through into and the rest becomes CREATE TABLE T AS SELECT ...
        out = into.isEmpty() ? body : QLatin1String("CREATE TABLE ") + into + QLatin1String(" AS ") + body;
    } else if (first.isWord("DELETE")) {
        out = deleteStatement();
    } else if (first.isWord("UPDATE")) {
        out = updateStatement();
    } else if (first.isWord("INSERT")) {
        out = insertStatement();
    } else if (first.isWord("CREATE")) {
        out = createStatement();
    } else if (first.isWord("DROP")) {
        out = dropStatement();
    } else {
        fail(QStringLiteral("Unknown statement"));
    }
    // Checked once for every kind of statement: text left over after a complete statement is an
    // error rather than being dropped.
    expectEnd();
    return out;
}

QString JetParser::deleteStatement()
{
    expectWord("DELETE");
    // Jet accepts "Delete * From T", "Delete T.* From T" and "Delete From T" alike.
    if (!acceptSymbol("*") && atName() && (peek(1).isSymbol(".") || peek(1).isSymbol("!"))) {
        next();
        next();
        expectSymbol("*");
    }
    expectWord("FROM");
    const TableRef ref = tableRef();
    QString out = QLatin1String("DELETE FROM ") + ref.sql;
    // Without a Where the statement applies to all rows of the table, as in Jet.
    if (acceptWord("WHERE"))
        out += QLatin1String(" WHERE ") + expr().sql;
    return out;
}

QString JetParser::updateStatement()
{
    expectWord("UPDATE");
    const TableRef ref = tableRef();
    expectWord("SET");
    QStringList assignments;
    do {
        QString column = nameToken();
        // The first name was a qualifier when a separator follows; it is dropped and the second
        // name is the column.
        if (acceptSymbol(".") || acceptSymbol("!"))
            column = nameToken(); // SQLite takes the column of the updated table unqualified
        // Null when the table or the column is not known. The name then stays as written and
        // assignedValue() passes the value through unconverted.
        const ColumnSchema *stored = ref.schema ? ref.schema->column(column) : nullptr;
        if (stored)
            column = stored->name;
        expectSymbol("=");
        // The first = has been consumed as the assignment, so a later one belongs to the value:
        // Set a = b = 1 stores the result of comparing b with 1. Assignments are parsed before the
        // Where, which keeps m_parameters in the order of the "?" in the SQL.
        assignments << quoteName(column) + QLatin1String(" = ") + assignedValue(stored, expr());
    } while (acceptSymbol(","));
    QString out = QLatin1String("UPDATE ") + ref.sql + QLatin1String(" SET ") + assignments.join(QLatin1String(", "));
    if (acceptWord("WHERE"))
        out += QLatin1String(" WHERE ") + expr().sql;
    return out;
}

QString JetParser::insertStatement()
{
    expectWord("INSERT");
    expectWord("INTO");
    const QString written = nameToken();
    // An In clause may name another file, so it is resolved before the table is looked up in that
    // schema.
    const QString schema = schemaFor();
    const TableSchema *table = tableSchema(schema, written);
    QString out = QLatin1String("INSERT INTO ") + quoteName(schema) + QLatin1Char('.')
                  + quoteName(table ? table->name : written);
    // The column each value goes to, when known: the listed ones, else all of the table's in order.
    std::vector<const ColumnSchema *> targets;
    if (acceptSymbol("(")) {
        QStringList columns;
        do {
            QString column = nameToken();
            if (acceptSymbol("."))
                column = nameToken();
            const ColumnSchema *stored = table ? table->column(column) : nullptr;
            // A null is pushed for an unknown column too, so that positions here keep matching the
            // positions of the values.
            targets.push_back(stored);
            columns << quoteName(stored ? stored->name : column);
        } while (acceptSymbol(","));
        expectSymbol(")");
        out += QLatin1String(" (") + columns.join(QLatin1String(", ")) + QLatin1Char(')');
    } else if (table) {
        for (const ColumnSchema &column : table->columns)
            targets.push_back(&column);
    }
    if (acceptWord("VALUES")) {
        expectSymbol("(");
        QStringList values;
        do {
            // The number of values read so far is the position of the next one: the second value
            // has at = 1 and goes to targets[1]. A value beyond the known targets gets no column,
            // and the count is left for SQLite to check.
            const std::size_t at = std::size_t(values.size());
            values << assignedValue(at < targets.size() ? targets[at] : nullptr, expr());
        } while (acceptSymbol(","));
        expectSymbol(")");
        out += QLatin1String(" VALUES (") + values.join(QLatin1String(", ")) + QLatin1Char(')');
    } else if (peek().isWord("SELECT")) {
        // The rows come straight from the Select; targets plays no part in this form.
        out += QLatin1Char(' ') + select(nullptr, nullptr, nullptr);
    } else {
        fail(QStringLiteral("Expected Values or Select"));
    }
    return out;
}

QString JetParser::createStatement()
{
    expectWord("CREATE");
    // Unique is read before it is known what is created. It fits only an index, so a table after
    // it fails further down.
    const bool unique = acceptWord("UNIQUE");
    if (acceptWord("INDEX")) {
        const QString index = nameToken();
        expectWord("ON");
        const QString writtenTable = nameToken();
        const TableSchema *stored = tableSchema(m_alias, writtenTable);
        const QString table = stored ? stored->name : writtenTable;
        expectSymbol("(");
        QStringList columns;
        do {
            const QString written = nameToken();
            const ColumnSchema *storedColumn = stored ? stored->column(written) : nullptr;
            QString column = quoteName(storedColumn ? storedColumn->name : written);
            // The direction is added after the quoted name, so that it stays a keyword and does
            // not become part of the name.
            if (acceptWord("DESC"))
                column += QLatin1String(" DESC");
            else if (acceptWord("ASC"))
                column += QLatin1String(" ASC");
            columns << column;
        } while (acceptSymbol(","));
        expectSymbol(")");
        // In SQLite the schema goes on the index name and the table after ON stands alone, being
        // looked up in that same schema.
        return QLatin1String(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + quoteName(m_alias) + QLatin1Char('.')
               + quoteName(index) + QLatin1String(" ON ") + quoteName(table) + QLatin1String(" (")
               + columns.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    if (unique)
        fail(QStringLiteral("Expected Index"));
    expectWord("TABLE");
    const QString table = nameToken();
    expectSymbol("(");
    QStringList columns;
    do {
        const QString column = nameToken();
        // A type is a single word, so one token is taken whatever it is and checked afterwards.
        const JetToken &typeToken = next();
        if (typeToken.type != JetToken::Type::Word)
            fail(QStringLiteral("Expected a column type"));
        const QString stored = storageType(typeToken.text);
        if (stored.isEmpty())
            fail(QStringLiteral("Unknown column type %1").arg(typeToken.text));
        if (acceptSymbol("(")) { // a size, which SQLite does not need
            // The loop allows sizes of more than one part: in DECIMAL(10, 2) both numbers are read
            // and neither reaches the SQL.
            do {
                if (next().type != JetToken::Type::Number)
                    fail(QStringLiteral("Expected a size"));
            } while (acceptSymbol(","));
            expectSymbol(")");
        }
        QString definition = quoteName(column) + QLatin1Char(' ') + stored;
        // Constraints may come in any order, until a token fits none of them. A plain Null is
        // accepted and adds nothing, since SQLite columns allow Null by default.
        for (;;) {
            if (acceptWord("NOT")) {
                expectWord("NULL");
                definition += QLatin1String(" NOT NULL");
            } else if (acceptWord("NULL")) {
            } else if (peek().isWord("PRIMARY")) {
                next();
                expectWord("KEY");
                definition += QLatin1String(" PRIMARY KEY");
            } else if (acceptWord("UNIQUE")) {
                definition += QLatin1String(" UNIQUE");
            } else {
                break;
            }
        }
        columns << definition;
    } while (acceptSymbol(","));
    expectSymbol(")");
    // New tables go into the parser's own alias; unlike Insert and Drop Table, this form reads no
    // In clause.
    return QLatin1String("CREATE TABLE ") + quoteName(m_alias) + QLatin1Char('.') + quoteName(table)
           + QLatin1String(" (") + columns.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString JetParser::dropStatement()
{
    expectWord("DROP");
    if (acceptWord("INDEX")) {
        const QString index = nameToken();
        // The table name is read only to move past it.
        if (acceptWord("ON"))
            nameToken(); // SQLite names the index alone
        return QLatin1String("DROP INDEX ") + quoteName(m_alias) + QLatin1Char('.') + quoteName(index);
    }
    expectWord("TABLE");
    const QString name = nameToken();
    const QString schema = schemaFor();
    // storedTable() needs the schema, so the optional In clause after the name is resolved first.
    // An index, by contrast, is always dropped from the parser's own alias.
    return QLatin1String("DROP TABLE ") + quoteName(schema) + QLatin1Char('.') + quoteName(storedTable(schema, name));
}

} // namespace db
