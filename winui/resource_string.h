// Texts from the application's string table, and filling their numbered places.
#pragma once

#include <windows.h>

#include <initializer_list>

#include "platform/wide_string.h"

namespace winui {

// The string resource nID of the application's module, or empty when there is none.
tessaly::WString LoadResourceString(UINT nID);

// strTemplate with each of %1 to %9 replaced by the argument of that number, in one pass, so that
// a "%" inside an argument (a path may hold one) stays as it is.
tessaly::WString FormatText(const tessaly::WString& strTemplate,
                            std::initializer_list<tessaly::WString> args);

}  // namespace winui
