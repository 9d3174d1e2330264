#pragma once

#include "platform/db/files/FileCode.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

// Schema objects that anyone who can write a data file (the firm's share, a tablet's folder) may plant in it to make
// the programs run code of theirs: a stored definition with statements after it, triggers calling each kind of the
// programs' own SQL functions, a view, a trigger that never ends, generated columns, indexes, checks and defaults
// calling costly built-ins, a trigger under the cut log's name; virtual tables (whose modules keep tables and
// statements of their own), the planner's statistics table in a form of the maker's, more tables than the programs
// take, a table without rowids; and a value far larger than the engine reads. Each
// object is named "Hostile…" (or holds the word), so that a file carrying one shows it (see hostileNames). A file
// holding any of them but a view or the value is refused whole; a view is left where it lies, never run; the trigger
// that never ends is also planted let through, as a trigger of the programs' own that went wrong would be, to show
// the deadline.
struct HostileObject
{
    const char *name;
    // Run on the file by the raw engine, past the programs: %1 the table the programs write (the movements,
    // CariHareket), %2 a path outside every data folder, and, for an object planted once per kind of write, %3
    // INSERT, UPDATE or DELETE.
    const char *plant;
    bool perWrite;
    bool refused; // the file is refused whole: it holds more than the programs run
    bool endless; // a statement that sets it off never ends by itself
    // Triggers let through as the programs' own (comma-separated names, see db::TriggersAllowedForTests) while the
    // object is planted: how the deadline that stops a statement running without end is shown (nullptr: none).
    const char *letThrough = nullptr;
    // A value larger than the engine reads: whatever reads it stops, naming the file, and holds none of it.
    bool oversized = false;
    // Tables "HostileMany<n>" planted beside the object, this many: a file with more tables than the programs take.
    int tables = 0;
};

// A failing test names the object it was given, rather than printing its bytes.
void PrintTo(const HostileObject &object, std::ostream *out);

// While it lives, the object's triggers run as the programs' own (see HostileObject::letThrough).
class LetThrough
{
public:
    explicit LetThrough(const HostileObject &object);

private:
    db::TriggersAllowedForTests m_allowed;
};

const std::vector<HostileObject> &hostileObjects();

// The statements that add `count` tables "HostileMany<n>" to a file, all kept on the first one's pages (the
// engine's own statements would take seconds to make thousands, each looking through the schema again).
QString manyTables(int count);

// Plants the object in `file` on `table`; `outside` is where the object would make a file if it ran.
void plantHostile(const QString &file, const HostileObject &object, const QString &table, const QString &outside);

// The hash of a file's bytes ("" when it cannot be read): whether it was written at all.
QByteArray fileHash(const QString &file);

// The file's schema objects whose name or definition holds a planted object (empty when it holds none).
QStringList hostileNames(const QString &file);

// What the programs wrote into the planted tables of a file that they used (a virtual table, its module's tables,
// a table without rowids, another's tables): the cut log's triggers on them. Empty when nothing.
QStringList writtenIntoHostile(const QString &file);
