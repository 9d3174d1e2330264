#pragma once

namespace db {

// The name of the file system layer that every connection of the programs opens its files through (for
// sqlite3_open_v2, or a URI's vfs=), over the one that is the default now. It passes everything on but for these:
// - Every open is guarded: the layer installs the guard on the engine's opens (see EngineFileOpens.h).
// - A rollback journal's writes are gathered in memory and handed on in large pieces when the engine syncs, reads,
//   sizes, truncates or closes the journal (or a piece is full, or a write does not follow on). The engine writes
//   each page it journals as three small writes (number, page, checksum), and a long write transaction over files
//   with many indexes journals tens of thousands of pages: one write each instead of three spares the file system
//   most of its calls. Nothing is less safe: a journal counts only from its sync on, a database file is written
//   only after what its journal holds was handed on, and a write that fails later fails the sync (or the read)
//   that handed it on, and the commit with it.
// - Super-journals of others are refused: the engine opens as a super-journal only one of the programs' own naming,
//   or a rollback journal; a journal found beside its database that names any other (elsewhere, under another name,
//   not a regular file) is not played back, and its database reads as damaged (see SuperJournals.h).
// - Deletes are bounded: the engine deletes rollback journals, WAL files and super-journals that are regular files
//   of the programs' naming, and nothing else (any other delete fails).
// - No file is opened in WAL mode or mapped into memory: the files offer the engine neither the shared-memory
//   methods (WAL would map the "-shm" file beside a database, shared with whatever machine wrote it) nor the fetch
//   methods.
// Layers registered as the default later (a test's) lie under the one asked for after them.
const char *engineFileLayer();

} // namespace db
