#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

struct sqlite3;

namespace db {

// A table's row count and highest rowid, with the file's change counter at the moment they were read: the engine
// moves the counter with every commit to the file, whichever program makes it, so a tally whose counter the file
// still shows describes the table as it stands.
struct TableTally
{
    qint64 rows = 0;
    qint64 highestRowid = 0;
    quint32 changeCounter = 0;
};

// The change counter of the file attached under schema, read through the connection's own handle on it (a second
// handle on the file, once closed, would take the connection's locks with it). Only meaningful while the connection
// holds a read lock on the file; nullopt when it cannot be read.
std::optional<quint32> fileChangeCounter(sqlite3 *db, const QByteArray &schema);

} // namespace db
