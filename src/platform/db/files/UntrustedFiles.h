#pragma once

struct sqlite3;

namespace db {

// Every data file may come from another machine (the central share, a copied company file, a tablet's folder in
// network mode): its rows are data, and nothing its schema holds may act in the process. Call this right after
// opening each connection, before any file is read through it. It turns off trust in the files' schema (their
// triggers, views, checks, defaults, generated columns and indexes may then call only functions flagged
// innocuous), turns on the engine's defensive mode (no writing the schema table or the engine's own state by hand),
// has every page's cells checked as they are read (a damaged page is an error, not a wild read), and keeps the
// files out of memory-mapped I/O (a file that another machine shortens meanwhile cannot fault the process), and
// runs none of the files' triggers and views but the programs' own (see FileCode.h).
// It also bounds what a file can make the engine hold or do (see EngineLimits.h): the connection's limits, and the
// process's heap limit for the engine.
// Returns SQLITE_OK, or the code of the first setting that failed.
int applyUntrustedFileSettings(sqlite3 *db);

} // namespace db
