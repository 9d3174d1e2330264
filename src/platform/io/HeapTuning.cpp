/*
 * Under glibc, sets the mapping threshold to 32 MiB and the trim threshold to 64 MiB, once per
 * process.
 */
#include "platform/io/HeapTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace io {

void keepFreedHeap()
{
#if defined(__GLIBC__)
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    (void)kept;
#endif
}

} // namespace io
