// What the main window prepares at start: the package file and the info text.
#pragma once

#include "package/info_list.h"
#include "package/package_reader.h"
#include "platform/wide_string.h"

// A new path "qor<hex>.sogp" in the user's temporary folder that names no existing file;
// empty when the folder or a temporary name cannot be had.
tessaly::WString NewPackagePath();

// Writes the embedded package to strPackagePath, opens it with reader and reads its info text
// into list (ReadInfoText).
void LoadInfoText(const tessaly::WString& strPackagePath, tessaly::CPackageReader& reader,
                  tessaly::CInfoList& list);

// Extracts the entry "dlluse.txt" of an opened package and parses it into list. True when the
// text was parsed; false when there is no such entry or it cannot be extracted, and then the list
// is untouched. Nothing is read outside the entry table or the extraction buffer.
bool ReadInfoText(tessaly::CPackageReader& reader, tessaly::CInfoList& list);
