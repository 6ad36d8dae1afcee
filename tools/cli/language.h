// The player's language, which picks the text of every tessaly-cli message.
#pragma once

#include <cstdint>

namespace tessaly::cli {

enum class Language { English, Chinese };

// The language of the locale variables' values (nullptr when unset): the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides, as POSIX orders them; Chinese when it
// starts with "zh", English otherwise.
Language LanguageFromLocale(const char* szLcAll, const char* szLcMessages, const char* szLang);

// The language of a Windows language identifier: Chinese for every LANG_CHINESE variant.
Language LanguageFromUiLanguage(uint16_t wLangId);

// The player's language as this system reports it: the locale variables on POSIX systems, the
// user's UI language on Windows.
Language DetectLanguage();

// The language that messages are printed in from now on; English until set.
void SetLanguage(Language language);
Language CurrentLanguage();

}  // namespace tessaly::cli
