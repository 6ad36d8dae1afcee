#include "winui/dialog_template.h"

#include <algorithm>
#include <cstring>

#include "winui/resource_language.h"
#include "winui/window_owners.h"

namespace winui {

namespace {

constexpr size_t Align4(size_t n) {
    return (n + 3) & ~size_t{3};
}

// Reads a template's fields in order; any read past the end marks it cut short.
class CTemplateReader {
  public:
    explicit CTemplateReader(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_bOk; }
    size_t Offset() const { return m_nOffset; }
    void Skip(size_t n) { Need(n) ? void(m_nOffset += n) : void(); }
    void AlignTo4() { m_nOffset = std::min(Align4(m_nOffset), m_bytes.size()); }

    template <typename T>
    T Read() {
        T value{};
        if (Need(sizeof(T))) {
            std::memcpy(&value, m_bytes.data() + m_nOffset, sizeof(T));
            m_nOffset += sizeof(T);
        }
        return value;
    }

    // A NUL-terminated UTF-16 string.
    tessaly::WString String() {
        tessaly::WString text;
        for (char16_t ch; m_bOk && (ch = Read<char16_t>()) != 0;)
            text += ch;
        return text;
    }

    // A menu, class or title field: none (0), an ordinal (0xFFFF and a number), or a string.
    std::optional<tessaly::WString> StringOrOrdinal() {
        const auto first = Read<WORD>();
        if (first == 0)
            return std::nullopt;
        if (first == 0xFFFF) {
            Read<WORD>();
            return std::nullopt;
        }
        m_nOffset -= sizeof(WORD);
        return String();
    }

  private:
    bool Need(size_t n) {
        if (m_bOk && m_bytes.size() - m_nOffset >= n)
            return true;
        m_bOk = false;
        return false;
    }

    const std::vector<BYTE>& m_bytes;
    size_t m_nOffset = 0;
    bool m_bOk = true;
};

}  // namespace

std::optional<DialogTemplateInfo> ReadDialogTemplate(const std::vector<BYTE>& bytes) {
    CTemplateReader in(bytes);
    const auto nVersion = in.Read<WORD>();
    const auto nSignature = in.Read<WORD>();
    in.Skip(2 * sizeof(DWORD));  // help id, extended style
    const auto dwStyle = in.Read<DWORD>();
    const auto nItems = in.Read<WORD>();
    in.Skip(4 * sizeof(short));  // x, y, cx, cy
    if (!in.Ok() || nVersion != 1 || nSignature != 0xFFFF || !(dwStyle & DS_SETFONT))
        return std::nullopt;
    DialogTemplateInfo info;
    in.StringOrOrdinal();  // menu
    in.StringOrOrdinal();  // window class
    info.texts.push_back(in.String());
    info.font.nPointSize = in.Read<WORD>();
    info.font.nWeight = in.Read<WORD>();
    info.font.bItalic = in.Read<BYTE>();
    info.font.nCharSet = in.Read<BYTE>();
    info.nFaceOffset = in.Offset();
    info.font.strFace = in.String();
    in.AlignTo4();
    info.nItemsOffset = in.Offset();
    for (WORD i = 0; i < nItems && in.Ok(); ++i) {
        in.AlignTo4();
        in.Skip(3 * sizeof(DWORD) + 4 * sizeof(short) + sizeof(DWORD));  // ..., style, rect, id
        in.StringOrOrdinal();                                            // class
        if (auto strTitle = in.StringOrOrdinal(); strTitle && !strTitle->empty())
            info.texts.push_back(std::move(*strTitle));
        in.Skip(in.Read<WORD>());  // creation data
    }
    if (!in.Ok())
        return std::nullopt;
    return info;
}

std::vector<BYTE> WithTypeface(const std::vector<BYTE>& bytes, const DialogTemplateInfo& info,
                               const tessaly::WString& strFace) {
    std::vector<BYTE> copy(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(info.nFaceOffset));
    const auto* pFace = reinterpret_cast<const BYTE*>(strFace.c_str());
    copy.insert(copy.end(), pFace, pFace + (strFace.size() + 1) * sizeof(char16_t));
    copy.resize(Align4(copy.size()), 0);
    copy.insert(copy.end(), bytes.begin() + static_cast<ptrdiff_t>(info.nItemsOffset), bytes.end());
    return copy;
}

namespace {

std::vector<BYTE> ResourceBytes(HINSTANCE hInstance, HRSRC hInfo) {
    if (!hInstance)
        hInstance = ::GetModuleHandleW(nullptr);
    const HGLOBAL hResource = hInfo ? ::LoadResource(hInstance, hInfo) : nullptr;
    const auto* pBytes = hResource ? static_cast<const BYTE*>(::LockResource(hResource)) : nullptr;
    if (!pBytes)
        return {};
    return std::vector<BYTE>(pBytes, pBytes + ::SizeofResource(hInstance, hInfo));
}

}  // namespace

std::vector<BYTE> LoadDialogTemplate(HINSTANCE hInstance, UINT nId) {
    return ResourceBytes(hInstance,
                         FindWindowResource(hInstance, RT_DIALOG, MAKEINTRESOURCEW(nId)));
}

std::vector<BYTE> LoadDialogTemplateIn(HINSTANCE hInstance, UINT nId, LANGID nLanguage) {
    return ResourceBytes(hInstance,
                         FindResourceIn(hInstance, RT_DIALOG, MAKEINTRESOURCEW(nId), nLanguage));
}

LOGFONTW DialogLogFont(const DialogTemplateFont& font) {
    const CClientDC screen(nullptr);
    LOGFONTW lf{};
    lf.lfHeight = -::MulDiv(font.nPointSize, ::GetDeviceCaps(screen.Get(), LOGPIXELSY), 72);
    lf.lfWeight = font.nWeight;
    lf.lfItalic = font.bItalic;
    lf.lfCharSet = font.nCharSet;
    const size_t n = std::min(font.strFace.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::memcpy(lf.lfFaceName, font.strFace.data(), n * sizeof(wchar_t));
    return lf;
}

}  // namespace winui
