#include "HeapReuse.h"

#include <cstdlib>  // first: it says whether this is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    constexpr int kKeptBytes = 64 << 20;
    constexpr int kLargestHeapBlock = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
#endif
}
