// Library loading that never looks in the program's own folder.
#pragma once

#include <windows.h>

namespace winui {

// Makes System32 the only default search place for libraries loaded later.
void RestrictDllSearchToSystem32();

// Loads a system library from System32 by name; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* pszName);

}  // namespace winui
