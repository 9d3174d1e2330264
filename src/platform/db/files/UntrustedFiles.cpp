#include "platform/db/files/UntrustedFiles.h"

#include "platform/db/files/FileCode.h"

#include <sqlite3.h>

namespace db {

int applyUntrustedFileSettings(sqlite3 *db)
{
    int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Both hold for every file attached later as well.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA cell_size_check=ON; PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        refuseFileCode(db);
    return rc;
}

} // namespace db
