#pragma once

#include <QString>

namespace db {

// The engine keeps tables of its own in a file's schema (an autoincrement key's counter, the planner's statistics)
// and reads the statistics whenever it loads the schema, through whatever definition the file stores for them. A
// file may come from anywhere, and its maker can store any definition under those names (a computed column that
// would run on every row the engine reads). So an object with a name the engine keeps for itself passes only as
// the engine makes it: one of its tables with the very text the engine stores, or the index of a key or unique
// column, which the engine makes without a text.
namespace enginetables {

// Whether the name is one the engine keeps for itself ("sqlite_…", letter case ignored).
bool isEngineName(const QString &name);
// "" when the object (its type, name and stored definition) is none of the engine's or is as the engine makes it;
// otherwise what it is, to name in the refusal.
QString misused(const QString &type, const QString &name, bool hasSql, const QString &sql);

} // namespace enginetables

} // namespace db
