#include "platform/regular_file.h"

namespace tessaly {

const char* SpecialFileText(SpecialFile kind) {
    switch (kind) {
        case SpecialFile::none:
            return "a regular file";
        case SpecialFile::folder:
            return "a folder";
        case SpecialFile::fifo:
            return "a FIFO (named pipe)";
        case SpecialFile::device:
            return "a device";
        case SpecialFile::socket:
            return "a socket";
        case SpecialFile::other:
            break;
    }
    return "not a regular file";
}

}  // namespace tessaly
