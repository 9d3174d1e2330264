// Tokens, names and selects of the Jet dialect; statements and expressions have files of their own.
#include "platform/db/jet/JetParser.h"

#include "platform/db/base/SqlError.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace db {

namespace {

// Words that end or shape a clause; they are never taken as column or table names unless bracketed.
// clang-format off
constexpr std::array kReserved = {
    "ALL",    "AND",    "AS",     "ASC",    "BETWEEN", "BY",     "CREATE",  "DELETE",   "DESC",   "DISTINCT",
    "DISTINCTROW",      "DROP",   "EXISTS", "FALSE",   "FROM",   "GROUP",   "HAVING",   "IN",     "INNER",
    "INSERT", "INTO",   "IS",     "JOIN",   "LEFT",    "LIKE",   "MOD",     "NOT",      "NULL",   "ON",
    "OR",     "ORDER",  "OUTER",  "RIGHT",  "SELECT",  "SET",    "TOP",     "TRUE",     "UNION",  "UPDATE",
    "VALUES", "WHERE",  "XOR",
};
// clang-format on
static_assert(std::is_sorted(kReserved.begin(), kReserved.end(),
                             [](const char *a, const char *b) { return std::string_view(a) < std::string_view(b); }));

} // namespace

// The whole text is split into tokens up front, which lets the parser look several tokens ahead.
// The list must not be empty and must close with an End token, since peek and next both stop at
// its last entry.
JetParser::JetParser(const QString &sql, const QString &alias, const std::function<QString(const QString &)> &fileAlias,
                     const SchemaLookup &schema)
    : m_sql(sql), m_alias(alias), m_fileAlias(fileAlias), m_schema(schema), m_tokens(tokenizeJet(sql))
{
}

// The mark is closed on both sides so that one number is never the start of another: the mark for
// 1 does not occur inside the mark for 12.
QString JetParser::literalMark(qsizetype k)
{
    return QLatin1Char('\x01') + QString::number(k) + QLatin1Char('\x01');
}

// Meaningful only after parsing, when the count of literals taken is final. Every string and date
// token must have been taken: with two in the text and one taken the answer is false. A file path
// read by schemaFor rules it out at once, because the translation itself depends on that path.
bool JetParser::literalsTakenOut() const
{
    if (m_keptLiteral)
        return false;
    qsizetype literals = 0;
    for (const JetToken &t : m_tokens)
        literals += t.type == JetToken::Type::String || t.type == JetToken::Type::Date;
    return literals == m_literalsTaken;
}

// ---------------------------------------------------------------------------------------------- tokens

const JetToken &JetParser::peek(int ahead) const
{
    // Looking past the end gives the last token again, so callers can test two or three tokens
    // ahead without checking how many are left.
    const std::size_t at = std::min(m_pos + std::size_t(ahead), m_tokens.size() - 1);
    return m_tokens[at];
}

const JetToken &JetParser::next()
{
    // The position stays on the last token once it is reached, so repeated calls at the end keep
    // returning it. The reference points into m_tokens and stays good while that list is
    // unchanged.
    const JetToken &token = m_tokens[m_pos];
    if (m_pos + 1 < m_tokens.size())
        ++m_pos;
    return token;
}

// Moves on only when the word matches; on false the position is untouched, so callers can try one
// alternative after another.
bool JetParser::acceptWord(const char *keyword)
{
    if (!peek().isWord(keyword))
        return false;
    next();
    return true;
}

bool JetParser::acceptSymbol(const char *symbol)
{
    if (!peek().isSymbol(symbol))
        return false;
    next();
    return true;
}

void JetParser::expectWord(const char *keyword)
{
    if (!acceptWord(keyword))
        fail(QStringLiteral("Expected %1").arg(QLatin1String(keyword)));
}

void JetParser::expectSymbol(const char *symbol)
{
    if (!acceptSymbol(symbol))
        fail(QStringLiteral("Expected '%1'").arg(QLatin1String(symbol)));
}

void JetParser::expectEnd()
{
    // Any number of closing semicolons is allowed, including none.
    while (acceptSymbol(";")) {
    }
    if (peek().type != JetToken::Type::End)
        fail(QStringLiteral("Unexpected text"));
}

