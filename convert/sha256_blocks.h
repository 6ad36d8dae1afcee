// SHA-256's compression of whole 64-byte blocks, for each way this program can do it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessaly::sha256 {

// Folds nBlocks blocks at pBlocks into the eight state words.
using BlocksFunction = void (*)(uint32_t* pState, const unsigned char* pBlocks, size_t nBlocks);

// One round at a time, on any CPU.
void PortableBlocks(uint32_t* pState, const unsigned char* pBlocks, size_t nBlocks);

#if defined(__x86_64__) && defined(__GNUC__)
#define TESSALY_SHA_EXTENSIONS 1
// With the x86 SHA extensions (Intel since Goldmont and Ice Lake, AMD since Zen).
void ShaExtensionBlocks(uint32_t* pState, const unsigned char* pBlocks, size_t nBlocks);
bool HasShaExtensions();
#else
#define TESSALY_SHA_EXTENSIONS 0
#endif

// The fastest of them that this CPU runs.
BlocksFunction ChosenBlocks();

}  // namespace tessaly::sha256
