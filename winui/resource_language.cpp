#include "winui/resource_language.h"

namespace winui {

namespace {

LANGID& Chosen() {
    static LANGID nLanguage = kDefaultResourceLanguage;
    return nLanguage;
}

}  // namespace

void SetResourceLanguage(LANGID nLanguage) {
    Chosen() = nLanguage;
}

LANGID ResourceLanguage() {
    return Chosen();
}

HRSRC FindResourceIn(HINSTANCE hInstance, LPCWSTR pszType, LPCWSTR pszName, LANGID nLanguage) {
    return ::FindResourceExW(hInstance ? hInstance : ::GetModuleHandleW(nullptr), pszType, pszName,
                             nLanguage);
}

HRSRC FindWindowResource(HINSTANCE hInstance, LPCWSTR pszType, LPCWSTR pszName) {
    if (const HRSRC hInfo = FindResourceIn(hInstance, pszType, pszName, ResourceLanguage()))
        return hInfo;
    return FindResourceIn(hInstance, pszType, pszName, kDefaultResourceLanguage);
}

}  // namespace winui
