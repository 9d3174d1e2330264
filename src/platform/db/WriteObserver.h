#pragma once

#include <functional>

namespace db {

// For crash and failure tests: a function called on every row a connection of this process writes (insert,
// update or delete, before the statement goes on), so that a test can count the writes of a routine and stop the
// process at the n-th. Empty (the default) costs one test per row. Not for use by the programs.
void setWriteObserver(std::function<void()> observer);
void noteRowWritten();

} // namespace db
