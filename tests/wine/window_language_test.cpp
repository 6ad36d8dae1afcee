// The window's language: which display languages get Traditional Chinese, the texts loaded in the
// chosen language whatever order the resources are in, and Tessaly.exe's resources, which hold
// every text and dialog in both languages alike.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/file_error_texts.h"
#include "app/note_texts.h"
#include "app/startup_steps.h"
#include "app/window_language.h"
#include "convert/restore.h"
#include "package/package_resource.h"
#include "platform/file_exception.h"
#include "resource.h"
#include "tests/test_support.h"
#include "winui/dialog_template.h"
#include "winui/file_error_message.h"
#include "winui/resource_language.h"
#include "winui/window_text.h"

namespace {

using tessaly::CFileException;
using tessaly::WString;

constexpr LANGID kSimplified = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
constexpr LANGID kTraditional = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL);

TEST(WindowLanguage, TraditionalWhereTheDisplayLanguageIsTraditionalChinese) {
    const struct {
        LANGID nDisplay;
        LANGID nWindow;
    } cases[] = {
        {0x0404, kTraditional},  // zh-TW
        {0x0C04, kTraditional},  // zh-HK
        {0x1404, kTraditional},  // zh-MO
        {0x7C04, kTraditional},  // zh-Hant
        {0x0804, kSimplified},   // zh-CN
        {0x1004, kSimplified},   // zh-SG
        {0x0004, kSimplified},   // zh-Hans
        {0x0409, kSimplified},   // en-US
        {0x0411, kSimplified},   // ja-JP
        {0x0000, kSimplified},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowLanguageFor(c.nDisplay), c.nWindow) << std::hex << c.nDisplay;
}

// Sets the window's language for one test, and the default again after it.
class CLanguageScope {
  public:
    explicit CLanguageScope(LANGID nLanguage) { winui::SetResourceLanguage(nLanguage); }
    ~CLanguageScope() { winui::SetResourceLanguage(winui::kDefaultResourceLanguage); }
    CLanguageScope(const CLanguageScope&) = delete;
    CLanguageScope& operator=(const CLanguageScope&) = delete;
};

// This test program carries the file errors' string table in both languages (file_errors.rc),
// which the system's resource directory orders Traditional (0x0404) first; the chosen one is shown.
TEST(WindowLanguage, FileErrorsInTheChosenLanguage) {
    const WString path = u"C:\\存檔\\save.dat";
    const CFileException notFound(CFileException::fileNotFound, CFileException::opRead, path);
    const CFileException backupDenied(CFileException::accessDenied, CFileException::opBackup, path);
    const struct {
        LANGID nLanguage;
        const CFileException* pError;
        const char16_t* expected;
    } cases[] = {
        {kTraditional, &notFound, u"找不到 C:\\存檔\\save.dat。"},
        {kTraditional, &backupDenied,
         u"無法建立備份，目標存檔沒有變更。存取 C:\\存檔\\save.dat 遭到拒絕。"},
        {kSimplified, &notFound, u"没有找到 C:\\存檔\\save.dat。"},
        {kSimplified, &backupDenied,
         u"无法创建备份，目标存档未被改动。拒绝访问 C:\\存檔\\save.dat。"},
    };
    for (const auto& c : cases) {
        const CLanguageScope language(c.nLanguage);
        EXPECT_EQ(winui::FileErrorMessage(*c.pError, WindowFileErrorTextId(*c.pError)), c.expected)
            << tessaly::Utf8FromWide(c.expected);
    }
}

