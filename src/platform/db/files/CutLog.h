#pragma once

#include <QString>

namespace db {

// The cut log, in one place: its table, the trigger the programs put on each table of a file, and what such a
// trigger may do. A deletion that lowers a table's highest rowid (a "cut") lets the engine hand that rowid out
// again; the trigger adds an entry to the log then, so that every program with a list open on the table learns of
// it (see Connection). The triggers run in every program that writes the file, whether it uses this layer or not.
// A file may come from anywhere, and a trigger there may carry the name with another body or sit on another table:
// only the exact text the programs make for a table is theirs (see SchemaCheck).
namespace cutlog {

inline constexpr char kTable[] = "vr_cut_log";
// The names of the programs' triggers begin so: "vr_cut_log_<table>".
inline constexpr char kTriggerPrefix[] = "vr_cut_log_";

// Whether a table gets a trigger: every table of a file but the engine's own and the log itself.
bool logged(const QString &table);
QString triggerName(const QString &table);
// Whether a trigger's name is one of the programs' (letter case of ASCII letters ignored, as the engine does).
bool isTriggerName(const char *name);

// The statements that make the log in the schema (an attached file's alias) and its trigger on a table there.
QString createTable(const QString &schema);
QString createTrigger(const QString &schema, const QString &table);
// The text the engine keeps in sqlite_master for the trigger createTrigger makes on the table.
QString storedTrigger(const QString &table);

// Whether a statement of a cut-log trigger may take this action (the engine's authorizer codes): read the table
// and the log, call the functions its text names (which the engine limits, see UntrustedFiles), add to the log and
// trim it. Nothing else.
bool triggerMay(int action, const char *target);

} // namespace cutlog

} // namespace db
