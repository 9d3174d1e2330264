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

// What someone who can write a folder may put under a file's name in place of the file.
struct Stranger
{
    enum class Kind { Fifo, Link, Folder };
    const char *name;
    Kind kind;
};
// Every kind, for a table of names x kinds.
extern const Stranger kStrangers[3];

// Puts `stranger` under `path` (nothing may be there). A link leads to linkTarget(path), a regular file that holds
// someone's bytes: whether it was read or written through the link shows in stateOf(linkTarget(path)).
void plantStranger(const Stranger &stranger, const QString &path);
QString linkTarget(const QString &path);

} // namespace support
