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

// An info text of three records as the program's text format writes them, UTF-16 LE with BOM.
Bytes InfoText() {
    const std::u16string text =
        u"\uFEFF"
        u"\u2741\u262F0\u262Fa\u262F\r\n\u2741\u3294b\u3294c\u3294\r\n\u2741\u32A3\r\nd\r\n"
        u"\u2741\u32A5\r\ne\r\n\u2741\u329F\r\nf\r\n\u2741\u3295g\u2741\r\n"
        u"\u2741\u262F1\u262Fh\u262F\r\n\u2741\u3294i\u3294j\u3294\r\n\u2741\u32A3\r\nk\r\n"
        u"\u2741\u32A5\r\nl\r\n\u2741\u329F\r\nm\r\n\u2741\u3295n\u2741\r\n";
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

// Opens a package written to a file and reads its info text.
bool ReadFrom(const TempDir& dir, const Bytes& package, tessaly::CInfoList& list) {
    const auto path = dir / "info.sogp";
    tessaly::test::WriteFileBytes(path, package);
    tessaly::CPackageReader reader;
    EXPECT_EQ(reader.Open(tessaly::test::Wide(path), 0), 1);
    return ReadInfoText(reader, list);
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

TEST(ReadInfoText, LeavesTheListAloneWithoutAReadableEntry) {
    TempDir dir;
    Bytes damaged = Package({{u"dlluse.txt", u"", InfoText()}});
    // The last bytes belong to the entry's compressed data: inflating it now fails.
    for (size_t i = damaged.size() - 16; i < damaged.size(); ++i)
        damaged[i] ^= 0xFF;
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"no such entry", Package({{u"other.txt", u"", InfoText()}})},
        {"damaged entry", damaged},
        {"empty package", Bytes{}},
    };
    for (const auto& [name, package] : cases) {
        SCOPED_TRACE(name);
        tessaly::CInfoList list;
        list.m_records.resize(1);
        list.m_records[0].strText1 = u"before";
        EXPECT_FALSE(ReadFrom(dir, package, list));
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
