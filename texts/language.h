// The player's language, which picks the text of every tessaly-cli message.
#pragma once

#include <cstdint>

namespace tessaly::cli {

// Chinese is written in Simplified characters; TraditionalChinese as players in Taiwan, Hong Kong
// and Macau read it.
enum class Language { English, Chinese, TraditionalChinese };

// The language of the locale variables' values (nullptr when unset): the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides, as POSIX orders them. A "zh" locale is
// Traditional Chinese when it names the Hant script or the territory TW, HK or MO (zh_TW.UTF-8,
// zh-Hant-TW, zh_HK), Chinese otherwise; any other locale is English.
Language LanguageFromLocale(const char* szLcAll, const char* szLcMessages, const char* szLang);

// The language of a Windows language identifier: Traditional Chinese for the Traditional, Hong
// Kong and Macau variants of LANG_CHINESE and for zh-Hant, Chinese for the others.
Language LanguageFromUiLanguage(uint16_t wLangId);

// The player's language as this system reports it: the locale variables on POSIX systems, the
// user's UI language on Windows.
Language DetectLanguage();

// The language that messages are printed in from now on; English until set.
void SetLanguage(Language language);
Language CurrentLanguage();

// The one of a text's three versions that the current language reads; where the Traditional one
// is missing (nullptr), the Simplified one, which a Traditional reader can still follow.
const char* InCurrentLanguage(const char* szEnglish, const char* szChinese,
                              const char* szTraditional);

}  // namespace tessaly::cli
