#include "package/package_entry.h"

#include "package/entry_data.h"

namespace tessaly {

const char* PackageFaultText(PackageFault fault) {
    switch (fault) {
        case packageOk:
            return "no fault";
        case packageCannotOpen:
            return "the file cannot be opened";
        case packageBadHeader:
            return "an entry header is malformed";
        case packageNameUnterminated:
            return "an entry name has no terminating zero";
        case packageFolderUnterminated:
            return "an entry folder has no terminating zero";
        case packageDataPastEnd:
            return "an entry's data run past the end of the file";
        case packageNoSuchEntry:
            return "no such entry";
        case packageSizeMismatch:
            return "a stored entry's packed size differs from its size";
        case packageShortStream:
            return "a compressed entry holds fewer than 4 bytes";
        case packageUnknownMethod:
            return "an entry has an unknown storage method";
        case packageShortRead:
            return "an entry's data could not be read whole";
        case packageInflateFailed:
            return "an entry's data do not inflate to its size";
        case packageNotAFile:
            return "not a regular file";
        case packageTooLarge:
            return "the file is 4 GiB or larger, more than a package can be";
        case packageTooManyEntries:
            return "the package has more entries than a file of its size can hold";
        case packageSizeImplausible:
            return "a compressed entry declares a size its packed bytes cannot inflate to";
    }
    return "unknown fault";
}

PackageFault CheckEntry(const PackageEntry& entry) {
    switch (entry.dwMethod) {
        case METHOD_STORED:
            return entry.dwPackedSize == entry.dwSize ? packageOk : packageSizeMismatch;
        case METHOD_MASKED_ZLIB:
            if (entry.dwPackedSize < 4)
                return packageShortStream;
            return entry.dwSize <= entry.dwPackedSize * kMaxInflateRatio ? packageOk
                                                                         : packageSizeImplausible;
        default:
            return packageUnknownMethod;
    }
}

uint64_t EntrySpan(const PackageEntry& entry) {
    return uint64_t{entry.dwDataOffset} - entry.dwHeaderOffset + entry.dwPackedSize;
}

}  // namespace tessaly
