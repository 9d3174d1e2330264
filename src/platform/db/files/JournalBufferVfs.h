#pragma once

namespace db {

// The name of a file system layer for the engine over the one that is the default now: it passes everything on,
// except that the writes to a rollback journal are gathered in memory and handed on in large pieces when the
// engine syncs, reads, sizes, truncates or closes the journal (or a piece is full, or a write does not follow on).
// The engine writes each page it journals as three small writes (number, page, checksum), and a long write
// transaction over files with many indexes journals tens of thousands of pages: one write each instead of three
// spares the file system most of its calls.
// Nothing is less safe: a journal counts only from its sync on, and before that the files it guards are not
// written; a write that fails later fails the sync (or the read) that handed it on, and the commit with it.
// Layers registered as the default later (a test's) lie under the one asked for after them.
const char *journalBufferVfs();

} // namespace db
