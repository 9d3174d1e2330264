#pragma once

struct sqlite3;

namespace db {

// Installs on a connection everything the translated Jet SQL calls: the collation JET (Turkish folded
// comparison and alphabetical order) and the jet_* functions (jet_like, jet_lcase, jet_format, jet_now, ...).
// Call it right after opening each connection. Returns SQLITE_OK, or the code of the first registration that failed.
int registerJetFunctions(sqlite3 *db);

} // namespace db
