// The allocator keeps giving large blocks a mapping of their own after a larger one was freed,
// and hands back the pages freed in the middle of its heap, from a thread of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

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

// The resident size of this process in kB, from the kernel; 0 where it cannot be read.
[[maybe_unused]] long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * 4;
}

TEST(LongRunMemoryTest, PagesFreedInTheMiddleOfTheHeapGoBack) {
#if !defined(__GLIBC__) || defined(VEK_OWN_ALLOCATOR)
    GTEST_SKIP() << "the GNU C library's allocator is not the one in use";
#else
    if (ResidentKb() == 0) GTEST_SKIP() << "no resident size to read";
    KeepLargeBlocksMapped();
    // 16 MB of small blocks, written to, then all freed but the last: the heap cannot shrink
    // from its top, so only handing back its free middle lowers the resident size.
    std::vector<char*> blocks;
    for (int i = 0; i < 16 * 1024; ++i) {
        auto* block = static_cast<char*>(Allocate(1000));
        ASSERT_NE(block, nullptr);
        for (int b = 0; b < 1000; b += 64) block[b] = 1;
        blocks.push_back(block);
    }
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) std::free(blocks[i]);
    const long before = ResidentKb();
    EXPECT_TRUE(ReturnFreeMemory());
    EXPECT_LT(ResidentKb(), before - 8 * 1024);
    std::free(blocks.back());
#endif
}

TEST(LongRunMemoryTest, TheReturnerRunsEveryPeriodAndStopsAtOnce) {
    {
        FreeMemoryReturner often(std::chrono::milliseconds(5));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (often.Rounds() < 3 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GE(often.Rounds(), 3U);
    }
    // One that would next run in an hour stops without waiting for it (or the test times out).
    FreeMemoryReturner rarely(std::chrono::hours(1));
    EXPECT_EQ(rarely.Rounds(), 0U);
}

}  // namespace
}  // namespace vek