// Tessaly.exe beside this program's build folder, loaded for its resources only.
class CTessalyResources {
  public:
    CTessalyResources() {
        wchar_t szSelf[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, szSelf, MAX_PATH);
        std::wstring strPath = szSelf;
        strPath = strPath.substr(0, strPath.find_last_of(L"\\/") + 1) + L"..\\..\\app\\Tessaly.exe";
        m_hModule = ::LoadLibraryExW(strPath.c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }
    ~CTessalyResources() {
        if (m_hModule)
            ::FreeLibrary(m_hModule);
    }
    CTessalyResources(const CTessalyResources&) = delete;
    CTessalyResources& operator=(const CTessalyResources&) = delete;

    HMODULE Get() const { return m_hModule; }

    // The numeric names of the resources of a type.
    std::vector<WORD> Names(LPCWSTR pszType) const {
        std::vector<WORD> names;
        ::EnumResourceNamesW(
            m_hModule, pszType,
            [](HMODULE, LPCWSTR, LPWSTR pszName, LONG_PTR lParam) -> BOOL {
                if (IS_INTRESOURCE(pszName))
                    reinterpret_cast<std::vector<WORD>*>(lParam)->push_back(
                        static_cast<WORD>(reinterpret_cast<ULONG_PTR>(pszName)));
                return TRUE;
            },
            reinterpret_cast<LONG_PTR>(&names));
        return names;
    }

    std::set<LANGID> Languages(LPCWSTR pszType, WORD nName) const {
        std::set<LANGID> languages;
        ::EnumResourceLanguagesW(
            m_hModule, pszType, MAKEINTRESOURCEW(nName),
            [](HMODULE, LPCWSTR, LPCWSTR, WORD nLanguage, LONG_PTR lParam) -> BOOL {
                reinterpret_cast<std::set<LANGID>*>(lParam)->insert(nLanguage);
                return TRUE;
            },
            reinterpret_cast<LONG_PTR>(&languages));
        return languages;
    }

  private:
    HMODULE m_hModule = nullptr;
};

// Characters that only Simplified writing has, each beside its Traditional form, among those the
// window's texts and info texts use.
constexpr char16_t kSimplifiedOnly[] =
    u"档转换还关闭确复删这个时间进戏运别请读写没无为说历记录备损坏检结标较问题盘统锁错误径夹试让过"
    u"选择两于云体冲动区变号后启块坛并条栏欢点称签编网联认讨议设论里链来";
constexpr char16_t kTraditionalOnly[] =
    u"檔轉換還關閉確復刪這個時間進戲運別請讀寫沒無為說歷記錄備損壞檢結標較問題盤統鎖錯誤徑夾試讓過"
    u"選擇兩於雲體衝動區變號後啟塊壇並條欄歡點稱籤編網聯認討議設論裡鏈來";
static_assert(sizeof(kSimplifiedOnly) == sizeof(kTraditionalOnly), "one Traditional form each");

// The characters of text found in chars.
WString CharactersAmong(const WString& text, const char16_t* chars) {
    WString found;
    for (char16_t c : text)
        if (std::char_traits<char16_t>::find(chars, std::char_traits<char16_t>::length(chars), c))
            found += c;
    return found;
}

// The numbered places (%1 to %9) of a text.
std::multiset<char16_t> Places(const WString& text) {
    std::multiset<char16_t> places;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'%' && text[i + 1] >= u'1' && text[i + 1] <= u'9')
            places.insert(text[i + 1]);
    return places;
}