// Always throws, and callers count on it: they go on after the call as if the condition had been
// met. The message quotes up to 20 characters of the source from the current token, and the
// exception carries the whole statement.
void JetParser::fail(const QString &why) const
{
    const JetToken &at = peek();
    const QString where = at.type == JetToken::Type::End ? QStringLiteral("at the end")
                                                         : QStringLiteral("at \"%1\"").arg(m_sql.mid(at.offset, 20));
    throw SqlError(QStringLiteral("Jet SQL not understood (%1 %2)").arg(why, where), m_sql);
}

bool JetParser::atReserved() const
{
    const JetToken &t = peek();
    if (t.type != JetToken::Type::Word)
        return false;
    if (t.keyword[0] == 0)
        return false;
    // The search needs kReserved sorted in this same byte order, which the static_assert checks,
    // so a new word has to go in at its place. Its entries are upper case and the comparison is
    // exact.
    return std::binary_search(kReserved.begin(), kReserved.end(), t.keyword.data(),
                              [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
}

// ---------------------------------------------------------------------------------------------- names

QString JetParser::quoteName(const QString &name)
{
    // A quote inside the name is doubled so that it cannot end the identifier early: a"b becomes
    // "a""b".
    QString out = name;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// A bracketed token is a name whatever it holds, so [Order] can name a table while a bare Order
// cannot.
bool JetParser::atName() const
{
    return peek().type == JetToken::Type::Bracket || (peek().type == JetToken::Type::Word && !atReserved());
}

QString JetParser::nameToken()
{
    if (!atName())
        fail(QStringLiteral("Expected a name"));
    return next().text;
}

QString JetParser::schemaFor()
{
    // In counts as a file clause only when a string follows directly; otherwise nothing is
    // consumed and the current alias applies. That leaves an In followed by a parenthesis for
    // other code to read.
    if (!(peek().isWord("IN") && peek(1).type == JetToken::Type::String))
        return m_alias;
    // The path names the file the rest is translated against.
    m_keptLiteral = true;
    next();
    const QString path = next().text;
    if (!m_fileAlias)
        fail(QStringLiteral("No way to open the file %1").arg(path));
    const QString other = m_fileAlias(path);
    if (other.isEmpty())
        fail(QStringLiteral("The file %1 cannot be opened").arg(path));
    return other;
}

// Reads a name, an optional In with a file path, and an optional alias, in that order. The file
// has to be settled before the table is looked up, since the stored spelling comes from that
// file's schema. Without a schema, or when the table is not in it, the name stays as written and
// ref.schema is null.
JetParser::TableRef JetParser::tableRef()
{
    const QString written = nameToken();
    TableRef ref;
    const QString schema = schemaFor();
    ref.schema = tableSchema(schema, written);
    ref.schemaAlias = schema;
    const QString name = ref.schema ? ref.schema->name : written;
    ref.qualified = quoteName(schema) + QLatin1Char('.') + quoteName(name);
    ref.sql = ref.qualified;
    QString qualifier = name;
    if (acceptWord("AS") || (peek().type == JetToken::Type::Word && !atReserved())) {
        // The alias replaces the table name as the qualifier, so in Products As p columns are then
        // resolved through p.
        qualifier = nameToken();
        ref.sql += QLatin1String(" AS ") + quoteName(qualifier);
        ref.aliased = true;
    }
    enterScope(qualifier, ref.schema);
    return ref;
}

// ---------------------------------------------------------------------------------------------- stored schema

const FileSchema *JetParser::fileSchema(const QString &schemaAlias)
{
    if (!m_schema)
        return nullptr;
    // The schema is asked for once per alias and kept, even when the answer is null, so a file
    // without one is not looked up again for every name. The returned pointer belongs to the
    // m_files entry.
    auto it = m_files.find(schemaAlias);
    if (it == m_files.end())
        it = m_files.emplace(schemaAlias, m_schema(schemaAlias)).first;
    return it->second.get();
}

const TableSchema *JetParser::tableSchema(const QString &schemaAlias, const QString &written)
{
    const FileSchema *file = fileSchema(schemaAlias);
    return file ? file->table(written) : nullptr;
}

QString JetParser::storedTable(const QString &schemaAlias, const QString &written)
{
    // A table the schema does not know keeps its written name.
    const TableSchema *table = tableSchema(schemaAlias, written);
    return table ? table->name : written;
}

void JetParser::enterScope(const QString &qualifier, const TableSchema *table)
{
    // Tables without a schema stay out of the scope, so every entry has a usable table pointer and
    // scopedColumn can follow it without a check.
    if (table)
        m_scope.push_back({qualifier, table});
}

const ColumnSchema *JetParser::scopedColumn(const QString &written) const
{
    // Looks for an unqualified column in all tables in scope. If several have it with the same
    // type, the first one entered is returned; if the types differ, the result is null, as it is
    // when no table has it.
    const ColumnSchema *found = nullptr;
    for (const ScopeTable &entry : m_scope) {
        const ColumnSchema *column = entry.table->column(written);
        if (!column)
            continue;
        if (found && found->type != column->type)
            return nullptr; // columns of different tables: which one SQLite takes is for it to say
        if (!found)
            found = column;
    }
    return found;
}

// A column written as Name or Qualifier.Name, spelt as stored when the schema knows it.
JetParser::Expr JetParser::columnReference(const QStringList &written)
{
    Expr e;
    if (written.size() == 1) {
        e.column = scopedColumn(written.front());
        // The spelling comes from the column found in scope if there is one, otherwise from the
        // file's own columnName. The second way matters in a select list, which is read before
        // From has entered its tables; e.column can then be null although the name is corrected.
        QString name = written.front();
        if (e.column)
            name = e.column->name;
        else if (const FileSchema *file = fileSchema(m_alias))
            name = file->columnName(name);
        e.sql = quoteName(name);
        return e;
    }
    QStringList parts = written;
    const TableSchema *table = nullptr;
    std::vector<QString> qualifiers;
    for (const ScopeTable &entry : m_scope)
        qualifiers.push_back(entry.qualifier);
    // Qualifiers in scope are tried before the file's tables, so an alias wins over a stored table
    // of the same name.
    const int inScope = FileSchema::match(written.front(), qualifiers);
    if (inScope >= 0) {
        parts.front() = m_scope[std::size_t(inScope)].qualifier;
        table = m_scope[std::size_t(inScope)].table;
    } else if ((table = tableSchema(m_alias, written.front()))) {
        parts.front() = table->name; // the select list, before From has named it
    }
    // Only Qualifier.Name gets its column looked up. In a longer name the last part keeps its
    // written spelling and e.column stays null.
    if (table && written.size() == 2) {
        e.column = table->column(written.back());
        if (e.column)
            parts.back() = e.column->name;
    }
    QStringList quoted;
    for (const QString &part : parts)
        quoted << quoteName(part);
    e.sql = quoted.join(QLatin1Char('.'));
    return e;
}

// ---------------------------------------------------------------------------------------------- selects

TranslatedSelect JetParser::selectOrTable()
{
    TranslatedSelect result;
    // The token after the name decides: only an end or a semicolon makes this a bare table, so the
    // name is not consumed before that is known.
    if (atName() && (peek(1).type == JetToken::Type::End || peek(1).isSymbol(";"))) {
        // A table name alone is the whole table, in stored order.
        const TableRef ref = tableRef();
        expectEnd();
        result.sql = QLatin1String("SELECT * FROM ") + ref.qualified;
        result.keyset = true;
        result.table = ref.qualified;
        // ref.schema points into the file held in m_files, so the file is handed over together
        // with the pointer. Without a schema these three fields keep their defaults.
        if (ref.schema) {
            result.schemaAlias = ref.schemaAlias;
            result.storedFile = m_files[ref.schemaAlias];
            result.storedTable = ref.schema;
        }
        return result;
    }
    if (!peek().isWord("SELECT"))
        fail(QStringLiteral("Expected a table name or Select"));
    SelectShape shape;
    QString orderBy;
    QString into;
    result.sql = select(&shape, &into, &orderBy);
    if (!into.isEmpty())
        fail(QStringLiteral("Select ... Into is a statement, not a record source"));
    expectEnd();
    // A keyset needs rows that correspond one to one to rows of a single stored table, with all
    // its columns. Select * From Products Where Price > 5 qualifies and passes its condition on in
    // result.where; naming a single column, a join, Distinct, Top or an alias each rule it out.
    result.keyset = shape.tables == 1 && !shape.joined && !shape.subqueryFrom && !shape.aliased && !shape.distinct
                    && !shape.grouped && !shape.aggregate && shape.starOnly && !shape.top;
    if (result.keyset) {
        result.table = shape.table;
        result.where = shape.where;
        result.orderBy = orderBy;
        if (shape.tableSchema) {
            result.schemaAlias = shape.schemaAlias;
            result.storedFile = m_files[shape.schemaAlias];
            result.storedTable = shape.tableSchema;
        }
    }
    return result;
}

// A whole select: cores joined by Union, then the ordering of the whole.
// `shape` is filled only when there is a single core (a union is never a keyset).
QString JetParser::select(SelectShape *shape, QString *intoTarget, QString *orderBy)
{
    // The first core fills a local shape even when the caller passes null, because selectCore
    // needs one to write to. The shape of each further core is thrown away.
    SelectShape first;
    QString limit;
    QString out = selectCore(first, intoTarget, limit);
    bool compound = false;
    while (peek().isWord("UNION")) {
        next();
        compound = true;
        out += acceptWord("ALL") ? QLatin1String(" UNION ALL ") : QLatin1String(" UNION ");
        SelectShape other;
        QString otherLimit;
        out += selectCore(other, nullptr, otherLimit);
        // SQLite would limit the whole union, Jet only the select that says Top.
        if (!limit.isEmpty() || !otherLimit.isEmpty())
            fail(QStringLiteral("Top inside a Union"));
    }
    if (acceptWord("ORDER")) {
        expectWord("BY");
        const QString order = orderList();
        out += QLatin1String(" ORDER BY ") + order;
        if (orderBy)
            *orderBy = order;
    }
    // Jet writes Top at the front, SQLite wants the limit after the ordering, so the number is
    // carried through to here: Select Top 5 * From T Order By Name ends in ORDER BY and then LIMIT
    // 5.
    if (!limit.isEmpty())
        out += QLatin1String(" LIMIT ") + limit;
    // Setting tables to 0 for a union is enough to fail the test for exactly one table in
    // selectOrTable.
    if (shape) {
        *shape = first;
        if (compound)
            shape->tables = 0;
    }
    return out;
}

QString JetParser::selectCore(SelectShape &shape, QString *intoTarget, QString &limit)
{
    expectWord("SELECT");
    // The flag is saved and cleared here and put back at the end, so an aggregate inside a
    // subquery marks only that subquery and one seen earlier in the outer select is not lost.
    const bool outerAggregate = m_sawAggregate;
    m_sawAggregate = false;
    QString out = QStringLiteral("SELECT ");
    // Only Distinct reaches the output. DistinctRow and All are read and dropped, and neither sets
    // shape.distinct.
    if (acceptWord("DISTINCT")) {
        out += QLatin1String("DISTINCT ");
        shape.distinct = true;
    } else if (!acceptWord("DISTINCTROW")) {
        acceptWord("ALL");
    }
    if (acceptWord("TOP")) {
        if (peek().type != JetToken::Type::Number)
            fail(QStringLiteral("Expected a number after Top"));
        limit = next().text;
        if (peek().isWord("PERCENT"))
            fail(QStringLiteral("Top ... Percent is not supported"));
        shape.top = true;
    }
    QStringList items;
    do {
        // In a do-while loop, continue goes to the condition, so the comma after a star is still
        // consumed and the next item is read.
        if (acceptSymbol("*")) {
            items << QStringLiteral("*");
            continue;
        }
        // Three tokens are checked before any is consumed, because a name followed by a dot is
        // more often the start of a column expression. T!* comes out as "T".* just like T.*, and
        // neither clears starOnly.
        if (atName() && (peek(1).isSymbol(".") || peek(1).isSymbol("!")) && peek(2).isSymbol("*")) {
            items << quoteName(nameToken()) + QLatin1String(".*");
            next();
            next();
            continue;
        }
        shape.starOnly = false;
        QString item = expr().sql;
        if (acceptWord("AS"))
            item += QLatin1String(" AS ") + quoteName(nameToken());
        items << item;
    } while (acceptSymbol(","));
    out += items.join(QLatin1String(", "));

    if (acceptWord("INTO")) {
        if (!intoTarget)
            fail(QStringLiteral("Into is not allowed here"));
        // The name is read in a statement of its own because schemaFor consumes tokens too, and
        // the In clause with the file comes after the name.
        const QString name = nameToken();
        *intoTarget = quoteName(schemaFor()) + QLatin1Char('.') + quoteName(name);
    }
    if (acceptWord("FROM"))
        out += QLatin1String(" FROM ") + fromList(shape);
    if (acceptWord("WHERE")) {
        // The condition is kept apart from the full text so that selectOrTable can hand it on for
        // a keyset.
        shape.where = expr().sql;
        out += QLatin1String(" WHERE ") + shape.where;
    }
    if (acceptWord("GROUP")) {
        expectWord("BY");
        shape.grouped = true;
        QStringList terms;
        do {
            terms << expr().sql;
        } while (acceptSymbol(","));
        out += QLatin1String(" GROUP BY ") + terms.join(QLatin1String(", "));
    }
    if (acceptWord("HAVING")) {
        // Having without Group By also counts as grouped, since its rows no longer stand for
        // single stored rows.
        shape.grouped = true;
        out += QLatin1String(" HAVING ") + expr().sql;
    }
    shape.aggregate = m_sawAggregate;
    m_sawAggregate = outerAggregate;
    return out;
}

QString JetParser::fromList(SelectShape &shape)
{
    QStringList parts;
    do {
        parts << joinExpr(shape);
    } while (acceptSymbol(","));
    return parts.join(QLatin1String(", "));
}

QString JetParser::joinExpr(SelectShape &shape)
{
    // Joins are gathered from left to right, each new one taking everything before it as its left
    // side. A join word is consumed only when Join really follows; otherwise the loop ends and the
    // word is left to the caller.
    QString out = fromItem(shape);
    for (;;) {
        QString kind;
        if (peek().isWord("INNER") && peek(1).isWord("JOIN")) {
            kind = QStringLiteral("INNER JOIN");
            next();
        } else if ((peek().isWord("LEFT") || peek().isWord("RIGHT"))
                   && (peek(1).isWord("JOIN") || (peek(1).isWord("OUTER") && peek(2).isWord("JOIN")))) {
            kind = peek().isWord("LEFT") ? QStringLiteral("LEFT JOIN") : QStringLiteral("RIGHT JOIN");
            next();
            acceptWord("OUTER");
        } else {
            break;
        }
        expectWord("JOIN");
        shape.joined = true;
        // The right side is read before On, so both tables are already in scope when the condition
        // is translated and its columns can be resolved.
        const QString right = fromItem(shape);
        expectWord("ON");
        out += QLatin1Char(' ') + kind + QLatin1Char(' ') + right + QLatin1String(" ON ") + expr().sql;
    }
    return out;
}

QString JetParser::fromItem(SelectShape &shape)
{
    if (acceptSymbol("(")) {
        if (peek().isWord("SELECT")) {
            // A subquery is not counted in shape.tables; this flag is what keeps the select from
            // being a keyset. The null arguments also make an Into inside the subquery fail.
            shape.subqueryFrom = true;
            QString inner = QLatin1Char('(') + select(nullptr, nullptr, nullptr);
            expectSymbol(")");
            inner += QLatin1Char(')');
            if (acceptWord("AS") || atName())
                inner += QLatin1String(" AS ") + quoteName(nameToken());
            return inner;
        }
        // Parentheses around a join are kept and the same shape is passed down, so tables and
        // joins inside them count for the whole select.
        const QString inner = joinExpr(shape);
        expectSymbol(")");
        return QLatin1Char('(') + inner + QLatin1Char(')');
    }
    const TableRef ref = tableRef();
    // Each table overwrites the one before in the shape, so these fields describe the select only
    // while tables is 1, which selectOrTable checks before using them. The aliased flag, by
    // contrast, stays set once any table has an alias.
    ++shape.tables;
    shape.table = ref.qualified;
    shape.schemaAlias = ref.schemaAlias;
    shape.tableSchema = ref.schema;
    shape.aliased = shape.aliased || ref.aliased;
    return ref.sql;
}

QString JetParser::orderList()
{
    QStringList terms;
    do {
        const Expr e = expr();
        // The collation has to stand between the expression and its direction, so it is added
        // before Desc or Asc is looked at. With neither word the term gets no direction and SQLite
        // sorts it ascending.
        QString term = e.sql + textCollation(e, e);
        if (acceptWord("DESC"))
            term += QLatin1String(" DESC");
        else if (acceptWord("ASC"))
            term += QLatin1String(" ASC");
        terms << term;
    } while (acceptSymbol(","));
    return terms.join(QLatin1String(", "));
}

} // namespace db
