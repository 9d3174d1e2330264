#include "platform/db/files/EngineTables.h"

namespace db::enginetables {

namespace {

// The engine's tables as it stores them (the statistics of every version that made them, and the counter).
constexpr const char *kForms[] = {
    "CREATE TABLE sqlite_sequence(name,seq)",
    "CREATE TABLE sqlite_stat1(tbl,idx,stat)",
    "CREATE TABLE sqlite_stat2(tbl,idx,sampleno,sample)",
    "CREATE TABLE sqlite_stat3(tbl,idx,neq,nlt,ndlt,sample)",
    "CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)",
};

} // namespace

bool isEngineName(const QString &name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

QString misused(const QString &type, const QString &name, bool hasSql, const QString &sql)
{
    if (!isEngineName(name))
        return {};
    if (type == QLatin1String("index") && !hasSql && name.startsWith(QLatin1String("sqlite_autoindex_")))
        return {};
    if (type == QLatin1String("table") && hasSql) {
        for (const char *form : kForms)
            if (sql == QLatin1String(form) && sql.mid(13, name.size() + 1) == name + QLatin1Char('('))
                return {};
    }
    return QStringLiteral("the %1 %2 in another form than the engine's own").arg(type, name);
}

} // namespace db::enginetables
