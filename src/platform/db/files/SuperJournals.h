#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>

namespace db {

// The file each connection of a data folder opens as its main database (Connection::kMainFileName): the engine names
// the super-journals of its commits after it.
inline constexpr const char *kCommitFileName = ".velmaris-commit";

// The super-journals of commits over several files ("<commit file>-mj…", beside the folder's commit file). The
// engine removes one when it plays back the last journal that names it. One that no journal names any more lies
// there for ever: the process died before any journal named it (while the engine was still writing it), or the
// journals that named it were played back or removed by a program that could not see it.
//
// A rollback journal is a file another machine may have put there, and the super-journal it names is opened, read
// and deleted when the journal is played back: only one of the programs' own is acted on (mayNameSuperJournal). Every
// super-journal and journal these functions read is opened only as a regular file, without blocking or following a
// link; anything else under such a name is left alone.

// Removes every super-journal beside the commit file that no existing journal names, and answers how many. A
// journal it lists that exists and names it keeps it (the journal is hot: its file is rolled back or committed
// when next opened, by the engine, which needs the super-journal to tell which); so does one that cannot be read,
// or whose folder cannot be seen (a share that is not there now). Only for a caller that knows no other
// connection commits through the commit file meanwhile (see CommitFileLock): a commit that is under way names
// its super-journal in no journal until the super-journal itself is written and synced.
int removeOrphanedSuperJournals(const QString &commitFile);

// The super-journal a rollback journal names ("" when it names none, or is not a journal).
QString superJournalNamedBy(const QString &journal);

// The super-journal named at the end of a rollback journal of `size` bytes whose bytes `read(offset, length)`
// answers, as the engine reads it ("" when it names none).
std::string superJournalIn(qint64 size, const std::function<QByteArray(qint64 offset, qint64 length)> &read);

// Whether a path's last name is one the programs give their super-journals: the commit file's name, "-mj" and the
// engine's hexadecimal digits.
bool hasSuperJournalName(const std::string &path);

// Whether the rollback journal may name this super-journal: it bears the programs' name for one, lies in the
// journal's own folder, and is a regular file there (or no file at all: its commit is complete). A journal naming
// anything else is not played back, and its database is taken for damaged.
bool mayNameSuperJournal(const std::string &journal, const std::string &superJournal);

} // namespace db
