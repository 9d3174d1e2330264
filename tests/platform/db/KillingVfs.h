#pragma once

// A file system layer for the engine that passes everything to the real one and kills the process (SIGKILL, no
// clean-up of any kind) just before the n-th write, sync, truncate or delete it is asked for, counted from arm().
// It makes "the power went at this very step of a commit" repeatable for every step.
namespace killingvfs {

// Registers the layer as the default one; later connections use it.
void install();
// Starts counting: the n-th file operation from now on (1 = the next one) is never carried out.
void arm(long n);

} // namespace killingvfs