TEST(WindowResources, EveryTextInBothLanguagesWithTheSamePlaces) {
    const CTessalyResources exe;
    ASSERT_NE(exe.Get(), nullptr) << "Tessaly.exe is not in ..\\..\\app beside this test";
    size_t nTexts = 0;
    for (const WORD nBlock : exe.Names(RT_STRING)) {
        EXPECT_EQ(exe.Languages(RT_STRING, nBlock), (std::set<LANGID>{kSimplified, kTraditional}))
            << "string block " << nBlock;
        for (UINT nId = (nBlock - 1u) * 16; nId < nBlock * 16u; ++nId) {
            const WString simplified = winui::LoadResourceStringIn(nId, kSimplified, exe.Get());
            const WString traditional = winui::LoadResourceStringIn(nId, kTraditional, exe.Get());
            SCOPED_TRACE(tessaly::Utf8FromWide(simplified) + " / " +
                         tessaly::Utf8FromWide(traditional));
            EXPECT_EQ(simplified.empty(), traditional.empty()) << "string " << nId;
            EXPECT_EQ(Places(simplified), Places(traditional)) << "string " << nId;
            EXPECT_EQ(CharactersAmong(traditional, kSimplifiedOnly), u"") << "string " << nId;
            EXPECT_EQ(CharactersAmong(simplified, kTraditionalOnly), u"") << "string " << nId;
            nTexts += simplified.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(nTexts, 60u);
}

// The runs of Latin letters and digits of a text, in order: names, numbers and paths that a text
// keeps in every language.
std::vector<WString> LatinWords(const WString& text) {
    std::vector<WString> words;
    WString word;
    for (char16_t c : text + u" ") {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// The info text that the window shows in nLanguage, read from Tessaly.exe's embedded package as
// the window reads it; empty when it cannot be read.
tessaly::CInfoList ShownInfoText(const CTessalyResources& exe, LANGID nLanguage) {
    tessaly::CInfoList list;
    const HRSRC hPackage = ::FindResourceW(exe.Get(), MAKEINTRESOURCEW(IDR_INFO_PACKAGE), L"DATA");
    const HGLOBAL hBytes = hPackage ? ::LoadResource(exe.Get(), hPackage) : nullptr;
    const auto* pBytes =
        hBytes ? static_cast<const unsigned char*>(::LockResource(hBytes)) : nullptr;
    if (!pBytes)
        return list;
    const tessaly::test::TempDir dir;
    const auto path = dir / "info.sogp";
    tessaly::test::WriteFileBytes(
        path, tessaly::test::Bytes(pBytes, pBytes + ::SizeofResource(exe.Get(), hPackage)));
    tessaly::CPackageReader reader;
    if (reader.Open(tessaly::test::Wide(path), 0) == 1)
        ReadInfoText(reader, list, nLanguage);
    return list;
}

// The info texts of both languages: the same records, the same lines, names and numbers in each
// text, each written in its own characters, and the usage naming the buttons by the captions the
// window gives them in that language.
TEST(WindowResources, InfoTextsInBothLanguagesWithTheSameRecords) {
    const CTessalyResources exe;
    ASSERT_NE(exe.Get(), nullptr);
    const tessaly::CInfoList simplified = ShownInfoText(exe, kSimplified);
    const tessaly::CInfoList traditional = ShownInfoText(exe, kTraditional);
    ASSERT_GE(simplified.m_records.size(), 4u);
    ASSERT_EQ(traditional.m_records.size(), simplified.m_records.size());
    const auto lines = [](const WString& text) {
        return std::count(text.begin(), text.end(), u'\n');
    };
    for (size_t i = 0; i < simplified.m_records.size(); ++i) {
        const tessaly::InfoRecord& s = simplified.m_records[i];
        const tessaly::InfoRecord& t = traditional.m_records[i];
        EXPECT_EQ(t.nNumber, s.nNumber) << "record " << i;
        const WString tessaly::InfoRecord::*texts[] = {
            &tessaly::InfoRecord::strText1, &tessaly::InfoRecord::strText2,
            &tessaly::InfoRecord::strText3, &tessaly::InfoRecord::strText4,
            &tessaly::InfoRecord::strText5, &tessaly::InfoRecord::strText6,
            &tessaly::InfoRecord::strText7};
        for (const auto pText : texts) {
            SCOPED_TRACE(tessaly::Utf8FromWide(s.*pText) + " / " + tessaly::Utf8FromWide(t.*pText));
            EXPECT_EQ((t.*pText).empty(), (s.*pText).empty()) << "record " << i;
            EXPECT_EQ(lines(t.*pText), lines(s.*pText)) << "record " << i;
            EXPECT_EQ(LatinWords(t.*pText), LatinWords(s.*pText)) << "record " << i;
            EXPECT_EQ(CharactersAmong(t.*pText, kSimplifiedOnly), u"") << "record " << i;
            EXPECT_EQ(CharactersAmong(s.*pText, kTraditionalOnly), u"") << "record " << i;
        }
    }
    const struct {
        LANGID nLanguage;
        const tessaly::CInfoList& list;
    } languages[] = {{kSimplified, simplified}, {kTraditional, traditional}};
    for (const auto& l : languages) {
        const WString& usage = l.list.m_records[3].strText5;
        for (const UINT nCaption :
             {IDS_COMMAND_EN_TO_TC, IDS_COMMAND_TC_TO_EN, IDS_RESTORE_ITEM, IDS_COMMAND_RESTORE}) {
            const WString caption = winui::LoadResourceStringIn(nCaption, l.nLanguage, exe.Get());
            EXPECT_NE(usage.find(caption), WString::npos)
                << std::hex << l.nLanguage << ": " << tessaly::Utf8FromWide(caption);
        }
    }
}

// Reads a dialog template's fields in order, as the resource compiler lays them out.
class CFieldReader {
  public:
    explicit CFieldReader(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    bool Ok() const { return m_bOk; }
    WORD Word() {
        if (m_nAt + 2 > m_bytes.size()) {
            m_bOk = false;
            return 0;
        }
        const WORD w = static_cast<WORD>(m_bytes[m_nAt] | m_bytes[m_nAt + 1] << 8);
        m_nAt += 2;
        return w;
    }
    DWORD Dword() {
        const DWORD nLow = Word();
        return nLow | static_cast<DWORD>(Word()) << 16;
    }
    // A NUL-terminated string, or an ordinal (0xFFFF and a number) as "#number".
    std::wstring StringOrOrdinal() {
        WORD w = Word();
        if (w == 0xFFFF)
            return L"#" + std::to_wstring(Word());
        std::wstring text;
        for (; m_bOk && w != 0; w = Word())
            text += static_cast<wchar_t>(w);
        return text;
    }
    void Align() { m_nAt = (m_nAt + 3) & ~size_t{3}; }
    void Skip(size_t n) { m_nAt += n; }

  private:
    const std::vector<BYTE>& m_bytes;
    size_t m_nAt = 0;
    bool m_bOk = true;
};

// What a dialog template holds apart from its texts: the dialog's style, size and font, and each
// control's style, place, size, id and class, in order; empty when it cannot be read.
std::vector<std::wstring> Layout(const std::vector<BYTE>& bytes) {
    CFieldReader in(bytes);
    std::wstring line;
    // Each field in its turn: the order of reads is the template's.
    const auto number = [&](DWORD n) { line += std::to_wstring(n) + L" "; };
    const auto text = [&](const std::wstring& s) { line += s + L"|"; };
    for (int i = 0; i < 4; ++i)  // version and signature, help id, extended style, style
        number(in.Dword());
    const WORD nItems = in.Word();
    for (int i = 0; i < 4; ++i)  // x, y, cx, cy
        number(in.Word());
    text(in.StringOrOrdinal());  // menu
    text(in.StringOrOrdinal());  // class
    in.StringOrOrdinal();        // caption
    for (int i = 0; i < 3; ++i)  // point size, weight, italic and character set
        number(in.Word());
    text(in.StringOrOrdinal());  // typeface
    std::vector<std::wstring> layout{line};
    for (WORD i = 0; i < nItems && in.Ok(); ++i) {
        in.Align();
        line.clear();
        for (int j = 0; j < 3; ++j)  // help id, extended style, style
            number(in.Dword());
        for (int j = 0; j < 4; ++j)  // x, y, cx, cy
            number(in.Word());
        number(in.Dword());          // id
        text(in.StringOrOrdinal());  // class
        in.StringOrOrdinal();        // text
        in.Skip(in.Word());          // creation data
        layout.push_back(line);
    }
    return in.Ok() ? layout : std::vector<std::wstring>();
}

TEST(WindowResources, EveryDialogInBothLanguagesWithTheSameControls) {
    const CTessalyResources exe;
    ASSERT_NE(exe.Get(), nullptr);
    const std::vector<WORD> dialogs = exe.Names(RT_DIALOG);
    EXPECT_EQ(dialogs.size(), 3u);
    for (const WORD nDialog : dialogs) {
        SCOPED_TRACE(nDialog);
        EXPECT_EQ(exe.Languages(RT_DIALOG, nDialog), (std::set<LANGID>{kSimplified, kTraditional}));
        const auto simplified =
            winui::ReadDialogTemplate(winui::LoadDialogTemplateIn(exe.Get(), nDialog, kSimplified));
        const auto traditional = winui::ReadDialogTemplate(
            winui::LoadDialogTemplateIn(exe.Get(), nDialog, kTraditional));
        ASSERT_TRUE(simplified && traditional);
        const auto layout = Layout(winui::LoadDialogTemplateIn(exe.Get(), nDialog, kSimplified));
        EXPECT_FALSE(layout.empty());
        EXPECT_EQ(Layout(winui::LoadDialogTemplateIn(exe.Get(), nDialog, kTraditional)), layout);
        EXPECT_EQ(simplified->texts.size(), traditional->texts.size());
        for (size_t i = 0; i < traditional->texts.size(); ++i)
            EXPECT_EQ(CharactersAmong(traditional->texts[i], kSimplifiedOnly), u"")
                << tessaly::Utf8FromWide(traditional->texts[i]);
    }
}

// Whatever language the system's loader would prefer, the chosen one is loaded: Traditional is
// first in the program's resources, and Chinese (PRC) is still what the window shows by default.
TEST(WindowResources, TheChosenLanguageIsLoaded) {
    const CTessalyResources exe;
    ASSERT_NE(exe.Get(), nullptr);
    constexpr UINT kAboutItem = 101;
    constexpr UINT kMainDialog = 102;
    const struct {
        LANGID nLanguage;
        const char16_t* szAboutItem;
        const char16_t* szCaption;
    } cases[] = {
        {kSimplified, u"关于 Tessaly(&A)...",
         u"《Vantarra》 PC 存档转换工具             by Quillet"},
        {kTraditional, u"關於 Tessaly(&A)...",
         u"《Vantarra》 PC 存檔轉換工具             by Quillet"},
    };
    for (const auto& c : cases) {
        const CLanguageScope language(c.nLanguage);
        EXPECT_EQ(winui::LoadResourceString(kAboutItem, exe.Get()), c.szAboutItem);
        const auto info =
            winui::ReadDialogTemplate(winui::LoadDialogTemplate(exe.Get(), kMainDialog));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->texts.at(0), c.szCaption);
    }
    // A language the program has no texts in falls back to Chinese (PRC), not to the first.
    const CLanguageScope english(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    EXPECT_EQ(winui::LoadResourceString(kAboutItem, exe.Get()), u"关于 Tessaly(&A)...");
}

// The notes a restore's box adds after its outcome, each naming its file, in the window's language.
TEST(WindowResources, RestoreNotesNameTheirFilesInTheWindowsLanguage) {
    const CTessalyResources exe;
    ASSERT_NE(exe.Get(), nullptr);
    const WString strHistory = u"C:\\Users\\u\\100%1 历史";
    const WString strLock = u"D:\\存档\\save.dat.lock";
    const WString strRoom = u"C:\\Users\\u\\100%1 历史\\index.room";
    const auto Report = [&](bool bHistoryConfirmed, std::vector<WString> leftBehind) {
        tessaly::RestoreReport report;
        report.strHistoryFolder = strHistory;
        report.bHistoryFlushConfirmed = bHistoryConfirmed;
        report.leftBehind = std::move(leftBehind);
        return report;
    };
    const struct {
        LANGID nLanguage;
        tessaly::RestoreReport report;
        const char16_t* szExpected;
    } cases[] = {
        {kSimplified, Report(true, {}), u""},
        {kSimplified, Report(false, {}),
         u"\r\n\r\n注意：被替换的存档已保存在备份历史 C:\\Users\\u\\100%1 历史 "
         u"中，但系统没有确认备份历史已写到磁盘上（无法刷新它的文件夹）；存档现在就在那里。"
         u"为保险起见，请稍等片刻再打开游戏。"},
        {kSimplified, Report(true, {strLock}),
         u"\r\n\r\n注意：无法删除 D:\\存档\\save.dat.lock；它没有任何用处，"
         u"下一次转换或还原会删除它，你也可以自己把它删掉。"},
        {kTraditional, Report(false, {strLock, strRoom}),
         u"\r\n\r\n注意：無法刪除 D:\\存档\\save.dat.lock；它沒有任何用處，"
         u"下一次轉換或還原會刪除它，你也可以自己把它刪掉。"
         u"\r\n\r\n注意：無法刪除 C:\\Users\\u\\100%1 历史\\index.room；它沒有任何用處，"
         u"下一次轉換或還原會刪除它，你也可以自己把它刪掉。"
         u"\r\n\r\n注意：被取代的存檔已保存在備份歷史 C:\\Users\\u\\100%1 历史 "
         u"中，但系統沒有確認備份歷史已寫到磁碟上（無法同步它的資料夾）；存檔現在就在那裡。"
         u"為了保險起見，請稍等片刻再開啟遊戲。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(tessaly::Utf8FromWide(c.szExpected));
        const CLanguageScope language(c.nLanguage);
        EXPECT_EQ(RestoreNotesText(c.report, exe.Get()), c.szExpected);
    }
}

}  // namespace
