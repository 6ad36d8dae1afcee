#include <cstdlib>

#include "platform/large_block.h"

namespace tessaly {

// Large pages need a privilege that a desktop program lacks; the C heap serves.
void* AllocateLargeBlock(size_t nBytes) noexcept {
    return std::malloc(nBytes == 0 ? 1 : nBytes);
}

void FreeLargeBlock(void* pBlock) noexcept {
    std::free(pBlock);
}

}  // namespace tessaly
