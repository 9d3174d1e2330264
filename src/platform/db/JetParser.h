#pragma once

#include "platform/db/JetTokenizer.h"
#include "platform/db/JetTranslator.h"

#include <QString>

#include <functional>
#include <vector>

namespace db {

// Recursive-descent translation of one Jet SQL text into SQLite SQL. One parser per text; JetTranslator is the
// public face. Every construct it does not know throws SqlError quoting the whole text.
class JetParser {
public:
    JetParser(const QString &sql, const QString &alias, const std::function<QString(const QString &)> &fileAlias);

    TranslatedSelect selectOrTable();
    QString statement();
    QString criterion();

private:
    struct Expr {
        enum class Kind { Other, Text, Boolean, Null };
        QString sql;
        Kind kind = Kind::Other;
        bool truth = false; // Boolean literals
    };
    struct TableRef {
        QString sql;       // "alias"."Table" [AS "x"]
        QString qualified; // "alias"."Table"
        bool aliased = false;
    };
    // What a select reveals about itself, to decide whether its rows can be addressed by rowid.
    struct SelectShape {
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

    QString sql_;
    QString alias_;
    const std::function<QString(const QString &)> &fileAlias_;
    std::vector<JetToken> tokens_;
    std::size_t pos_ = 0;
    bool sawAggregate_ = false;
};

} // namespace db
