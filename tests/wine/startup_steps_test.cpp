// Tessaly.exe's start-up steps on real Win32: the package file's name, and reading the info
// text out of packages that hold it, lack it or hold it damaged.
#include "app/startup_steps.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/test_support.h"
#include "tools/pkg/package_writer.h"

namespace {

using tessaly::WString;
using tessaly::test::Bytes;
using tessaly::test::TempDir;

// An info text of two records as the program's text format writes them, UTF-16 LE with BOM; the
// second record's second block reads strBlock.
Bytes InfoText(const std::u16string& strBlock = u"l") {
    const std::u16string text =
        u"\uFEFF"
        u"\u2741\u262F0\u262Fa\u262F\r\n\u2741\u3294b\u3294c\u3294\r\n\u2741\u32A3\r\nd\r\n"
        u"\u2741\u32A5\r\ne\r\n\u2741\u329F\r\nf\r\n\u2741\u3295g\u2741\r\n"
        u"\u2741\u262F1\u262Fh\u262F\r\n\u2741\u3294i\u3294j\u3294\r\n\u2741\u32A3\r\nk\r\n"
        u"\u2741\u32A5\r\n" +
        strBlock + u"\r\n\u2741\u329F\r\nm\r\n\u2741\u3295n\u2741\r\n";
    Bytes bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    return bytes;
}

Bytes Package(const std::vector<tessaly::pkg::PackInput>& inputs) {
    Bytes package;
    std::string error;
    EXPECT_TRUE(tessaly::pkg::BuildPackage(inputs, 1, &package, &error)) << error;
    return package;
}

constexpr LANGID kSimplified = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
constexpr LANGID kTraditional = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL);

// Opens a package written to a file and reads its info text for a window in nLanguage.
bool ReadFrom(const TempDir& dir, const Bytes& package, tessaly::CInfoList& list,
              LANGID nLanguage = kSimplified) {
    const auto path = dir / "info.sogp";
    tessaly::test::WriteFileBytes(path, package);
    tessaly::CPackageReader reader;
    EXPECT_EQ(reader.Open(tessaly::test::Wide(path), 0), 1);
    return ReadInfoText(reader, list, nLanguage);
}

// A package's info text entry whose compressed data is damaged: inflating it fails.
Bytes DamagedEntry(const char16_t* szName) {
    Bytes damaged = Package({{szName, u"", InfoText(u"damaged")}});
    for (size_t i = damaged.size() - 16; i < damaged.size(); ++i)
        damaged[i] ^= 0xFF;
    return damaged;
}

TEST(ReadInfoText, ParsesTheEntryFoundAmongOthers) {
    TempDir dir;
    tessaly::CInfoList list;
    const Bytes package =
        Package({{u"banner.jpg", u"", Bytes(5000, 0x5A)}, {u"DLLUSE.TXT", u"", InfoText()}});
    ASSERT_TRUE(ReadFrom(dir, package, list));
    ASSERT_EQ(list.m_records.size(), 2u);
    EXPECT_EQ(list.m_records[1].nNumber, 1);
    EXPECT_EQ(list.m_records[1].strText4, u"k");
    EXPECT_EQ(list.m_records[1].strText5, u"l");
}

