#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace db::schematext {

// The definitions a file's sqlite_master keeps, read as text: tokens as the engine splits them, and the parts of a
// CREATE TABLE or CREATE INDEX that hold expressions. Nothing here runs or prepares any of it.

struct Token
{
    enum class Kind {
        Word,       // a keyword or a bare name
        Identifier, // a name in "double quotes", [brackets] or `backticks`, unquoted here
        String,     // a text in 'single quotes', unquoted here
        Number,
        Blob,     // x'..'
        Variable, // ?, ?1, :name, @name, $name
        Symbol,   // an operator or punctuation
    };
    Kind kind = Kind::Symbol;
    QString text;

    // A keyword as written in any letter case.
    bool isWord(const char *word) const;
    bool isSymbol(const char *symbol) const;
    // A name: bare, quoted, or (as the engine takes it for a column) a text in single quotes is not one.
    bool isName() const { return kind == Kind::Word || kind == Kind::Identifier; }
};

using Tokens = std::vector<Token>;

// The tokens of a text, comments and blanks left out; nothing when it holds what the engine would not split (an
// unclosed quote or comment, a stray character).
std::optional<Tokens> tokenize(const QString &sql);

// An expression of a definition and where it stands.
struct Expression
{
    enum class Kind {
        Check,     // CHECK (...) of a column, or of the table
        Default,   // DEFAULT value or DEFAULT (...)
        Generated, // [GENERATED ALWAYS] AS (...)
    };
    Kind kind = Kind::Check;
    Tokens tokens; // without the parentheses around it
    bool parenthesised = false;
};

struct Column
{
    QString name;
    std::vector<Expression> expressions;
};

struct Table
{
    QString name;
    bool isVirtual = false;    // CREATE VIRTUAL TABLE: a module's, columns not listed
    bool withoutRowid = false; // WITHOUT ROWID: rows kept by their key, no rowid
    std::vector<Column> columns;
    std::vector<Expression> tableChecks;
};

struct IndexItem
{
    Tokens tokens; // one indexed term: a column, with a collation and an order, or an expression
};

struct Index
{
    QString name;
    QString table;
    std::vector<IndexItem> items;
    Tokens where; // a partial index's condition, empty when there is none
};

// Reads a stored CREATE TABLE or CREATE INDEX; nothing when the text is not one the engine would have kept.
std::optional<Table> readTable(const QString &sql);
std::optional<Index> readIndex(const QString &sql);

// Whether two names are one to the engine: letter case of ASCII letters ignored.
bool sameName(const QString &a, const QString &b);

} // namespace db::schematext
