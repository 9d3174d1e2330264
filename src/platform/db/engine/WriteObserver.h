#pragma once

#include <QString>

#include <functional>

namespace db {

class Connection;

// For crash and failure tests: a function called on every row a connection of this process writes (insert,
// update or delete, before the statement goes on), so that a test can count the writes of a routine and stop the
// process at the n-th. Empty (the default) costs one test per row. Not for use by the programs.
void setWriteObserver(std::function<void()> observer);
// The same, told which connection wrote the row and into which file (its local path).
void setFileWriteObserver(std::function<void(Connection &connection, const QString &file)> observer);
void noteRowWritten(Connection &connection, const char *alias);

} // namespace db
