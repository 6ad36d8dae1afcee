// The language of Tessaly.exe's window, from Windows' display language.
#pragma once

#include <windows.h>

// Traditional Chinese (0x0404) where the display language is written in Traditional characters
// (Chinese of Taiwan, Hong Kong or Macau, or zh-Hant); Chinese (PRC), the window's own language,
// for every other display language.
LANGID WindowLanguageFor(LANGID nDisplayLanguage);

// The window's language for the user running it (GetUserDefaultUILanguage).
LANGID WindowLanguage();
