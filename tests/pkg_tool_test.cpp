// tessaly-pkg: pack then list and extract, its output and exit codes, and the shipped package.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "package/info_list.h"
#include "package/package_reader.h"
#include "tests/test_support.h"
#include "tools/pkg/pkg_cli.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::ReadFileBytes;
using test::TempDir;
using test::Wide;
using test::WriteFileBytes;
namespace fs = std::filesystem;

struct PkgResult {
    int code;
    std::string out;
    std::string err;
};

PkgResult RunPkg(const std::vector<WString>& args) {
    std::ostringstream out, err;
    const int code = pkg::Run(args, out, err);
    return {code, out.str(), err.str()};
}

// The paths of a list joined by '|'.
std::vector<fs::path> SplitPaths(const std::string& joined) {
    std::vector<fs::path> paths;
    for (size_t at = 0; at <= joined.size();) {
        const size_t bar = std::min(joined.find('|', at), joined.size());
        paths.push_back(fs::u8path(joined.substr(at, bar - at)));
        at = bar + 1;
    }
    return paths;
}

// The info texts (Chinese (PRC) first), then the pictures, as the build packs them.
std::vector<fs::path> ShippedInputs() {
    std::vector<fs::path> inputs = SplitPaths(TESSALY_INFO_TEXTS);
    for (const fs::path& image : SplitPaths(TESSALY_INFO_IMAGES))
        inputs.push_back(image);
    return inputs;
}

TEST(PkgTool, PackListAndExtractRoundTrip) {
    TempDir dir;
    Bytes noise(100000);
    std::mt19937 random(7);
    for (auto& b : noise)
        b = static_cast<unsigned char>(random());
    WriteFileBytes(dir / "empty.bin", {});
    WriteFileBytes(dir / "noise.bin", noise);
    WriteFileBytes(dir / "说明.txt", Bytes(5000, 'z'));
    for (const bool bStored : {false, true}) {
        for (const WString& folder : {WString(), WString(u"数据\\")}) {
            SCOPED_TRACE(bStored);
            std::vector<WString> args = {u"pack", Wide(dir / "p.pkg"), Wide(dir / "empty.bin"),
                                         Wide(dir / "noise.bin"), Wide(dir / "说明.txt")};
            if (bStored)
                args.push_back(u"--stored");
            if (!folder.empty())
                args.insert(args.end(), {u"--folder", folder});
            PkgResult r = RunPkg(args);
            ASSERT_EQ(r.code, 0) << r.err;

            CPackageReader reader;
            ASSERT_EQ(reader.Open(Wide(dir / "p.pkg"), 0), 1);
            ASSERT_EQ(reader.m_nCount, 3u);
            EXPECT_EQ(reader.m_scanFault, PackageFault::Ok);
            for (const PackageEntry& e : reader.m_entries) {
                EXPECT_EQ(e.dwMethod, bStored ? 0u : 1u);
                EXPECT_EQ(e.strFolder, folder);
                EXPECT_LT(e.dwDataOffset - e.dwHeaderOffset, 100u);
            }
            EXPECT_NE(reader.m_entries[0].dwTag1, reader.m_entries[1].dwTag1);

            for (const char* name : {"empty.bin", "noise.bin", "说明.txt"}) {
                const WString full = folder + WideFromUtf8(name);
                r = RunPkg({u"extract", Wide(dir / "p.pkg"), full, u"-o", Wide(dir / "out")});
                ASSERT_EQ(r.code, 0) << r.err;
                EXPECT_EQ(ReadFileBytes(dir / "out"), ReadFileBytes(dir / name)) << name;
            }
            r = RunPkg({u"extract", Wide(dir / "p.pkg"), folder + u"NOISE.BIN"});
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(Bytes(r.out.begin(), r.out.end()), noise);
        }
    }
}

