#include "tools/pkg/fault_words.h"

namespace tessaly::pkg {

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

const char* InfoFaultText(InfoFault fault) {
    switch (fault) {
        case InfoFault::Ok:
            return "no fault";
        case InfoFault::NoByteOrderMark:
            return "not an info text: it does not start with the byte order mark FF FE";
        case InfoFault::RecordUnfinished:
            return "a record does not end within the text";
        case InfoFault::TokenTooLong:
            return "a token is longer than 131071 units";
    }
    return "unknown fault";
}

}  // namespace tessaly::pkg
