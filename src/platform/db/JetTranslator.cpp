/*
 * Hands each Jet text to a fresh JetParser along with the alias, the file alias callback and the
 * schema lookup, and returns what the parser makes of it. Nothing is kept between calls.
 */
#include "platform/db/JetTranslator.h"

#include "platform/db/JetParser.h"

namespace db {

JetTranslator::JetTranslator(QString alias, std::function<QString(const QString &path)> fileAlias,
                             SchemaLookup schema)
    : alias_(std::move(alias)), fileAlias_(std::move(fileAlias)), schema_(std::move(schema))
{
}

TranslatedSelect JetTranslator::select(const QString &jetSelectOrTableName) const
{
    return JetParser(jetSelectOrTableName, alias_, fileAlias_, schema_).selectOrTable();
}

QString JetTranslator::statement(const QString &jetSql) const
{
    // The parameters are dropped here; a caller that must bind them needs translate.
    return translate(jetSql).sql;
}

TranslatedStatement JetTranslator::translate(const QString &jetSql) const
{
    JetParser parser(jetSql, alias_, fileAlias_, schema_);
    TranslatedStatement out;
    // The text is parsed first, then the same parser is asked for its parameters.
    out.sql = parser.statement();
    out.parameters = parser.parameters();
    return out;
}

QString JetTranslator::expression(const QString &jetCriterion) const
{
    return JetParser(jetCriterion, alias_, fileAlias_, schema_).criterion();
}

QString JetTranslator::expression(const QString &jetCriterion, const QString &storedTable) const
{
    return JetParser(jetCriterion, alias_, fileAlias_, schema_).criterion(storedTable);
}

} // namespace db
