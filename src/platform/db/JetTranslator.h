#pragma once

#include <QString>

#include <functional>

namespace db {

// A Jet select translated for SQLite. When the select reads one table without grouping, joining or
// DISTINCT, it is a keyset select: the database layer addresses its rows by rowid and lets them be edited.
struct TranslatedSelect {
    QString sql;         // the whole statement in SQLite, tables qualified by alias
    bool keyset = false; // one table, no GROUP BY / aggregate / DISTINCT / JOIN / UNION
    QString table;       // with keyset: the qualified table, e.g. "cari"."CariKartlar"
    QString where;       // with keyset: the translated WHERE expression without the word WHERE ("" when none)
    QString orderBy;     // with keyset: the translated ORDER BY list without the words ORDER BY ("" when none)
};

// Translates the Jet SQL dialect the programs use into SQLite SQL. Everything it does not understand
// throws SqlError quoting the text: a wrong translation would silently read or change the wrong rows.
class JetTranslator {
public:
    // alias: the schema name under which the file is attached; unqualified table names are qualified with it.
    // fileAlias: for a Jet "IN 'path'" clause, returns the alias of that file (attaching it); may be empty.
    explicit JetTranslator(QString alias, std::function<QString(const QString &path)> fileAlias = {});

    TranslatedSelect select(const QString &jetSelectOrTableName) const; // a table name alone means all its rows
    QString statement(const QString &jetSql) const;        // Insert / Update / Delete / Select ... Into / Create etc.
    QString expression(const QString &jetCriterion) const; // a find criterion, e.g. "CariKod='A' And Tutar>0"

    const QString &alias() const { return alias_; }

private:
    QString alias_;
    std::function<QString(const QString &path)> fileAlias_;
};

} // namespace db
