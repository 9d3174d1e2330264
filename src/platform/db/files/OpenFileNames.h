#pragma once

#include <QString>

namespace db {

// The database files the connections of this process have open, by name and by where they lie on the disk. One
// file under two names (a hard link on the share to a file of the tablet, two names of one file in a folder) is
// refused when the second name is opened: the programs would take it for two files, and a transaction writing
// both would wait on itself.
namespace OpenFileNames {

// Opening `file` (a resolved path) begins: another name under which the same file is open now, or "".
QString otherNameOf(const QString &file);
// A connection holds the file open under this name from now on, and lets it go.
void hold(const QString &file);
void release(const QString &file);

// The start of the message that refuses such a file (DatabaseError NotADatabase).
constexpr const char *kRefusal = "The file is another name of a database file open now";

} // namespace OpenFileNames

} // namespace db