// The window's language picks the text: Traditional Chinese its own entry where the package has
// a readable one, and the text of Chinese (PRC) where not; every other language that one only.
TEST(ReadInfoText, TakesTheTextInTheWindowsLanguage) {
    TempDir dir;
    // The damaged entry comes last, where the damage reaches its compressed data.
    Bytes damagedTraditional = Package({{u"dlluse.txt", u"", InfoText(u"简体")}});
    const Bytes damaged = DamagedEntry(u"dlluse-zh-Hant.txt");
    damagedTraditional.insert(damagedTraditional.end(), damaged.begin(), damaged.end());
    const Bytes both = Package({{u"dlluse.txt", u"", InfoText(u"简体")},
                                {u"DLLUSE-ZH-HANT.TXT", u"", InfoText(u"繁體")},
                                {u"banner.jpg", u"", Bytes(300, 0x5A)}});
    const Bytes traditionalFirst = Package(
        {{u"dlluse-zh-Hant.txt", u"", InfoText(u"繁體")}, {u"dlluse.txt", u"", InfoText(u"简体")}});
    const Bytes simplifiedOnly = Package({{u"dlluse.txt", u"", InfoText(u"简体")}});
    Bytes unmarked = InfoText(u"繁體");
    unmarked.erase(unmarked.begin(), unmarked.begin() + 2);  // no byte order mark
    const Bytes noMark =
        Package({{u"dlluse.txt", u"", InfoText(u"简体")}, {u"dlluse-zh-Hant.txt", u"", unmarked}});
    const struct {
        const char* name;
        LANGID nLanguage;
        const Bytes& package;
        const char16_t* expected;
    } cases[] = {
        {"Traditional, both texts", kTraditional, both, u"繁體"},
        {"Traditional, its text first", kTraditional, traditionalFirst, u"繁體"},
        {"Traditional, no text of its own", kTraditional, simplifiedOnly, u"简体"},
        {"Traditional, its text damaged", kTraditional, damagedTraditional, u"简体"},
        {"Traditional, its text without byte order mark", kTraditional, noMark, u"简体"},
        {"Chinese (PRC), both texts", kSimplified, both, u"简体"},
        {"Chinese (PRC), Traditional first", kSimplified, traditionalFirst, u"简体"},
        {"English, both texts", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), both, u"简体"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tessaly::CInfoList list;
        ASSERT_TRUE(ReadFrom(dir, c.package, list, c.nLanguage));
        ASSERT_EQ(list.m_records.size(), 2u);
        EXPECT_EQ(list.m_records[1].strText5, c.expected);
    }
}

TEST(ReadInfoText, LeavesTheListAloneWithoutAReadableEntry) {
    TempDir dir;
    const struct {
        const char* name;
        LANGID nLanguage;
        Bytes package;
    } cases[] = {
        {"no such entry", kSimplified, Package({{u"other.txt", u"", InfoText()}})},
        {"damaged entry", kSimplified, DamagedEntry(u"dlluse.txt")},
        {"empty package", kSimplified, Bytes{}},
        {"Traditional, no text at all", kTraditional, Package({{u"other.txt", u"", InfoText()}})},
        {"Traditional, the text of Chinese (PRC) damaged", kTraditional,
         DamagedEntry(u"dlluse.txt")},
        // The window of Chinese (PRC) never shows the Traditional text.
        {"Chinese (PRC), only the Traditional text", kSimplified,
         Package({{u"dlluse-zh-Hant.txt", u"", InfoText()}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tessaly::CInfoList list;
        list.m_records.resize(1);
        list.m_records[0].strText1 = u"before";
        EXPECT_FALSE(ReadFrom(dir, c.package, list, c.nLanguage));
        ASSERT_EQ(list.m_records.size(), 1u);
        EXPECT_EQ(list.m_records[0].strText1, u"before");
    }
}

TEST(NewPackagePath, NamesAFreshSogpFileInTheTemporaryFolder) {
    wchar_t szTemp[MAX_PATH];
    ASSERT_NE(::GetTempPathW(MAX_PATH, szTemp), 0u);
    const WString strFolder(reinterpret_cast<const char16_t*>(szTemp));

    std::vector<WString> paths;
    for (int i = 0; i < 3; ++i) {
        const WString strPath = NewPackagePath();
        ASSERT_EQ(strPath.compare(0, strFolder.size(), strFolder), 0);
        const WString strName = strPath.substr(strFolder.size());
        ASSERT_GT(strName.size(), 8u);
        EXPECT_EQ(strName.substr(0, 3), u"qor");
        EXPECT_EQ(strName.substr(strName.size() - 5), u".sogp");
        for (char16_t c : strName.substr(3, strName.size() - 8))
            EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') ||
                        (c >= u'a' && c <= u'f'))
                << char(c);
        // The temporary name's own empty file is gone, and nothing of the new name exists yet.
        const WString strTmp = strPath.substr(0, strPath.size() - 4) + u"tmp";
        EXPECT_EQ(::GetFileAttributesW(reinterpret_cast<const wchar_t*>(strTmp.c_str())),
                  INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(::GetFileAttributesW(reinterpret_cast<const wchar_t*>(strPath.c_str())),
                  INVALID_FILE_ATTRIBUTES);
        for (const WString& earlier : paths)
            EXPECT_NE(strPath, earlier);
        // Left behind as an earlier start leaves it; later names must not take it over.
        const HANDLE h = ::CreateFileW(reinterpret_cast<const wchar_t*>(strPath.c_str()),
                                       GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        ::CloseHandle(h);
        paths.push_back(strPath);
    }
    for (const WString& strPath : paths)
        ::DeleteFileW(reinterpret_cast<const wchar_t*>(strPath.c_str()));
}

}  // namespace
