#pragma once

#include <QString>

#include <functional>

namespace db {

class Connection;

// For crash and failure tests: while one lives, a function is called on every row a connection of this process
// writes (insert, update or delete, before the statement goes on), so that a test can count the writes of a routine
// and stop the process at the n-th; its end puts back the observer before it. None (the default) costs one test per
// row. Not for use by the programs.
class WriteObserverForTests
{
public:
    explicit WriteObserverForTests(std::function<void()> observer);
    // The same, told which connection wrote the row and into which file (its local path).
    explicit WriteObserverForTests(std::function<void(Connection &connection, const QString &file)> observer);
    ~WriteObserverForTests();
    WriteObserverForTests(const WriteObserverForTests &) = delete;
    WriteObserverForTests &operator=(const WriteObserverForTests &) = delete;

private:
    std::function<void(Connection &, const QString &)> m_before;
};

// Tells the observer of a row the connection wrote into the file attached under alias.
void noteRowWritten(Connection &connection, const char *alias);

} // namespace db
