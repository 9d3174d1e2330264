#pragma once

#include <QString>

namespace db {

class Database;

// Whether the file holds a table of that exact name (a view of that name is none), as the file's own schema says
// through its connection: asked before a table the programs keep of their own is read or made.
bool hasTable(const Database &file, const QString &name);

} // namespace db
