#pragma once

#include <QString>
#include <QStringList>

namespace db {

// Makes a new database file from another (a template) while the source may be open: the pages go through SQLite's
// backup API into a temporary file beside the target, the copy is checked (quick_check) and synced, and only then
// takes the target's name, never replacing a file that appeared there meanwhile (another terminal seeding the
// same shared folder). A new file gets `newFileMode`, filtered by the umask.
class DatabaseCopy
{
public:
    // True when the copy took the name; false when a file of that name was there first (the copy is dropped).
    // Throws io::FileWriteError naming the target when the copy cannot be made or fails its check; then no file of
    // that name is created.
    static bool createFrom(const QString &source, const QString &target, unsigned newFileMode = 0666);

    // Makes a new file as createFrom does, but from two: the schema of `templateFile` (a template of the programs)
    // and the rows of `source` (another's file of that layout: a company's file on the share). Each table of the
    // template that the source has as a table is filled with the source's rows, as they lie and with their rowids,
    // in the columns both have (the source's generated columns are not read); the template's other tables keep
    // the template's rows. Nothing else of the source comes along: its triggers, views, indexes, other tables and
    // its definitions stay behind, so that the new file carries only what the programs themselves define.
    // Returns and throws as createFrom.
    static bool createFromTemplate(const QString &templateFile, const QString &source, const QString &target,
                                   unsigned newFileMode = 0666);

    // A consistent picture of a database that may be open and written meanwhile, for an archive: the pages go
    // through the backup API into `target` (a new file, replaced if it exists), without the check and the syncing
    // of createFrom. Throws io::FileWriteError naming the target when the source cannot be read.
    static void snapshot(const QString &source, const QString &target);

    // Makes `target` (a new file, replaced if it exists, which no other program may be using: a temporary that
    // takes its final name later) from `source` and runs `statements` on it, its rollback journal held in memory so
    // that the one file is all the copy ever leaves on the disk; the result is checked (quick_check) and synced.
    // Throws io::FileWriteError naming the target when the copy cannot be made, a statement fails or the check does,
    // and DatabaseError naming the source when its schema holds more than the programs run or is not of its
    // template's shape (see SchemaCheck): then nothing of it runs and no file is made.
    static void prepare(const QString &source, const QString &target, const QStringList &statements);
    // As prepare, for a file made from nothing but `statements`.
    static void prepareNew(const QString &target, const QStringList &statements);

    // Whether the file begins as a SQLite database does.
    static bool isDatabase(const QString &file);
};

} // namespace db
