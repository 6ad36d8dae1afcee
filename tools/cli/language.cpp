/*
 * Decides between Chinese and English from the system's settings and keeps the language in use in
 * one variable for the whole process. Detecting does not change it: the result has to be handed to
 * SetLanguage before CurrentLanguage reports it.
 */
#include "tools/cli/language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tessaly::cli {

namespace {

// Primary language of LANG_CHINESE in the low 10 bits of a language identifier.
constexpr uint16_t kPrimaryLanguageMask = 0x03FF;
constexpr uint16_t kLangChinese = 0x04;

Language g_language = Language::English;

}  // namespace

Language LanguageFromLocale(const char* szLcAll, const char* szLcMessages, const char* szLang) {
    for (const char* value : {szLcAll, szLcMessages, szLang}) {
        // The first non-empty value settles it even when it is not Chinese: LC_ALL "C" with LANG
        // "zh_CN.UTF-8" gives English.
        if (value && *value)
            return std::strncmp(value, "zh", 2) == 0 ? Language::Chinese : Language::English;
    }
    return Language::English;
}

Language LanguageFromUiLanguage(uint16_t wLangId) {
    // The mask drops the sublanguage bits: 0x0804 becomes 0x04, Chinese, while 0x0409 becomes
    // 0x09, English.
    return (wLangId & kPrimaryLanguageMask) == kLangChinese ? Language::Chinese : Language::English;
}

Language DetectLanguage() {
#ifdef _WIN32
    return LanguageFromUiLanguage(::GetUserDefaultUILanguage());
#else
    return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                              std::getenv("LANG"));
#endif
}

void SetLanguage(Language language) {
    g_language = language;
}

Language CurrentLanguage() {
    return g_language;
}

}  // namespace tessaly::cli
