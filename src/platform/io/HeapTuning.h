#pragma once

namespace io {

// Makes the C library keep freed memory for the next use instead of handing it back to the system at once, and
// take blocks of a few megabytes from the heap instead of mapping each anew. Two workloads of ours free and take
// the same memory over and over: the engine's statement journal of each savepoint (some 64 KiB at the top of the
// heap; a transfer saves every row under its own savepoint) and the PDF engine's page buffers (several megabytes
// per page). With the defaults each round trip page-faults the memory in again, which cost a transfer nearly half
// its time and a long report most of its. Process-wide; asked once, by whichever of them comes first.
void keepFreedHeap();

} // namespace io
