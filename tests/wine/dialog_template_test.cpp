// Dialog templates read for their font and texts, and made again in another typeface.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "winui/dialog_template.h"

namespace {

using tessaly::WString;

// Builds an extended dialog template field by field, as the resource compiler lays it out.
class TemplateBuilder {
  public:
    void Word(WORD w) { m_bytes.insert(m_bytes.end(), {BYTE(w & 0xFF), BYTE(w >> 8)}); }
    void Dword(DWORD d) {
        Word(static_cast<WORD>(d & 0xFFFF));
        Word(static_cast<WORD>(d >> 16));
    }
    void String(const WString& s) {
        for (char16_t c : s)
            Word(c);
        Word(0);
    }
    void Align() {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

  private:
    std::vector<BYTE> m_bytes;
};

struct Item {
    int nId;
    WORD nClassOrdinal;  // 0x0080 button, 0x0082 static
    WString strText;
};

// A DIALOGEX with the caption, a FONT of 9 points in strFace, and the items.
std::vector<BYTE> MakeTemplate(const WString& strCaption, const WString& strFace,
                               const std::vector<Item>& items) {
    TemplateBuilder b;
    b.Word(1);
    b.Word(0xFFFF);
    b.Dword(0);  // help id
    b.Dword(0);  // extended style
    b.Dword(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    b.Word(static_cast<WORD>(items.size()));
    for (const WORD v : std::initializer_list<WORD>{0, 0, 200, 100})
        b.Word(v);
    b.Word(0);  // no menu
    b.Word(0);  // the dialog class
    b.String(strCaption);
    b.Word(9);
    b.Word(FW_NORMAL);
    b.Word(0x0100);  // not italic, character set 1
    b.String(strFace);
    for (const Item& item : items) {
        b.Align();
        b.Dword(0);
        b.Dword(0);
        b.Dword(WS_CHILD | WS_VISIBLE);
        for (const WORD v : std::initializer_list<WORD>{10, 10, 100, 14})
            b.Word(v);
        b.Dword(static_cast<DWORD>(item.nId));
        b.Word(0xFFFF);
        b.Word(item.nClassOrdinal);
        b.String(item.strText);
        b.Word(0);  // no creation data
    }
    return b.Bytes();
}

const std::vector<Item> kItems = {
    {1002, 0x0080, u"英文版 转 繁中版"}, {-1, 0x0082, u""}, {1010, 0x0082, u"还原存档…"}};

TEST(DialogTemplate, ReadsTheFontAndTheTexts) {
    const auto info =
        winui::ReadDialogTemplate(MakeTemplate(u"关于 Tessaly", u"MS Shell Dlg", kItems));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->font.strFace, u"MS Shell Dlg");
    EXPECT_EQ(info->font.nPointSize, 9);
    EXPECT_EQ(info->font.nWeight, FW_NORMAL);
    EXPECT_EQ(info->font.nCharSet, 1);
    EXPECT_EQ(info->texts,
              (std::vector<WString>{u"关于 Tessaly", u"英文版 转 繁中版", u"还原存档…"}));
}

TEST(DialogTemplate, RefusesTemplatesCutShortOrWithoutAFont) {
    const std::vector<BYTE> whole = MakeTemplate(u"x", u"MS Shell Dlg", kItems);
    for (size_t n : {size_t{0}, size_t{10}, size_t{30}, whole.size() - 1})
        EXPECT_FALSE(winui::ReadDialogTemplate(std::vector<BYTE>(whole.begin(), whole.begin() + n)))
            << n << " bytes";
    std::vector<BYTE> noFont = whole;
    noFont[12] &= static_cast<BYTE>(~DS_SETFONT);  // the style's low byte
    EXPECT_FALSE(winui::ReadDialogTemplate(noFont));
}

// A face one character longer or shorter moves the controls by two bytes, which the padding
// before them must take up: the system then makes the same dialog in the new face.
TEST(DialogTemplate, MadeAgainInAnotherFaceIsTheSameDialogInThatFace) {
    const std::vector<BYTE> original = MakeTemplate(u"标题", u"MS Shell Dlg", kItems);
    const auto info = winui::ReadDialogTemplate(original);
    ASSERT_TRUE(info);
    for (const WString& strFace : {WString(u"SimSun"), WString(u"Tahoma"), WString(u"Arial"),
                                   WString(u"WenQuanYi Micro Hei")}) {
        const std::vector<BYTE> copy = winui::WithTypeface(original, *info, strFace);
        const auto again = winui::ReadDialogTemplate(copy);
        ASSERT_TRUE(again) << std::string(strFace.begin(), strFace.end());
        EXPECT_EQ(again->font.strFace, strFace);
        EXPECT_EQ(again->font.nPointSize, 9);
        EXPECT_EQ(again->texts, info->texts);

        const HWND hDialog = ::CreateDialogIndirectParamW(
            ::GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()), nullptr,
            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
        ASSERT_TRUE(hDialog);
        LOGFONTW lf{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hDialog, WM_GETFONT, 0, 0)), sizeof(lf),
                     &lf);
        EXPECT_EQ(WString(reinterpret_cast<const char16_t*>(lf.lfFaceName)), strFace);
        wchar_t sz[64] = {};
        ::GetDlgItemTextW(hDialog, 1010, sz, 64);
        EXPECT_EQ(WString(reinterpret_cast<const char16_t*>(sz)), u"还原存档…");
        EXPECT_TRUE(::GetDlgItem(hDialog, 1002));
        ::DestroyWindow(hDialog);
    }
}

}  // namespace
