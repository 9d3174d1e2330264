#pragma once

#include <QString>

namespace db {

// "name" with inner quotes doubled: an identifier that SQLite reads literally whatever it holds.
inline QString quoteIdentifier(const QString &name)
{
    // Built in one piece: lists of a table's columns quote every name each time they are opened.
    QString quoted;
    quoted.reserve(name.size() + 2);
    quoted += QLatin1Char('"');
    if (name.contains(QLatin1Char('"')))
        quoted += QString(name).replace(QLatin1Char('"'), QLatin1String("\"\""));
    else
        quoted += name;
    quoted += QLatin1Char('"');
    return quoted;
}

// A name as the engine matches table, column and index names: letter case ignored for ASCII letters only.
inline QString identifierKey(QString name)
{
    for (QChar &c : name)
        if (c.unicode() < 0x80)
            c = c.toLower();
    return name;
}

} // namespace db
