#include <windows.h>

#include "platform/large_block.h"

namespace tessaly {

// Straight from the system, committed page by page as it is first touched, and released whole
// at once; large pages would need a privilege that a desktop program lacks.
void* AllocateLargeBlock(size_t nBytes) noexcept {
    return ::VirtualAlloc(nullptr, nBytes == 0 ? 1 : nBytes, MEM_RESERVE | MEM_COMMIT,
                          PAGE_READWRITE);
}

void FreeLargeBlock(void* pBlock) noexcept {
    if (pBlock)
        ::VirtualFree(pBlock, 0, MEM_RELEASE);
}

}  // namespace tessaly
