#pragma once

#include "platform/db/jet/JetTokenizer.h"
#include "platform/db/jet/JetTranslator.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace db {

// Recursive-descent translation of one Jet SQL text into SQLite SQL. One parser per text; JetTranslator is the
// public face. Every construct it does not know throws SqlError quoting the whole text.
class JetParser
{
public:
    JetParser(const QString &sql, const QString &alias, const std::function<QString(const QString &)> &fileAlias,
              const SchemaLookup &schema);

    TranslatedSelect selectOrTable();
    QString statement();
    // table: when not empty, the criterion tests rows of this table of the alias, its fields named as its columns.
    QString criterion(const QString &table = {});
    // After statement(): what is known of each "?" in order.
    const std::vector<ParameterTarget> &parameters() const { return m_parameters; }

    // Before selectOrTable(): text and date literals become placeholders, so that one translation serves every
    // text of the same shape. The k-th literal is written as literalMark(k), which the caller numbers after the
    // "?" placeholders (those are numbered "?1", "?2"... in this mode).
    void takeOutLiterals() { m_takingOut = true; }
    static QString literalMark(qsizetype k);
    // After selectOrTable() in that mode: false when a literal could not be taken out (a file path, say), so the
    // translation holds for this text only.
    bool literalsTakenOut() const;
    // A literal matched by Like whose range of the column's order depends on whether the pattern begins with
    // plain characters: (literal, begins so). A text of the same shape shares the translation only when its
    // literal agrees.
    const std::vector<std::pair<qsizetype, bool>> &likeLiterals() const { return m_likeLiterals; }
    // The stored schemas the translation was made from, by alias.
    const std::map<QString, std::shared_ptr<const FileSchema>> &schemasUsed() const { return m_files; }

private:
    struct Expr
    {
        enum class Kind { Other, Text, Boolean, Null };
        QString sql;
        Kind kind = Kind::Other;
        bool truth = false;                   // Boolean literals
        int parameter = -1;                   // a bare "?": its index in m_parameters
        const ColumnSchema *column = nullptr; // a bare column of a known table
        bool literal = false;                 // a bare text literal, whose text is literalText
        QString literalText{};
        qsizetype taken = -1; // a literal taken out: its number
    };
    struct TableRef
    {
        QString sql; // "alias"."Table" [AS "x"]
        QString schemaAlias;
        QString qualified; // "alias"."Table"
        bool aliased = false;
        const TableSchema *schema = nullptr; // when known
    };
    // A table the statement reads or writes, and the name its columns are qualified with.
    struct ScopeTable
    {
        QString qualifier;
        const TableSchema *table = nullptr;
    };
    // What a select reveals about itself, to decide whether its rows can be addressed by rowid.
    struct SelectShape
    {
        int tables = 0;
        bool joined = false;
        bool subqueryFrom = false;
        bool aliased = false;
        bool distinct = false;
        bool grouped = false;
        bool aggregate = false;
        bool starOnly = true;
        bool top = false;
        QString table;
        QString schemaAlias;
        const TableSchema *tableSchema = nullptr;
        QString where;
    };

    // tokens
    const JetToken &peek(int ahead = 0) const;
    const JetToken &next();
    bool acceptWord(const char *keyword);
    bool acceptSymbol(const char *symbol);
    void expectWord(const char *keyword);
    void expectSymbol(const char *symbol);
    void expectEnd();
    [[noreturn]] void fail(const QString &why) const;
    bool atReserved() const;

    // names
    static QString quoteName(const QString &name);
    QString nameToken(); // a Word that is not a keyword, or a bracketed name
    bool atName() const;
    QString schemaFor(); // an optional IN 'path' clause resolved to an attached alias
    TableRef tableRef();

    // the stored schema, when the translator has a lookup
    const FileSchema *fileSchema(const QString &schemaAlias);
    const TableSchema *tableSchema(const QString &schemaAlias, const QString &written);
    QString storedTable(const QString &schemaAlias, const QString &written);
    void enterScope(const QString &qualifier, const TableSchema *table);
    const ColumnSchema *scopedColumn(const QString &written) const; // one column, or several of one type
    Expr columnReference(const QStringList &written);
    void noteComparison(const Expr &a, const Expr &b);
    void noteArithmetic(const Expr &a, const Expr &b);
    // " COLLATE JET" where a comparison or ordering of these operands is between texts, else "".
    static QLatin1StringView textCollation(const Expr &a, const Expr &b);
    // The SQL of a value stored into a column: texts converted by the column's type, amounts rounded.
    QString assignedValue(const ColumnSchema *column, const Expr &value);

    // selects
    QString select(SelectShape *shape, QString *intoTarget, QString *orderBy);
    QString selectCore(SelectShape &shape, QString *intoTarget, QString &limit);
    QString fromList(SelectShape &shape);
    QString joinExpr(SelectShape &shape);
    QString fromItem(SelectShape &shape);
    QString orderList();

    // statements
    QString deleteStatement();
    QString updateStatement();
    QString insertStatement();
    QString createStatement();
    QString dropStatement();

    // expressions, loosest binding first
    Expr expr();
    Expr orExpr();
    Expr andExpr();
    Expr notExpr();
    Expr comparison();
    Expr concatenation();
    Expr additive();
    Expr modulo();
    Expr integerDivision();
    Expr multiplicative();
    Expr unary();
    Expr power();
    Expr primary();
    Expr functionCall(const QString &name);
    QString subquery(); // after '(' at SELECT, through ')'

    QString m_sql;
    QString m_alias;
    const std::function<QString(const QString &)> &m_fileAlias;
    const SchemaLookup &m_schema;
    std::map<QString, std::shared_ptr<const FileSchema>> m_files;
    std::vector<ScopeTable> m_scope;
    std::vector<ParameterTarget> m_parameters;
    std::vector<JetToken> m_tokens;
    std::size_t m_pos = 0;
    bool m_sawAggregate = false;
    bool m_takingOut = false;
    bool m_keptLiteral = false; // a literal that had to stay in the text while taking out
    qsizetype m_literalsTaken = 0;
    std::vector<std::pair<qsizetype, bool>> m_likeLiterals;
};

} // namespace db
