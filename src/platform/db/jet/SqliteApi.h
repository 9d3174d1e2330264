#pragma once

// The SQLite interface as the layer's SQL functions call it. Linked into the programs they call SQLite directly;
// built into the loadable extension (VR_SQLITE_EXTENSION) the same source calls through the table of entry points
// that the loading program hands over, so that a tool with its own SQLite gets the very same functions.
#ifdef VR_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
