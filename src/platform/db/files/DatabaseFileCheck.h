#pragma once

#include <QString>

#include <functional>

namespace db {

// What a look at a file's first bytes tells before the engine is let near it. The engine opens a file of zero length
// as an empty database and would write its first table into it, and writes into a file cut short as into a whole
// one: a file another machine shares must not be "repaired" that way, so such files are refused, never attached.
enum class FileState {
    Usable,       // a database header, and at least the pages the header counts (or a journal to put it right)
    Missing,      // nothing at the path
    Folder,       // a folder where the file should be
    Empty,        // zero bytes
    NotADatabase, // no database header
    Truncated,    // shorter than the pages its header counts, with no journal beside it to restore it
    Damaged,      // a header the programs cannot use: its text is not kept in UTF-8, as every file of theirs is
    NotAFile,     // neither a regular file nor a folder (a FIFO, a device, a socket): never opened
    Link,         // a symbolic link: a data file is used only under its own name, never where a link leads
    WalMode,      // left in WAL mode, which the engine would read through a file beside it mapped into memory
};

// The path is looked at without following a link at its last name, and the file opened only when it is a regular
// file. The file's size and header are read together under the engine's own shared lock on it, as a reader of the
// engine's reads them: another program (another tablet, the central side) cannot be half-way through a commit
// meanwhile, so a file growing in a commit never looks cut short. A file whose lock another program holds for a
// commit longer than kLockWaitMs is answered Usable: the engine then waits for it, or says it is busy, itself.
FileState inspectDatabaseFile(const QString &path);

constexpr int kLockWaitMs = 500;

// The engine runs part of a file's schema the moment it loads it, before any check of the programs' can look: the
// definitions it stores for its own tables (the planner's statistics, read through whatever definition the file
// keeps for them), and every definition costs time and memory to load. So the schema's rows are first read from the
// file's pages as data (see SchemaPages), after the engine settled a journal an interrupted commit left (reading the
// header alone, which loads no schema) and under its shared lock, and the file is refused before any load
// (DatabaseError Refused, naming the file) when it holds an object under a name the engine keeps for itself in
// another form than the engine's (see EngineTables), or more than EngineLimits::kSchemaObjects objects. Schema pages
// the engine would find damaged are NotADatabase; a file another program holds past the wait is Busy; a file the
// engine cannot open at all is left to the attach to name. While another program commits to the file, waitOnce is
// asked (with the count of waits so far) whether to wait again, as the engine asks a busy handler; without one, the
// look waits kLockWaitMs.
void checkSchemaBeforeLoad(const QString &path, const std::function<bool(int count)> &waitOnce = {});

// Puts a file left in WAL mode back to a rollback journal: its WAL is written into it and removed. The file is held
// alone meanwhile, and the engine keeps what it needs of the WAL in the process's own memory, so nothing is mapped
// (no "-shm" file is made or read). False when that could not be done (another program holds the file, it cannot be
// written): the file stays in WAL mode, and is not used.
bool leaveWalMode(const QString &path);

// Tests widen the moment between the size and the header (a loaded machine, a slow share): while one lives, a pause
// of this many microseconds between the two reads; its end puts back the pause before it (none by default).
class PauseBetweenSizeAndHeaderForTests
{
public:
    explicit PauseBetweenSizeAndHeaderForTests(int microseconds);
    ~PauseBetweenSizeAndHeaderForTests();
    PauseBetweenSizeAndHeaderForTests(const PauseBetweenSizeAndHeaderForTests &) = delete;
    PauseBetweenSizeAndHeaderForTests &operator=(const PauseBetweenSizeAndHeaderForTests &) = delete;

private:
    int m_before;
};

} // namespace db
