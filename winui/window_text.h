// The texts of windows and of the string table, and the filling of a text's numbered places.
#pragma once

#include <windows.h>

#include <initializer_list>

#include "platform/wide_string.h"

namespace winui {

// The whole text of a window; empty when it has none or is no window.
tessaly::WString WindowText(HWND hWnd);

// The string resource nID of a module (null: the program's own) in the window's language
// (ResourceLanguage), or in the default language where that one lacks it; empty when there is none.
tessaly::WString LoadResourceString(UINT nID, HINSTANCE hInstance = nullptr);

// The string resource nID of a module in nLanguage alone; empty when there is none.
tessaly::WString LoadResourceStringIn(UINT nID, LANGID nLanguage, HINSTANCE hInstance = nullptr);

// strTemplate with each of %1 to %9 replaced by the argument of that number, in one pass, so that
// a "%" inside an argument (a path may hold one) stays as it is.
tessaly::WString FormatText(const tessaly::WString& strTemplate,
                            std::initializer_list<tessaly::WString> args);

}  // namespace winui
