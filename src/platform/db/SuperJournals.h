#pragma once

#include <QString>

namespace db {

// The super-journals of commits over several files ("<commit file>-mj…", beside the folder's commit file). The
// engine removes one when it plays back the last journal that names it. One that no journal names any more lies
// there for ever: the process died before any journal named it (while the engine was still writing it), or the
// journals that named it were played back or removed by a program that could not see it.

// Removes every super-journal beside the commit file that no existing journal names, and answers how many. A
// journal it lists that exists and names it keeps it (the journal is hot: its file is rolled back or committed
// when next opened, by the engine, which needs the super-journal to tell which); so does one that cannot be read,
// or whose folder cannot be seen (a share that is not there now). Only for a caller that knows no other
// connection commits through the commit file meanwhile (see CommitFileLock): a commit that is under way names
// its super-journal in no journal until the super-journal itself is written and synced.
int removeOrphanedSuperJournals(const QString &commitFile);

// The super-journal a rollback journal names ("" when it names none, or is not a journal).
QString superJournalNamedBy(const QString &journal);

} // namespace db
