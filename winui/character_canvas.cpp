#include "winui/character_canvas.h"

// After windows.h, whose types it uses.
#include <usp10.h>

#include <algorithm>

#include "winui/dll_loading.h"

namespace winui {

namespace {

// Uniscribe's string functions, from usp10.dll in System32 (not a known DLL, so not imported).
struct Uniscribe {
    decltype(&::ScriptStringAnalyse) pAnalyse = nullptr;
    decltype(&::ScriptStringOut) pOut = nullptr;
    decltype(&::ScriptStringFree) pFree = nullptr;

    bool IsLoaded() const { return pAnalyse && pOut && pFree; }
};

const Uniscribe& UniscribeFunctions() {
    static const Uniscribe functions = [] {
        Uniscribe f;
        if (const HMODULE hModule = LoadSystemLibrary(L"usp10.dll")) {
            const auto get = [&](const char* pszName) {
                return reinterpret_cast<void*>(::GetProcAddress(hModule, pszName));
            };
            f.pAnalyse = reinterpret_cast<decltype(f.pAnalyse)>(get("ScriptStringAnalyse"));
            f.pOut = reinterpret_cast<decltype(f.pOut)>(get("ScriptStringOut"));
            f.pFree = reinterpret_cast<decltype(f.pFree)>(get("ScriptStringFree"));
        }
        return f;
    }();
    return functions;
}

// Draws as an edit field draws a line: glyphs, with font fallback and linking asked for.
bool DrawByUniscribe(HDC hdc, wchar_t ch) {
    const Uniscribe& usp = UniscribeFunctions();
    if (!usp.IsLoaded())
        return false;
    SCRIPT_STRING_ANALYSIS ssa = nullptr;
    if (FAILED(usp.pAnalyse(hdc, &ch, 1, 32, -1, SSA_LINK | SSA_FALLBACK | SSA_GLYPHS, -1, nullptr,
                            nullptr, nullptr, nullptr, nullptr, &ssa)))
        return false;
    usp.pOut(ssa, 1, 1, 0, nullptr, 0, 0, FALSE);
    usp.pFree(&ssa);
    return true;
}

}  // namespace

CCharacterCanvas::CCharacterCanvas(const LOGFONTW& font)
    : m_dc(::CreateCompatibleDC(nullptr)), m_font(::CreateFontIndirectW(&font)) {
    if (!m_dc.IsValid() || !m_font.IsValid())
        return;
    m_selectedFont.emplace(m_dc.Get(), m_font.Get());
    TEXTMETRICW tm{};
    ::GetTextMetricsW(m_dc.Get(), &tm);
    m_cx = std::max<LONG>(tm.tmMaxCharWidth, tm.tmHeight) * 2;
    m_cy = tm.tmHeight + 2;
    BITMAPINFO bmi{};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), m_cx, -m_cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    m_bitmap.Reset(::CreateDIBSection(m_dc.Get(), &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0));
    if (!m_bitmap.IsValid())
        return;
    m_selectedBitmap.emplace(m_dc.Get(), m_bitmap.Get());
    m_pBits = static_cast<const BYTE*>(pBits);
}

std::vector<BYTE> CCharacterCanvas::Draw(wchar_t ch, TextDrawing how) {
    const RECT rc{0, 0, m_cx, m_cy};
    ::SetBkColor(m_dc.Get(), RGB(255, 255, 255));
    ::SetTextColor(m_dc.Get(), RGB(0, 0, 0));
    ::ExtTextOutW(m_dc.Get(), 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    if (how == TextDrawing::Gdi)
        ::ExtTextOutW(m_dc.Get(), 1, 1, 0, nullptr, &ch, 1, nullptr);
    else if (!DrawByUniscribe(m_dc.Get(), ch))
        return {};
    ::GdiFlush();
    return std::vector<BYTE>(m_pBits, m_pBits + static_cast<size_t>(m_cx) * m_cy * 4);
}

}  // namespace winui