TEST(PkgTool, ListsTheTableAsTextAndJson) {
    TempDir dir;
    WriteFileBytes(dir / "ab.txt", {'h', 'e', 'l', 'l', 'o'});
    ASSERT_EQ(RunPkg({u"pack", Wide(dir / "p.pkg"), Wide(dir / "ab.txt"), u"--stored", u"--folder",
                      u"q\"d\\"})
                  .code,
              0);
    CPackageReader reader;
    ASSERT_EQ(reader.Open(Wide(dir / "p.pkg"), 0), 1);
    const PackageEntry& e = reader.m_entries.at(0);
    const std::string header = std::to_string(e.dwDataOffset);

    PkgResult r = RunPkg({u"list", Wide(dir / "p.pkg"), u"--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "[\n {\"index\": 0, \"name\": \"ab.txt\", \"folder\": \"q\\\"d\\\\\", \"tag1\": " +
                  std::to_string(e.dwTag1) + ", \"tag2\": " + std::to_string(e.dwTag2) +
                  ", \"reserved1\": 0, \"reserved2\": 0, \"packed_size\": 5, \"size\": 5, "
                  "\"method\": 0, \"mask\": " +
                  std::to_string(e.dwMask) + ", \"header_offset\": 0, \"data_offset\": " + header +
                  ", \"span\": " + std::to_string(e.dwDataOffset + 5) + "}\n]\n");
    EXPECT_EQ(ReadFileBytes(dir / "p.pkg").size(), e.dwDataOffset + 5);

    r = RunPkg({u"list", Wide(dir / "p.pkg")});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "index\tmethod\tpacked\tsize\toffset\tname\n0\t0\t5\t5\t0\tq\"d\\ab.txt\n");
    // From an offset past the only entry there is not even a first header: not a package.
    r = RunPkg({u"list", Wide(dir / "p.pkg"), u"--json", u"--offset", u"1000"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("not a package: nothing at offset 1000 of a file of " +
                         std::to_string(e.dwDataOffset + 5) + " bytes"),
              std::string::npos)
        << r.err;
}

TEST(PkgTool, ExitCodesForFaultsAndUsage) {
    TempDir dir;
    WriteFileBytes(dir / "a.txt", {'a'});
    ASSERT_EQ(RunPkg({u"pack", Wide(dir / "p.pkg"), Wide(dir / "a.txt")}).code, 0);
    Bytes broken = ReadFileBytes(dir / "p.pkg");
    broken.push_back(0x80);  // a second header that refers before its start
    broken.push_back(0x00);
    WriteFileBytes(dir / "broken.pkg", broken);
    WriteFileBytes(dir / "no-mark.txt", {'a', 0, 'b', 0});

    const WString pkg = Wide(dir / "p.pkg");
    const std::pair<std::vector<WString>, int> cases[] = {
        {{}, 2},
        {{u"unpack"}, 2},
        {{u"list"}, 2},
        {{u"list", pkg, u"--offset"}, 2},
        {{u"list", pkg, u"--offset", u"x1"}, 2},
        {{u"list", pkg, u"--offset", u"4294967296"}, 2},
        {{u"list", pkg, u"--stored"}, 2},
        {{u"extract", pkg}, 2},
        {{u"pack", pkg}, 2},
        {{u"records"}, 2},
        {{u"list", Wide(dir / "none.pkg")}, 1},
        {{u"list", Wide(dir / "broken.pkg")}, 1},
        {{u"extract", pkg, u"b.txt"}, 1},
        {{u"extract", Wide(dir / "none.pkg"), u"a.txt"}, 1},
        {{u"pack", Wide(dir / "out.pkg"), Wide(dir / "none.txt")}, 1},
        {{u"records", Wide(dir / "no-mark.txt")}, 1},
        {{u"records", Wide(dir / "none.txt")}, 1},
        {{u"extract", Wide(dir / "broken.pkg"), u"A.TXT"}, 0},
    };
    for (const auto& [args, code] : cases) {
        const PkgResult r = RunPkg(args);
        std::string line;
        for (const WString& a : args)
            line += Utf8FromWide(a) + " ";
        EXPECT_EQ(r.code, code) << line << "\n" << r.err;
        if (code == 1) {  // the message names the file at fault: the last one given
            EXPECT_NE(r.err.find(Utf8FromWide(args[args[0] == u"extract" ? 1 : args.size() - 1])),
                      std::string::npos)
                << r.err;
        }
        if (code == 2) {
            EXPECT_NE(r.err.find("usage:"), std::string::npos);
        }
    }
    EXPECT_FALSE(fs::exists(dir / "out.pkg"));
}

TEST(PkgTool, FileErrorsSayWhatWentWrongWithWhichFile) {
    TempDir dir;
    WriteFileBytes(dir / "a.txt", {'a'});
    ASSERT_EQ(RunPkg({u"pack", Wide(dir / "p.pkg"), Wide(dir / "a.txt")}).code, 0);
    const WString missingInput = Wide(dir / "none.txt");
    const WString outputInNoFolder = Wide(dir / "no-folder" / "a.txt");
    const struct {
        std::vector<WString> args;
        WString strFile;
        const char* words;  // what follows the file's name
    } cases[] = {
        {{u"pack", Wide(dir / "out.pkg"), missingInput}, missingInput, ": not found (open"},
#ifdef _WIN32
        // Windows tells a missing folder on the way (ERROR_PATH_NOT_FOUND) from a missing file.
        {{u"extract", Wide(dir / "p.pkg"), u"a.txt", u"-o", outputInNoFolder},
         outputInNoFolder,
         ": not a valid path (open"},
#else
        {{u"extract", Wide(dir / "p.pkg"), u"a.txt", u"-o", outputInNoFolder},
         outputInNoFolder,
         ": not found (open"},
#endif
    };
    for (const auto& c : cases) {
        const PkgResult r = RunPkg(c.args);
        EXPECT_EQ(r.code, 1) << r.err;
        const std::string start = "tessaly-pkg: " + Utf8FromWide(c.strFile) + c.words;
        EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
    }
}

TEST(ShippedPackage, IsDeterministicAndHoldsTheInfoTexts) {
    const fs::path shipped = fs::u8path(TESSALY_INFO_PACKAGE);
    TempDir dir;
    std::vector<WString> args = {u"pack", Wide(dir / "again.pkg")};
    for (const fs::path& input : ShippedInputs())
        args.push_back(Wide(input));
    ASSERT_EQ(RunPkg(args).code, 0);
    EXPECT_EQ(ReadFileBytes(dir / "again.pkg"), ReadFileBytes(shipped));

    CPackageReader reader;
    ASSERT_EQ(reader.Open(Wide(shipped), 0), 1);
    ASSERT_EQ(reader.m_nCount, 6u);
    std::set<uint32_t> tags;
    for (const PackageEntry& e : reader.m_entries) {
        EXPECT_EQ(e.dwMethod, METHOD_MASKED_ZLIB);
        EXPECT_NE(e.dwTag1, 0u);
        tags.insert(e.dwTag1);
        EXPECT_EQ(e.dwDataOffset - e.dwHeaderOffset, e.dwSpan - e.dwPackedSize);
    }
    EXPECT_EQ(tags.size(), reader.m_entries.size());

    const std::vector<fs::path> sources = SplitPaths(TESSALY_INFO_TEXTS);
    ASSERT_EQ(sources.size(), 2u);
    // Each info text in its language: the buttons by the window's captions, where replaced saves
    // are kept, how to get one back, and what to do about Steam Cloud.
    const struct {
        const char16_t* szEntry;
        int nIndex;
        fs::path source;
        std::vector<const char16_t*> needles;
    } texts[] = {
        {u"dlluse.txt",
         0,
         sources[0],
         {u"“英文版 转 繁中版”", u"“繁中版 转 英文版”", u"“还原存档…”", u"save.dat.bak",
          u"%LOCALAPPDATA%\\Tessaly\\backups", u"Steam", u"\r\n"}},
        {u"dlluse-zh-Hant.txt",
         1,
         sources[1],
         {u"「英文版 轉 繁中版」", u"「繁中版 轉 英文版」", u"「還原存檔…」", u"save.dat.bak",
          u"%LOCALAPPDATA%\\Tessaly\\backups", u"Steam", u"\r\n"}},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(Utf8FromWide(t.szEntry));
        const int index = reader.FindEntry(t.szEntry);
        ASSERT_EQ(index, t.nIndex);
        std::vector<unsigned char> text(reader.m_entries[index].dwSize + 4096);
        ASSERT_EQ(reader.ExtractEntry(index, text.data()), 1);
        text.resize(reader.m_entries[index].dwSize);
        EXPECT_EQ(text, ReadFileBytes(t.source));

        CInfoList list;
        ASSERT_EQ(list.Parse(text.data(), static_cast<uint32_t>(text.size())), 1);
        ASSERT_GE(list.m_nCount, 4);
        EXPECT_FALSE(list.m_records[1].strText5.empty());
        EXPECT_NE(list.m_records[2].strText4.find(u"EN"), WString::npos);
        EXPECT_NE(list.m_records[2].strText5.find(u"TC"), WString::npos);
        const WString& usage = list.m_records[3].strText5;
        for (const char16_t* needle : t.needles)
            EXPECT_NE(usage.find(needle), WString::npos) << Utf8FromWide(needle);
    }
}

}  // namespace
}  // namespace tessaly
