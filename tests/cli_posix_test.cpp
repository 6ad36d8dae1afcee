// The parts of tessaly-cli that follow the POSIX environment: local times from TZ, commands
// quoted for the shell, arguments as bytes, and a game under Wine holding its save open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/codec_vectors.h"
#include "tests/save_fixtures.h"
#include "tests/test_support.h"
#include "texts/file_error_text.h"
#include "texts/language.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"

namespace tessaly::cli {
namespace {

using test::ScopedTimeZone;
namespace fs = std::filesystem;

// What the program is expected to say in a language: the text made with that language set, the
// language before set again after.
template <typename MakeText>
std::string InLanguage(Language language, MakeText make) {
    const Language before = CurrentLanguage();
    SetLanguage(language);
    const std::string text = make();
    SetLanguage(before);
    return text;
}

// Expected times from Python's datetime at the zone's offset on that day.
TEST(CliText, LocalTimesWithTheirOffset) {
    const struct {
        const char* tz;
        int64_t seconds;
        const char* text;
    } cases[] = {
        {"UTC0", 1614834367, "2021-03-04 05:06:07 +00:00"},
        {"CST-8", 1614834367, "2021-03-04 13:06:07 +08:00"},
        {"CST-8", 1614801600, "2021-03-04 04:00:00 +08:00"},
        // US Eastern: standard time in March before the second Sunday, summer time in July.
        {"EST5EDT,M3.2.0,M11.1.0", 1614834367, "2021-03-04 00:06:07 -05:00"},
        {"EST5EDT,M3.2.0,M11.1.0", 1625140800, "2021-07-01 08:00:00 -04:00"},
        {"IST-5:30", 0, "1970-01-01 05:30:00 +05:30"},
        {"NST3:30", 0, "1969-12-31 20:30:00 -03:30"},
    };
    for (const auto& c : cases) {
        const ScopedTimeZone zone(c.tz);
        EXPECT_EQ(LocalTime(c.seconds), c.text) << c.tz << " " << c.seconds;
    }
}

// What sh makes of a quoted word: the word back, whatever it holds.
std::string ThroughTheShell(const std::string& quoted) {
    FILE* pipe = popen(("printf '%s' " + quoted).c_str(), "r");
    if (!pipe)
        return "popen failed";
    std::string out;
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

TEST(PasteCommand, QuotedPathsComeBackFromTheShellAsTheyWere) {
    for (const std::string path :
         {"/home/me/.steam/steam/steamapps/compatdata/1001/pfx/drive_c/users/steamuser/"
          "Documents/Morkessa/Vantarra TC/Savedata/save.dat",
          "/mnt/games/Steam Library's/it's \"here\"/save.dat", "$HOME `id` $(id) \\n * ? ~ ; & |",
          "''", "存档/繁中 版.dat", "-n"}) {
        EXPECT_EQ(ThroughTheShell(ShellQuote(path)), path);
    }
    EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
}

TEST(PasteCommand, RunsTheProgramAsItWasStarted) {
    const struct {
        const char* argv0;
        const char* command;
    } cases[] = {
        {"tessaly-cli", "tessaly-cli check '/a b'"},
        {"./tessaly-cli", "./tessaly-cli check '/a b'"},
        {"/opt/tessaly/tessaly-cli", "/opt/tessaly/tessaly-cli check '/a b'"},
        {"/home/me/my games/tessaly-cli", "'/home/me/my games/tessaly-cli' check '/a b'"},
    };
    for (const auto& c : cases) {
        SetInvokedAs(c.argv0);
        EXPECT_EQ(PasteCommand("check", {"/a b"}), c.command);
    }
    SetInvokedAs("tessaly-cli");
}

int ExitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Runs the tessaly-cli program with raw byte arguments and only LC_ALL in its environment.
test::ProgramRun RunProgram(const std::vector<std::string>& args, const char* szLcAll) {
    const std::vector<std::string> environment = {std::string("LC_ALL=") + szLcAll};
    return test::RunProgram(TESSALY_CLI, args, &environment);
}

TEST(CliPosix, ArgumentThatIsNotUtf8IsRefusedInThePlayersLanguage) {
    test::TempDir dir;
    const std::string latin1 = (dir / "").string() + "sp\xE9l.dat";  // "spél" in Latin-1
    const struct {
        std::vector<std::string> args;
        const char* locale;
        Language language;
    } cases[] = {
        {{"check", latin1}, "en_GB.UTF-8", Language::English},
        {{"en-to-tc", latin1, "tc.dat"}, "zh_CN.UTF-8", Language::Chinese},
        {{"en-to-tc", latin1, "tc.dat"}, "zh_TW.UTF-8", Language::TraditionalChinese},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const auto run = RunProgram(c.args, c.locale);
        EXPECT_EQ(run.nExitCode, 2);
        // The argument counted from the program's name, as the shell numbers it.
        EXPECT_EQ(run.strErr, InLanguage(c.language, [] {
                      return "tessaly-cli: " + Msg(MessageId::ArgumentNotUtf8, {"2"}) + "\n";
                  }));
    }
}

// A save named by a link to a file the game has not made yet (a save on a memory card): the save
// is made where the link leads and the link stays; no save was replaced, and none is said kept.
// A later change through the link is undone through it.
TEST(CliPosix, SaveNamedByALinkToAFileNotMadeYetIsMadeWhereItLeads) {
    const struct {
        const char* what;
        std::vector<std::string> args;  // after the command; "LINK" the link, "EN" an EN save
        const test::Bytes& expected;
    } cases[] = {
        {"a conversion", {"en-to-tc", "EN", "LINK"}, test::LongestVector().storedTc},
        {"a restore of a file, forced",
         {"restore", "LINK", "--from", "EN", "--force"},
         test::LongestVector().storedEn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        fs::create_directory(dir / "card");
        fs::create_symlink("card/save.dat", dir / "tc.dat");
        test::WriteFileBytes(dir / "en.dat", test::LongestVector().storedEn);
        std::vector<WString> args;
        for (const std::string& arg : c.args)
            args.push_back(arg == "LINK" ? test::Wide(dir / "tc.dat")
                           : arg == "EN" ? test::Wide(dir / "en.dat")
                                         : WideFromUtf8(arg));
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run(args, out, err, SearchRoots{}), 0) << err.str();
        EXPECT_TRUE(fs::is_symlink(dir / "tc.dat"));
        EXPECT_TRUE(test::ReadFileBytes(dir / "card" / "save.dat") == c.expected);
        EXPECT_EQ(out.str().find("replaced is kept"), std::string::npos) << out.str();

        test::WriteFileBytes(dir / "other.dat", test::kVectors[0].storedTc);
        const WString link = test::Wide(dir / "tc.dat");
        EXPECT_EQ(cli::Run({u"restore", link, u"--from", test::Wide(dir / "other.dat"), u"--force"},
                           out, err, SearchRoots{}),
                  0)
            << err.str();
        EXPECT_EQ(cli::Run({u"restore", link}, out, err, SearchRoots{}), 0) << err.str();
        EXPECT_TRUE(fs::is_symlink(dir / "tc.dat"));
        EXPECT_TRUE(test::ReadFileBytes(dir / "card" / "save.dat") == c.expected);
    }
}

// The program started with nothing but LANG, as a desktop session starts it: Traditional
// Chinese for Taiwan, Hong Kong, Macau and the Hant script, Simplified for China, English
// elsewhere.
TEST(CliPosix, ProgramSpeaksTheLanguageOfLang) {
    test::TempDir dir;
    const std::string missing = (dir / "missing.dat").string();
    const struct {
        const char* lang;
        Language language;
    } cases[] = {
        {"zh_TW.UTF-8", Language::TraditionalChinese},
        {"zh_HK.UTF-8", Language::TraditionalChinese},
        {"zh_MO.UTF-8", Language::TraditionalChinese},
        {"zh_Hant_TW.UTF-8", Language::TraditionalChinese},
        {"zh_CN.UTF-8", Language::Chinese},
        {"en_US.UTF-8", Language::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const std::vector<std::string> environment = {std::string("LANG=") + c.lang};
        const test::ProgramRun run =
            test::RunProgram(TESSALY_CLI, {"check", missing}, &environment);
        EXPECT_EQ(run.nExitCode, 1);
        EXPECT_EQ(run.strErr, InLanguage(c.language, [&] {
                      return FileErrorText(CFileException(CFileException::fileNotFound,
                                                          CFileException::opOpen,
                                                          WideFromUtf8(missing))) +
                             "\n";
                  }));
    }
}

// The game under Wine holding the target open: named with its process id in the player's
// language; nothing changes without --force, and with it the conversion goes on.
TEST(CliPosix, ProcessHoldingTheTargetIsNamedInThePlayersLanguage) {
    test::TempDir dir;
    test::PutFile(dir / "en.dat", test::MakeSave(EDITION_EN, 100, 0x1234, 1));
    // A target for each language: a forced conversion puts a new file in the held one's place.
    const test::Bytes held = test::MakeSave(EDITION_TC, 100, 0x4321, 2);
    test::PutFile(dir / "en.tc.dat", held);
    test::PutFile(dir / "zh.tc.dat", held);
    test::PutFile(dir / "hant.tc.dat", held);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const int en = open((dir / "en.tc.dat").c_str(), O_RDONLY);
        const int zh = open((dir / "zh.tc.dat").c_str(), O_RDONLY);
        const int hant = open((dir / "hant.tc.dat").c_str(), O_RDONLY);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(en >= 0 && zh >= 0 && hant >= 0 ? 0 : 1);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // The name the system gives the process, as a game under Wine would have its own.
    std::string name;
    std::getline(std::ifstream("/proc/" + std::to_string(holder) + "/comm"), name);
    const struct {
        const char* lcAll;
        Language language;
        const char* target;
    } cases[] = {
        {"en_US.UTF-8", Language::English, "en.tc.dat"},
        {"zh_CN.UTF-8", Language::Chinese, "zh.tc.dat"},
        {"zh_TW.UTF-8", Language::TraditionalChinese, "hant.tc.dat"},
    };
    for (const auto& l : cases) {
        SCOPED_TRACE(l.lcAll);
        const test::ScopedEnv lcAll("LC_ALL", l.lcAll);
        SetLanguage(DetectLanguage());
        const WString source = test::Wide(dir / "en.dat");
        const WString target = test::Wide(dir / l.target);
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run({u"en-to-tc", source, target}, out, err, SearchRoots{}), kExitFailed);
        EXPECT_EQ(out.str(), "");
        const std::string path = (dir / l.target).string();
        const auto holderSaid = [&] {
            return Msg(MessageId::HolderProcess, {name, std::to_string(holder)});
        };
        EXPECT_EQ(err.str(), InLanguage(l.language, [&] {
                      return "tessaly-cli: " +
                             Msg(MessageId::RefusalHeldOpen, {path, holderSaid()}) + "\n";
                  }));
        EXPECT_EQ(test::Content(dir / l.target), std::string(held.begin(), held.end()));
        std::ostringstream forcedOut, forcedErr;
        EXPECT_EQ(cli::Run({u"en-to-tc", u"--force", source, target}, forcedOut, forcedErr,
                           SearchRoots{}),
                  kExitOk);
        EXPECT_EQ(forcedErr.str(), InLanguage(l.language, [&] {
                      return "tessaly-cli: " +
                             Msg(MessageId::ConvertHeldForced, {path, holderSaid()}) + "\n";
                  }));
        // The held save was replaced, and is kept: the restore that brings it back.
        EXPECT_EQ(forcedOut.str(), InLanguage(l.language, [&] {
                      return std::string(Msg(MessageId::ConversionComplete)) + "\n" +
                             Msg(MessageId::ConversionWrote,
                                 {path, "tessaly-cli restore " + ShellQuote(path)}) +
                             "\n";
                  }));
    }
    SetLanguage(Language::English);
    kill(holder, SIGKILL);
    ExitCodeOf(holder);
}

}  // namespace
}  // namespace tessaly::cli
