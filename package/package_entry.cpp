#include "package/package_entry.h"

#include "package/entry_data.h"

namespace tessaly {

const char* PackageFaultText(PackageFault fault) {
    switch (fault) {
        case PackageFault::Ok:
            return "no fault";
        case PackageFault::CannotOpen:
            return "the file cannot be opened";
        case PackageFault::BadHeader:
            return "an entry header is malformed";
        case PackageFault::NameUnterminated:
            return "an entry name has no terminating zero";
        case PackageFault::FolderUnterminated:
            return "an entry folder has no terminating zero";
        case PackageFault::DataPastEnd:
            return "an entry's data run past the end of the file";
        case PackageFault::NoSuchEntry:
            return "no such entry";
        case PackageFault::SizeMismatch:
            return "a stored entry's packed size differs from its size";
        case PackageFault::ShortStream:
            return "a compressed entry holds fewer than 4 bytes";
        case PackageFault::UnknownMethod:
            return "an entry has an unknown storage method";
        case PackageFault::ShortRead:
            return "an entry's data could not be read whole";
        case PackageFault::InflateFailed:
            return "an entry's data do not inflate to its size";
        case PackageFault::NotAFile:
            return "not a regular file";
        case PackageFault::TooLarge:
            return "the file is 4 GiB or larger, more than a package can be";
        case PackageFault::TooManyEntries:
            return "the package has more entries than a file of its size can hold";
        case PackageFault::SizeImplausible:
            return "a compressed entry declares a size its packed bytes cannot inflate to";
    }
    return "unknown fault";
}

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
