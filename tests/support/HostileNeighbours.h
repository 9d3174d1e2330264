#pragma once

#include <QByteArray>
#include <QString>

namespace support {

// Puts beside `database` a hot rollback journal that restores no page and names `superJournal` as the super-journal
// of its commit, as the engine writes one for a commit over several files; what someone who can write the folder
// could plant there. The database's page size must be 4096.
void plantJournal(const QString &database, const QByteArray &superJournal);

// A file as it lies, to tell whether it was written or deleted: a hash of its bytes, "missing", or "not a regular
// file" (never opened then: a FIFO would not answer).
QByteArray stateOf(const QString &path);

} // namespace support
