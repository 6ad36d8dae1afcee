// One entry of a package as its header describes it, and the faults a package or entry can have.
#pragma once

#include <cstdint>

#include "platform/wide_string.h"

namespace tessaly {

constexpr uint32_t METHOD_STORED = 0;
constexpr uint32_t METHOD_MASKED_ZLIB = 1;

// Where an entry's fields lie in its expanded header.
constexpr uint32_t kEntryNameOffset = 1024;
constexpr uint32_t kEntryNameUnits = 256;
constexpr uint32_t kEntryFolderOffset = 1536;
constexpr uint32_t kEntryFolderUnits = 512;

// One entry of a package as its header describes it, and where it lies in the file.
struct PackageEntry {
    uint32_t dwTag1, dwTag2, dwReserved1, dwReserved2, dwPackedSize, dwSize, dwMethod, dwMask;
    WString strName;
    WString strFolder;
    uint32_t dwHeaderOffset;
    uint32_t dwSpan;
    uint32_t dwDataOffset;
};

// Why a package or one of its entries cannot be read.
enum class PackageFault {
    Ok,
    CannotOpen,
    BadHeader,
    NameUnterminated,
    FolderUnterminated,
    DataPastEnd,
    NoSuchEntry,
    SizeMismatch,
    ShortStream,
    UnknownMethod,
    ShortRead,
    InflateFailed,
    NotAFile,         // a folder, FIFO or device stands at the path: not read
    TooLarge,         // 4 GiB or more: offsets cannot reach past that
    TooManyEntries,   // more entries than a file of its size may have
    SizeImplausible,  // a stream declared to inflate to more than it ever could
};

// The faults an entry's header words alone reveal: method 0 with two different sizes, method 1
// with fewer than four stored bytes or a size that many stored bytes can never inflate to, an
// unknown method.
PackageFault CheckEntry(const PackageEntry& entry);

// The bytes the entry occupies in the file, header and data: dwSpan without its wrap around 32
// bits when a malformed packed size comes near 4 GiB.
uint64_t EntrySpan(const PackageEntry& entry);

}  // namespace tessaly
