// The parts of tessaly-cli that follow the POSIX environment: local times from TZ, and commands
// quoted for the shell.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/test_support.h"
#include "tools/cli/paste_command.h"
#include "tools/cli/text_format.h"

namespace tessaly::cli {
namespace {

using test::ScopedTimeZone;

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

}  // namespace
}  // namespace tessaly::cli
