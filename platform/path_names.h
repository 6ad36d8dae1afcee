// Splitting and joining paths as text, with the system's separators.
#pragma once

#include "platform/wide_string.h"

namespace tessaly {

// The folder part of a path, without a trailing separator ("." when there is none).
WString ParentFolder(const WString& strPath);

// The last component of a path.
WString FileNameOf(const WString& strPath);

// True when the path does not depend on the current folder ("/x"; on Windows "C:\\x", "\\x",
// "\\\\server\\share").
bool IsAbsolutePath(const WString& strPath);

// strFolder and strName with one separator between them.
WString JoinPath(const WString& strFolder, const WString& strName);

}  // namespace tessaly
