/*
 * Reads the change counter straight from the file's header through the connection's open file; a
 * file too short to hold it gives nullopt.
 */
#include "platform/db/engine/TableTally.h"

#include <sqlite3.h>

namespace db {

std::optional<quint32> fileChangeCounter(sqlite3 *db, const QByteArray &schema)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db, schema.constData(), SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return std::nullopt;
    // Bytes 24 to 27 of the header, big-endian.
    unsigned char bytes[4] = {};
    if (file->pMethods->xRead(file, bytes, int(sizeof bytes), 24) != SQLITE_OK)
        return std::nullopt;
    // For example, the bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258.
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

} // namespace db
