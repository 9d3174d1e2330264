/*
 * Looks a table up in one attached file's catalogue with an uncached query.
 */
#include "platform/db/database/FileTables.h"

#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"

namespace db {

bool hasTable(const Database &file, const QString &name)
{
    // A schema name cannot be a bound parameter, so the alias is quoted into the text.
    Statement exists = file.connection()->prepare(
        QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name=?")
            .arg(quoteIdentifier(file.alias())),
        false);
    exists.bind(1, name);
    return exists.next();
}

} // namespace db
