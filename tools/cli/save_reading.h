// Reading a save once to check it, from paths that may hold anything: what is not a regular file
// is not read, and a length limit keeps memory bounded.
#pragma once

#include <cstdint>
#include <string>

#include "convert/save_check.h"
#include "platform/regular_file.h"
#include "platform/wide_string.h"

namespace tessaly::cli {

// What reading a save to check it came to.
struct SaveReading {
    enum Outcome {
        checked,   // check holds the verdict
        notAFile,  // kind names what stands there; nothing was read
        tooLarge,  // nLength is over the limit given; nothing was read
        failed,    // strError says why, as the file error's message
    } outcome = failed;
    SpecialFile kind = SpecialFile::none;
    uint64_t nLength = 0;
    std::string strError;
    SaveCheck check;
};

// Opens strPath only when it is a regular file and, when it holds at most nMaxLength bytes,
// checks it as it reads it once, a block at a time.
SaveReading ReadAndCheckSave(const WString& strPath, uint64_t nMaxLength);

}  // namespace tessaly::cli
