// Memory for a whole file at once, uninitialised, backed by large pages where the system offers
// them, so that filling it costs few page faults.
#pragma once

#include <cstddef>

namespace tessaly {

// nBytes of uninitialised memory, or nullptr when there is not enough.
void* AllocateLargeBlock(size_t nBytes) noexcept;

// Releases a block from AllocateLargeBlock; nullptr is ignored.
void FreeLargeBlock(void* pBlock) noexcept;

}  // namespace tessaly
