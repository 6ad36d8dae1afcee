// The user's own folders and environment, as the system reports them.
#pragma once

#include "platform/wide_string.h"

namespace tessaly {

// The value of an environment variable; empty when it is not set.
WString EnvironmentVariable(const char* szName);

// The user's home folder: $HOME when it is an absolute path, else the user database's entry
// (%USERPROFILE% on Windows); empty when unknown.
WString HomeFolder();

// The user's documents folder, without a trailing separator, where the system has one (Windows);
// empty elsewhere or when the shell gives none.
WString DocumentsFolder();

// Tessaly's own folder for what it keeps between runs, outside every game's folders:
// %LOCALAPPDATA%\Tessaly on Windows, $XDG_STATE_HOME/tessaly (~/.local/state/tessaly) elsewhere;
// empty when neither the variable nor the home folder is known. Not created here.
WString AppStateFolder();

}  // namespace tessaly
