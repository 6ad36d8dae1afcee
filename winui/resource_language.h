// The language of the texts and dialogs that the program's windows show, and the loading of a
// resource in it: the program chooses one of its resources' languages at start, and every load
// names it, so that the system's resource loader never picks among them by its own order.
#pragma once

#include <windows.h>

namespace winui {

// The language that the program's resources are written in first: every text and dialog exists
// in it. Chinese (PRC).
constexpr LANGID kDefaultResourceLanguage = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

// Makes nLanguage the language of every text and dialog loaded from now on.
void SetResourceLanguage(LANGID nLanguage);

// The language chosen by SetResourceLanguage; kDefaultResourceLanguage until then.
LANGID ResourceLanguage();

// The resource of a type and name in nLanguage; null when the module has none in that language.
HRSRC FindResourceIn(HINSTANCE hInstance, LPCWSTR pszType, LPCWSTR pszName, LANGID nLanguage);

// The resource in ResourceLanguage(), or in kDefaultResourceLanguage where that one lacks it.
HRSRC FindWindowResource(HINSTANCE hInstance, LPCWSTR pszType, LPCWSTR pszName);

}  // namespace winui
