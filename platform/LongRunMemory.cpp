// The allocator's threshold for blocks of their own, fixed.
#include "platform/LongRunMemory.h"

#include <cstdlib>  // tells which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vek {

void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    // Setting it at all keeps glibc from moving it afterwards; 128 KB is its starting value.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace vek
