#pragma once

#include <QString>

namespace db {

// "name" with inner quotes doubled: an identifier that SQLite reads literally whatever it holds.
inline QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace db
