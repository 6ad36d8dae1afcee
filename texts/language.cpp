#include "texts/language.h"

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tessaly::cli {

namespace {

// A language identifier holds the primary language in its low 10 bits, the sublanguage above.
constexpr uint16_t kPrimaryLanguageMask = 0x03FF;
constexpr int kSublanguageShift = 10;
constexpr uint16_t kLangChinese = 0x04;
// The sublanguages of LANG_CHINESE written in Traditional characters: SUBLANG_CHINESE_TRADITIONAL,
// _HONGKONG and _MACAU, and 0x1F of zh-Hant (0x7C04).
constexpr uint16_t kTraditionalSublanguages[] = {0x01, 0x03, 0x05, 0x1F};

Language g_language = Language::English;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Whether a subtag after "zh" (a script or a territory) names where Traditional characters are
// written; a Hans script says the opposite, whatever territory follows.
std::optional<Language> ChineseOfSubtag(std::string_view subtag) {
    if (EqualsIgnoringCase(subtag, "Hans"))
        return Language::Chinese;
    for (std::string_view traditional : {"Hant", "TW", "HK", "MO"}) {
        if (EqualsIgnoringCase(subtag, traditional))
            return Language::TraditionalChinese;
    }
    return std::nullopt;
}

// The language of one locale name: POSIX's language[_territory][.codeset][@modifier], or a
// BCP 47 tag such as zh-Hant-TW, which some desktops set.
Language LanguageOfLocaleName(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    const size_t languageEnd = name.find_first_of("_-");
    if (!EqualsIgnoringCase(name.substr(0, languageEnd), "zh"))
        return Language::English;
    size_t start = languageEnd;
    while (start != std::string_view::npos) {
        const size_t end = name.find_first_of("_-", start + 1);
        const std::string_view subtag = name.substr(start + 1, end - start - 1);
        if (const std::optional<Language> chinese = ChineseOfSubtag(subtag))
            return *chinese;
        start = end;
    }
    return Language::Chinese;
}

}  // namespace

Language LanguageFromLocale(const char* szLcAll, const char* szLcMessages, const char* szLang) {
    for (const char* value : {szLcAll, szLcMessages, szLang}) {
        if (value && *value)
            return LanguageOfLocaleName(value);
    }
    return Language::English;
}

Language LanguageFromUiLanguage(uint16_t wLangId) {
    if ((wLangId & kPrimaryLanguageMask) != kLangChinese)
        return Language::English;
    const uint16_t sublanguage = wLangId >> kSublanguageShift;
    for (const uint16_t traditional : kTraditionalSublanguages) {
        if (sublanguage == traditional)
            return Language::TraditionalChinese;
    }
    return Language::Chinese;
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

const char* InCurrentLanguage(const char* szEnglish, const char* szChinese,
                              const char* szTraditional) {
    switch (g_language) {
        case Language::English:
            return szEnglish;
        case Language::Chinese:
            return szChinese;
        case Language::TraditionalChinese:
            return szTraditional ? szTraditional : szChinese;
    }
    return szEnglish;
}

}  // namespace tessaly::cli
