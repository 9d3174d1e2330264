#pragma once

#include <QByteArray>
#include <QByteArrayList>

struct sqlite3;

namespace db {

// A data file's triggers and views are statements the file keeps, and a file may come from another machine: the
// programs run none but their own. On every connection an authorizer refuses to prepare any statement that would
// run another trigger or view of a file (the engine compiles a table's triggers into each statement that writes
// the table, and a view into each that reads it), so a write to a table that carries a foreign trigger fails as a
// whole, naming the file (see takeRefusal), and nothing of the trigger runs. The programs' own
// triggers, the cut log's ("vr_cut_log_<table>"), are let through, but only to read and to add to and trim the cut
// log: a file's trigger that took their name can do no more than that. (The engine reports a common table
// expression to the authorizer as it does a view, so the programs' own SQL uses none; subqueries it reports as the
// statement's own.)
// Registered for the connection's life by applyUntrustedFileSettings (see EngineHooks).
void refuseFileCode(sqlite3 *db);

// Whether the programs run a trigger or view of this name: their own (the cut log's), or one a test planted. A
// file holding any other trigger, or a cut-log trigger other than the programs make, is not used at all (see
// SchemaCheck).
bool programsMayRun(const QByteArray &triggerOrView);

// What the authorizer last refused on this thread, taken once: the schema (the file's alias; the engine names it
// for some accesses only) and the trigger or view. Empty when nothing was since it was last taken.
struct FileCodeRefusal
{
    QByteArray schema;
    QByteArray object;
};
FileCodeRefusal takeRefusal();

// For the tests that plant triggers of their own to make a write fail as a full disk or another program would:
// while one lives, triggers of these names run as the programs' own, beside those that guards made before it let
// through; its end lets through again what was before it. With none (the default), none is let through.
class TriggersAllowedForTests
{
public:
    explicit TriggersAllowedForTests(const QByteArrayList &names);
    ~TriggersAllowedForTests();
    TriggersAllowedForTests(const TriggersAllowedForTests &) = delete;
    TriggersAllowedForTests &operator=(const TriggersAllowedForTests &) = delete;

private:
    QByteArrayList m_before;
};

} // namespace db
