/*
 * Tunes the C library's allocator on glibc and Android so that freed memory can go back to the
 * system; elsewhere the calls do nothing.
 */
#include "engine/core/FreedMemory.h"

#if defined(__GLIBC__) || defined(__ANDROID__)
#include <malloc.h>
#endif

namespace Engine::FreedMemory {

namespace {
constexpr int LargeBlock = 1 << 20; ///< bytes
} // namespace

void GiveLargeBlocksPagesOfTheirOwn() {
#if defined(__GLIBC__)
    // Blocks of this size get their own mapping, which free unmaps.
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
#endif
}

void ReturnToSystem() {
#if defined(__ANDROID__) && defined(M_PURGE)
    mallopt(M_PURGE, 0);
#elif defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace Engine::FreedMemory
