// What the main window prepares at start: the package file and the info text.
#pragma once

#include <windows.h>

#include "package/info_list.h"
#include "package/package_reader.h"
#include "platform/wide_string.h"

// A new path "qor<hex>.sogp" in the user's temporary folder that names no existing file;
// empty when the folder or a temporary name cannot be had.
tessaly::WString NewPackagePath();

// The info text's entry for the window's language: "dlluse-zh-Hant.txt" for Traditional Chinese,
// "dlluse.txt" (Chinese (PRC)) for every other.
const char16_t* InfoTextEntryFor(LANGID nWindowLanguage);

// Writes the embedded package to strPackagePath, opens it with reader and reads its info text in
// the window's language into list (ReadInfoText).
void LoadInfoText(const tessaly::WString& strPackagePath, tessaly::CPackageReader& reader,
                  tessaly::CInfoList& list, LANGID nWindowLanguage);

// Extracts the info text in the window's language (InfoTextEntryFor) of an opened package and
// parses it into list; where that entry is missing or cannot be read, "dlluse.txt". True when a
// text was parsed; false when neither can be, and then the list is untouched. Nothing is read
// outside the entry table or the extraction buffer.
bool ReadInfoText(tessaly::CPackageReader& reader, tessaly::CInfoList& list,
                  LANGID nWindowLanguage);
