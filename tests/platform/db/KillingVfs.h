#pragma once

// A file system layer for the engine that passes everything to the real one and kills the process (SIGKILL, no
// clean-up of any kind) just before the n-th write, sync, truncate or delete it is asked for, counted from arm().
// It makes "the power went at this very step of a commit" repeatable for every step.
namespace killingvfs {

// Registers the layer as the default one; later connections use it.
void install();
// Starts counting: the n-th file operation from now on (1 = the next one) is never carried out.
void arm(long n);

// The kinds of file a sync is counted for (any of them may be or'ed together).
enum FileKind : int {
    Database = 0x1,     // a database file
    Journal = 0x2,      // a database file's rollback journal
    SuperJournal = 0x4, // the journal that names the journals of a commit over several files
};
// Starts counting the syncs of the given kinds of file: the n-th from now on (1 = the next one) is never carried
// out, the process is killed instead. n 0 only counts.
void armAtSync(int kinds, long n);
// The syncs of the given kinds counted since armAtSync, the one that killed included.
long syncsCounted(int kinds);

} // namespace killingvfs
