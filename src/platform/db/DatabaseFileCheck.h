#pragma once

#include <QString>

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
};

FileState inspectDatabaseFile(const QString &path);

} // namespace db
