#include "package/package_entry.h"

#include "package/entry_data.h"

namespace tessaly {

PackageFault CheckEntry(const PackageEntry& entry) {
    switch (entry.dwMethod) {
        case METHOD_STORED:
            return entry.dwPackedSize == entry.dwSize ? PackageFault::Ok
                                                      : PackageFault::SizeMismatch;
        case METHOD_MASKED_ZLIB:
            if (entry.dwPackedSize < 4)
                return PackageFault::ShortStream;
            return entry.dwSize <= entry.dwPackedSize * kMaxInflateRatio
                       ? PackageFault::Ok
                       : PackageFault::SizeImplausible;
        default:
            return PackageFault::UnknownMethod;
    }
}

uint64_t EntrySpan(const PackageEntry& entry) {
    return uint64_t{entry.dwDataOffset} - entry.dwHeaderOffset + entry.dwPackedSize;
}

}  // namespace tessaly
