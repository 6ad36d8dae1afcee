#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "platform/large_block.h"

namespace tessaly {

namespace {

// The size of a transparent huge page on x86-64 and most 64-bit systems.
constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace

void* AllocateLargeBlock(size_t nBytes) noexcept {
    if (nBytes < kHugePage)
        return std::malloc(nBytes == 0 ? 1 : nBytes);
    void* block = nullptr;
    if (::posix_memalign(&block, kHugePage, nBytes) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // Only a hint: without huge pages the block works all the same.
    ::madvise(block, nBytes / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
    return block;
}

void FreeLargeBlock(void* pBlock) noexcept {
    std::free(pBlock);
}

}  // namespace tessaly
