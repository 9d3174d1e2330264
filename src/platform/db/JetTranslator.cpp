#include "platform/db/JetTranslator.h"

#include "platform/db/JetParser.h"

namespace db {

JetTranslator::JetTranslator(QString alias, std::function<QString(const QString &path)> fileAlias)
    : alias_(std::move(alias)), fileAlias_(std::move(fileAlias))
{
}

TranslatedSelect JetTranslator::select(const QString &jetSelectOrTableName) const
{
    return JetParser(jetSelectOrTableName, alias_, fileAlias_).selectOrTable();
}

QString JetTranslator::statement(const QString &jetSql) const
{
    return JetParser(jetSql, alias_, fileAlias_).statement();
}

QString JetTranslator::expression(const QString &jetCriterion) const
{
    return JetParser(jetCriterion, alias_, fileAlias_).criterion();
}

} // namespace db
