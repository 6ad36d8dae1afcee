// The user's own folders and environment, as the system reports them.
#pragma once

#include "platform/wide_string.h"

namespace tessaly {

// The value of an environment variable; empty when it is not set.
WString EnvironmentVariable(const char* szName);

// The user's home folder: $HOME, else the user database's entry (%USERPROFILE% on Windows);
// empty when unknown.
WString HomeFolder();

// The user's documents folder, without a trailing separator, where the system has one (Windows);
// empty elsewhere or when the shell gives none.
WString DocumentsFolder();

}  // namespace tessaly
