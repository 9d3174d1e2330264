// The layer's collation JET and its jet_* functions as a SQLite loadable extension, so that the sqlite3 shell and
// any other program can read and write data files whose text indexes use the collation:
//   sqlite3 Cari.mdb  then  .load build/lib/jet
// SQLite derives the entry point sqlite3_jet_init from the file name.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "platform/db/jet/JetFunctions.h"

extern "C" __attribute__((visibility("default"))) int sqlite3_jet_init(sqlite3 *db, char **,
                                                                       const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    return db::registerJetFunctions(db);
}
