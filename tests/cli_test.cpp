// tessaly-cli's commands: what they print, their exit codes and the files they leave.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/codec_vectors.h"
#include "tests/test_support.h"
#include "tools/cli/cli.h"

namespace tessaly {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::Wide;
using test::WriteFileBytes;
namespace fs = std::filesystem;

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

CliResult RunCli(std::vector<WString> args) {
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
}

const test::CodecVector& Longest() {
    return test::kVectors[std::size(test::kVectors) - 1];
}

TEST(Cli, ConvertsBothWaysAndPrintsCompletion) {
    TempDir dir;
    WriteFileBytes(dir / "en save.dat", Longest().storedEn);
    CliResult r = RunCli({u"en-to-tc", Wide(dir / "en save.dat"), Wide(dir / "繁中.dat")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "转换完成！\n请立即进游戏尝试读取，如有问题请立即还原！\n");
    EXPECT_EQ(ReadFileBytes(dir / "繁中.dat"), Longest().storedTc);

    r = RunCli({u"tc-to-en", Wide(dir / "繁中.dat"), Wide(dir / "en save.dat")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "en save.dat"), Longest().storedEn);
    EXPECT_EQ(ReadFileBytes(dir / "en save.dat.bak"), Longest().storedEn);
}

TEST(Cli, FileErrorGoesToStderrWithExitOne) {
    TempDir dir;
    const CliResult r = RunCli({u"tc-to-en", Wide(dir / "none.dat"), Wide(dir / "en.dat")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "没有找到 " + (dir / "none.dat").u8string() + "。\n");
    EXPECT_FALSE(fs::exists(dir / "en.dat"));
}

TEST(Cli, UsageErrorsExitTwo) {
    const std::vector<std::vector<WString>> cases = {
        {}, {u"en-to-tc"}, {u"en-to-tc", u"a"}, {u"tc-to-en", u"a", u"b", u"c"}, {u"convert"}};
    for (const auto& args : cases) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.code, 2) << args.size();
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
}

TEST(Cli, HelpAndVersion) {
    CliResult r = RunCli({u"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("en-to-tc SOURCE TARGET"), std::string::npos);
    r = RunCli({u"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "tessaly-cli 1.0.0.1\n");
}

}  // namespace
}  // namespace tessaly
