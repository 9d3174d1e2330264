#include "platform/db/files/UntrustedFiles.h"

#include "platform/db/files/EngineLimits.h"
#include "platform/db/files/FileCode.h"

#include <sqlite3.h>

#include <mutex>

namespace db {

namespace {

// SQLite cuts a value above its compiled-in maximum down to that maximum without an error, so
// there is no code to return.
void limitEngine(sqlite3 *db)
{
    // clang-format off
    const std::pair<int, int> limits[] = {
        {SQLITE_LIMIT_LENGTH,              EngineLimits::kLength},
        {SQLITE_LIMIT_SQL_LENGTH,          EngineLimits::kSqlLength},
        {SQLITE_LIMIT_COLUMN,              EngineLimits::kColumns},
        {SQLITE_LIMIT_EXPR_DEPTH,          EngineLimits::kExpressionDepth},
        {SQLITE_LIMIT_COMPOUND_SELECT,     EngineLimits::kCompoundSelects},
        {SQLITE_LIMIT_VDBE_OP,             EngineLimits::kStatementSteps},
        {SQLITE_LIMIT_FUNCTION_ARG,        EngineLimits::kFunctionArguments},
        {SQLITE_LIMIT_ATTACHED,            EngineLimits::kAttachedFiles},
        {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, EngineLimits::kPatternLength},
        {SQLITE_LIMIT_TRIGGER_DEPTH,       EngineLimits::kTriggerDepth},
        {SQLITE_LIMIT_VARIABLE_NUMBER,     EngineLimits::kVariables},
        {SQLITE_LIMIT_WORKER_THREADS,      0},
    };
    // clang-format on
    for (const auto &[limit, value] : limits)
        sqlite3_limit(db, limit, value);
    // Process-wide: set once, by the first connection.
    static std::once_flag heap;
    std::call_once(heap, [] {
        // Past the soft limit the engine first tries to free cached pages; past the hard one its
        // allocations fail.
        sqlite3_hard_heap_limit64(EngineLimits::kHardHeap);
        sqlite3_soft_heap_limit64(EngineLimits::kSoftHeap);
    });
}

} // namespace

int applyUntrustedFileSettings(sqlite3 *db)
{
    int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Both hold for every file attached later as well.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA cell_size_check=ON; PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
    // A failed step keeps the settings already made but skips these calls, so any code but
    // SQLITE_OK means a partly configured connection.
    if (rc == SQLITE_OK) {
        limitEngine(db);
        refuseFileCode(db);
    }
    return rc;
}

} // namespace db
