// A file's content replaced whole: written under a fresh name beside it, flushed, then put in its
// place with one rename, so that the name holds the old content or the new, never a part.
#pragma once

#include <cstdint>

#include "platform/wide_string.h"

namespace tessaly {

// A name beside strPath that nothing has yet: strPath, a random part and the suffix.
WString FreshNameBeside(const WString& strPath, const char16_t* szSuffix);

// What to do when the file to replace is read-only.
enum class ReadOnlyFile {
    Refuse,   // a save the user protected: fails with accessDenied naming it
    Replace,  // a file of the program's own (the backup): replaced all the same
};

// Replaces (or creates) strPath with the bytes; raises CFileException. When it fails, strPath is
// as it was and the fresh file is gone. The new file may be written by the user.
void ReplaceFileContent(const WString& strPath, const unsigned char* pData, uint32_t dwLength,
                        ReadOnlyFile readOnly);

}  // namespace tessaly
