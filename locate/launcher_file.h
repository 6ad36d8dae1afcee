// Reading a launcher's settings file (Steam's library list, Heroic's and Lutris' settings,
// Bottles' library): files from outside, which may be missing, empty, huge, or no file at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_exception.h"
#include "platform/regular_file.h"
#include "platform/wide_string.h"

namespace tessaly {

// No launcher's settings file comes near this.
constexpr uint32_t kMaxLauncherFileSize = 1 << 20;

// What reading a launcher's file came to.
struct LauncherFile {
    enum Outcome {
        read,      // text holds the whole file
        missing,   // nothing at the path (a dangling link included)
        empty,     // a file without a byte
        tooLarge,  // longer than kMaxLauncherFileSize; nothing kept
        notAFile,  // kind names what stands there; nothing was read
        failed,    // error says why
    } outcome = failed;
    SpecialFile kind = SpecialFile::none;
    std::string text;
    CFileException error{CFileException::none, CFileException::opOpen, {}};
};

// Opens strPath only when it is a regular file and reads it whole when it holds at most
// kMaxLauncherFileSize bytes; never more than one byte past that is read, whatever its length
// claims to be.
LauncherFile ReadLauncherFile(const WString& strPath);

}  // namespace tessaly
