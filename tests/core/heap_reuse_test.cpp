// Freed memory stays in the heap for the next frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "HeapReuse.h"

// An 8 MB block (a frame's samples) comes from the heap rather than a
// mapping of its own, and the heap keeps it once freed.
TEST(HeapReuse, AFramesBlockIsServedFromTheHeapAndKept) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the C library's own allocator only";
#else
    KeepFreedMemoryForReuse();
    constexpr std::size_t kBlock = 8 << 20;
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    // The heap ends at the program break; mappings lie far above it.
    const char* top = static_cast<char*>(sbrk(0));
    EXPECT_LT(static_cast<char*>(block), top) << "served from the heap";
    std::free(block);
    EXPECT_EQ(static_cast<char*>(sbrk(0)), top) << "kept once freed";
#endif
}
