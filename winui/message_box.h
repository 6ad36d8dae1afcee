// Message boxes captioned with the application's name.
#pragma once

#include <windows.h>

#include "platform/wide_string.h"

namespace winui {

// Shows a box over the active window; with no icon given, an OK box gets the exclamation icon.
int AfxMessageBox(const tessaly::WString& strText, UINT nType = MB_OK);

// The caption of every message box: the executable's name without its extension.
tessaly::WString MessageBoxCaption();

}  // namespace winui
