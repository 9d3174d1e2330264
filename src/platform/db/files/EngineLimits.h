#pragma once

#include <QtGlobal>

namespace db {

// The bounds on what a data file or a statement can make the engine hold or do, chosen from what the programs'
// data needs with a margin: set on every connection by applyUntrustedFileSettings (UntrustedFiles.h), the heap's
// for the whole process. A statement that would pass one fails (SQLITE_TOOBIG, or SQLITE_NOMEM for the heap) and its
// transaction with it; nothing of it is kept.
struct EngineLimits
{
    // A value, and a whole row, in bytes. The widest row of the templates, every text column full (255 letters of
    // two bytes each), is about 18 KiB; a row any bigger is not one the programs made. With at most a window of
    // 64 rows read at once, a list's cache of a file's rows stays small (see RowCache).
    static constexpr int kLength = 64 * 1024;
    // A statement's text, and each definition a file keeps: the longest the programs make (a look-up of 4096
    // listed rows) is about 10 KiB, the longest template definition about 4 KiB. The layer hands its statements to
    // the engine as UTF-16, which counts against kLength as well: a statement of more than kLength / 2 characters
    // is refused before it reaches the engine (see Connection::prepare).
    static constexpr int kSqlLength = 64 * 1024;
    // Columns of a table, an index, a select: the templates' widest table has 45.
    static constexpr int kColumns = 500;
    // How deep an expression nests: the programs' deepest searches and finds nest a few dozen levels.
    static constexpr int kExpressionDepth = 100;
    static constexpr int kCompoundSelects = 16; // the programs' own SQL has none
    // Instructions of one compiled statement: the programs' largest (a look-up of 4096 listed rows) takes about
    // 12,000.
    static constexpr int kStatementSteps = 250000;
    static constexpr int kFunctionArguments = 32; // the programs pass at most about ten (a joined text)
    static constexpr int kAttachedFiles = 10;     // a data folder's files, the engine's default
    // A LIKE or GLOB pattern the engine matches: the templates' date check's is 79 characters. The matching time
    // grows with pattern and text together.
    static constexpr int kPatternLength = 256;
    // Triggers firing triggers: the cut log's fires none.
    static constexpr int kTriggerDepth = 4;
    static constexpr int kVariables = 8192; // placeholders: the programs bind at most 4096
    // Tables, indexes, views and triggers of one file, together: the largest template holds about twenty with the
    // cut log's triggers, and a central side's own additions a few dozen. The engine loads them all at once, and
    // each costs the load time and memory (see checkSchemaBeforeLoad).
    static constexpr int kSchemaObjects = 5000;
    // The engine's memory in the whole process. Past the soft limit its page caches take back their own pages
    // instead of growing; the hard limit fails the allocation (SQLITE_NOMEM). What the programs need is far below
    // (see the README's "Data files").
    static constexpr qint64 kSoftHeap = 64LL * 1024 * 1024;
    static constexpr qint64 kHardHeap = 128LL * 1024 * 1024;
};

} // namespace db
