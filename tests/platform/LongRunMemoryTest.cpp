// The allocator keeps giving large blocks a mapping of their own after a larger one was freed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "platform/LongRunMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VEK_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEK_OWN_ALLOCATOR 1
#endif
#endif

namespace vek {
namespace {

// Blocks kept where the compiler cannot see them unused, so that it leaves their allocation.
void* volatile keep = nullptr;

[[maybe_unused]] void* Allocate(std::size_t bytes) {
    void* block = std::malloc(bytes);
    keep = block;
    return block;
}

TEST(LongRunMemoryTest, ABlockOfAPictureIsMappedAfterALargerOneWasFreed) {
#if !defined(__GLIBC__) || defined(VEK_OWN_ALLOCATOR)
    GTEST_SKIP() << "the GNU C library's allocator is not the one in use";
#else
    KeepLargeBlocksMapped();
    // Whatever the test runner left free at the top of the heap goes back first, so that a
    // block not mapped on its own has to grow the heap.
    malloc_trim(0);
    // A 4 MB picture decoded and dropped; by default the next 1 MB one would then come from
    // the heap, and stay there as fragments.
    void* large = Allocate(4 << 20);
    ASSERT_NE(large, nullptr);
    std::free(large);
    const auto mappedBefore = mallinfo2().hblks;
    void* picture = Allocate(1 << 20);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
    std::free(picture);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore);
#endif
}

}  // namespace
}  // namespace vek
