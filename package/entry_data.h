// Unpacking an entry's stored data a block at a time, so that memory stays the same whatever size
// the entry declares.
#pragma once

#include <cstdint>
#include <functional>

#include "package/package_entry.h"
#include "platform/file.h"

namespace tessaly {

// Receives an entry's unpacked content one block after the other.
using ContentSink = std::function<void(const unsigned char* pBlock, uint32_t dwLength)>;

// Zlib's deflate makes at most this many bytes from one stored byte, so a stream of n bytes
// inflates to at most n times this many.
constexpr uint64_t kMaxInflateRatio = 1032;

// What unpacking an entry came to: the fault (PackageFault::Ok when the content was unpacked
// whole) and the count of bytes handed on.
struct UnpackResult {
    PackageFault fault;
    uint32_t dwProduced;
};

// Reads the entry's stored data from the file, which stands at their first byte, and hands the
// unpacked content to sink: the stored bytes for METHOD_STORED, the inflated stream for
// METHOD_MASKED_ZLIB (its first word unmasked). At most dwCapacity bytes are handed on; a stream
// that would make more fails with PackageFault::InflateFailed after handing on those that fit.
// The entry must have passed CheckEntry. Raises CFileException on a system error while reading.
UnpackResult UnpackEntryData(CFile& file, const PackageEntry& entry, uint32_t dwCapacity,
                             const ContentSink& sink);

}  // namespace tessaly
