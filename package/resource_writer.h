// Writing the program's embedded package out to a hidden file.
#pragma once

#include <cstdint>

#include "platform/wide_string.h"

namespace tessaly {

// Creates the file at strPath, or truncates it, hidden where the system knows the attribute, and
// writes the dwSize bytes at pBytes in one write. True when every byte was written and the file
// closed.
bool WriteBytesToHiddenFile(const WString& strPath, const void* pBytes, uint32_t dwSize);

#ifdef _WIN32
// Writes the own module's resource "DATA" IDR_INFO_PACKAGE (package_resource.h) to a hidden file
// at strPath. 1 after writing it
// whole; 0 when there is no such resource (no file is created) or the file cannot be written.
int WriteResourceToFile(const WString& strPath);
#endif

}  // namespace tessaly
