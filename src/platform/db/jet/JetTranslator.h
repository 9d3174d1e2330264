#pragma once

#include "platform/db/jet/FileSchema.h"
#include "platform/db/jet/ParameterTarget.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace db {

// A Jet select translated for SQLite. When the select reads one table without grouping, joining or
// DISTINCT, it is a keyset select: the database layer addresses its rows by rowid and lets them be edited.
struct TranslatedSelect
{
    QString sql;         // the whole statement in SQLite, tables qualified by alias
    bool keyset = false; // one table, no GROUP BY / aggregate / DISTINCT / JOIN / UNION
    QString table;       // with keyset: the qualified table, e.g. "cari"."CariKartlar"
    QString where;       // with keyset: the translated WHERE expression without the word WHERE ("" when none)
    QString orderBy;     // with keyset: the translated ORDER BY list without the words ORDER BY ("" when none)
    // With keyset, when the stored schema knows the table: its alias and its stored tables, columns and types, so
    // that a recordset learns its fields without asking the engine.
    QString schemaAlias;
    std::shared_ptr<const FileSchema> storedFile;
    const TableSchema *storedTable = nullptr;
    // From boundSelect: the values of the literals taken out of the text, bound after the caller's parameters;
    // and whether the SQL serves every text of its shape (worth keeping prepared).
    QVariantList literals;
    bool shared = false;
};

// An action statement translated for SQLite, with what is known of each "?" in order.
struct TranslatedStatement
{
    QString sql;
    std::vector<ParameterTarget> parameters; // one per "?"

    // The target of the index-th "?" (from 0); an unknown one when the statement does not say.
    ParameterTarget parameter(qsizetype index) const
    {
        return index < qsizetype(parameters.size()) ? parameters[std::size_t(index)] : ParameterTarget{};
    }
};

// A find criterion translated for SQLite. With its text and date literals taken out, the SQL names them ?1, ?2 ...
// and serves every criterion of its shape; literals holds this criterion's values for them, in order (none when
// they stay written in).
struct TranslatedCriterion
{
    QString sql;
    QVariantList literals;
};

// The tables and columns of the file attached under an alias; nullptr when not known.
using SchemaLookup = std::function<std::shared_ptr<const FileSchema>(const QString &alias)>;

class SelectShapes;

// Translates the Jet SQL dialect the programs use into SQLite SQL. Everything it does not understand
// throws SqlError quoting the text: a wrong translation would silently read or change the wrong rows.
class JetTranslator
{
public:
    // alias: the schema name under which the file is attached; unqualified table names are qualified with it.
    // fileAlias: for a Jet "IN 'path'" clause, returns the alias of that file (attaching it); may be empty.
    // schema: the stored tables and columns of a file, so that names written in any letter case find their
    // stored spelling, values go into number, date and currency columns converted, and amounts are rounded as
    // currency columns keep them; without it, names and values pass as written.
    // shapes: where translations are kept by shape for boundSelect; none translates every text anew.
    explicit JetTranslator(QString alias, std::function<QString(const QString &path)> fileAlias = {},
                           SchemaLookup schema = {}, std::shared_ptr<SelectShapes> shapes = {});

    TranslatedSelect select(const QString &jetSelectOrTableName) const; // a table name alone means all its rows
    // The same with the text and date literals taken out as bound values (TranslatedSelect::literals), so that
    // one translation serves every text of the same shape; the literals stay in the SQL where they cannot.
    TranslatedSelect boundSelect(const QString &jetSelectOrTableName) const;
    QString statement(const QString &jetSql) const; // Insert / Update / Delete / Select ... Into / Create etc.
    TranslatedStatement translate(const QString &jetSql) const; // the same, with the targets of its parameters
    QString expression(const QString &jetCriterion) const;      // a find criterion, e.g. "CariKod='A' And Tutar>0"
    // The same for rows of one stored table whose fields carry its column names: the columns' types are known,
    // so the criterion can be answered through the table's indexes.
    QString expression(const QString &jetCriterion, const QString &storedTable) const;
    // The same with the literals taken out as boundSelect takes them out of a select: a find repeated with other
    // codes is translated once, and its statements are prepared once. The literals stay in the SQL where they
    // cannot be taken out.
    TranslatedCriterion boundExpression(const QString &jetCriterion, const QString &storedTable) const;

    const QString &alias() const { return m_alias; }

private:
    QString m_alias;
    std::function<QString(const QString &path)> m_fileAlias;
    SchemaLookup m_schema;
    std::shared_ptr<SelectShapes> m_shapes;
};

} // namespace db
