// The file error of a file whose length cannot be a save's, kept apart from the file layer's
// causes so that each program can say it in its own words.
#pragma once

#include <cstdint>

#include "platform/file_exception.h"

namespace tessaly {

// A file too short or too long to be a save; still a CFileException naming the file (cause
// invalidFile, operation opLength), so that whoever reports file errors reports it too.
class CSaveLengthException : public CFileException {
  public:
    enum class Fault {
        tooShort,  // fewer than kMinSaveLength bytes
        tooLarge,  // 4 GiB or more: beyond what a save's 32-bit length holds
    };

    CSaveLengthException(Fault fault, WString strFileName);

    Fault m_fault;
};

// Raises CSaveLengthException (naming strPath) when a length cannot be a save's.
void CheckSaveLength(const WString& strPath, uint64_t nLength);

// Raises CSaveLengthException tooLarge (naming strPath) when a file is too long to be read whole
// into memory as a save or a kept save is.
void CheckNotTooLarge(const WString& strPath, uint64_t nLength);

}  // namespace tessaly
