#include "app/window_language.h"

#include "winui/resource_language.h"

namespace {

// The sublanguages of LANG_CHINESE written in Traditional characters: Taiwan, Hong Kong, Macau
// and zh-Hant (0x7C04).
constexpr WORD kTraditionalSublanguages[] = {SUBLANG_CHINESE_TRADITIONAL, SUBLANG_CHINESE_HONGKONG,
                                             SUBLANG_CHINESE_MACAU, 0x1F};

}  // namespace

LANGID WindowLanguageFor(LANGID nDisplayLanguage) {
    if (PRIMARYLANGID(nDisplayLanguage) == LANG_CHINESE)
        for (const WORD nSublanguage : kTraditionalSublanguages)
            if (SUBLANGID(nDisplayLanguage) == nSublanguage)
                return MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL);
    return winui::kDefaultResourceLanguage;
}

LANGID WindowLanguage() {
    return WindowLanguageFor(::GetUserDefaultUILanguage());
}
