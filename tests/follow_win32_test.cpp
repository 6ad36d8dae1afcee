// tessaly-cli follow on Windows: the game is started with CreateProcessW, its command line quoted
// so that its run-time gives it the arguments follow got, its standard handles passed on, and its
// exit code waited for and passed on whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "tests/save_fixtures.h"
#include "tests/stand_in_record.h"
#include "tools/cli/follow_notice.h"

namespace tessaly::test {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

fs::path TestFolder() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return fs::path(self).parent_path();
}

fs::path CliProgram() {
    return TestFolder().parent_path() / L"tools" / L"cli" / L"tessaly-cli.exe";
}

// Runs the command line with stdout and stderr into a file; returns the exit code.
DWORD RunWithOutputIn(std::wstring line, const fs::path& output) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE file = ::CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = file;
    startup.hStdError = file;
    PROCESS_INFORMATION info{};
    const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &info);
    ::CloseHandle(file);
    if (!started)
        return 0xDEADu;
    ::WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 0xBADu;
    ::GetExitCodeProcess(info.hProcess, &code);
    ::CloseHandle(info.hProcess);
    ::CloseHandle(info.hThread);
    return code;
}

TEST(FollowWin32, TheGameGetsItsArgumentsAndItsExitCodeIsPassedOn) {
    const TempDir dir;
    const fs::path record = dir / "record";
    const ScopedEnv recordTo("STAND_IN_RECORD", record.string().c_str());
    // The game's arguments as the command line that Steam gives follow spells them, and as the
    // game's run-time must hand them to it.
    const std::wstring gameLine =
        L"plain \"with space\" \"say \\\"hi\\\"\" back\\slash\\ \"end\\\\\" \"\" "
        L"\u7e41\u9ad4 a\\\\\\\"b -lang=\"zh tw\"";
    const std::vector<std::string> gameArgs = {"plain",
                                               "with space",
                                               "say \"hi\"",
                                               "back\\slash\\",
                                               "end\\",
                                               "",
                                               "\xe7\xb9\x81\xe9\xab\x94",
                                               "a\\\"b",
                                               "-lang=zh tw"};
    const std::wstring start = L"\"" + CliProgram().wstring() + L"\" follow en --save \"" +
                               (dir / "en.dat").wstring() + L"\" --other \"" +
                               (dir / "tc.dat").wstring() + L"\" -- \"" +
                               (TestFolder() / L"tessaly_stand_in_game.exe").wstring() + L"\" ";
    const struct {
        const char* exit;
        DWORD code;
    } cases[] = {{"0", 0}, {"3", 3}, {"70000", 70000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        const ScopedEnv exit("STAND_IN_EXIT", c.exit);
        fs::remove(record);
        EXPECT_EQ(RunWithOutputIn(start + gameLine, dir / "output"), c.code);
        const auto got = ReadRecord(record);
        EXPECT_EQ(got.count("arg") ? got.at("arg") : std::vector<std::string>{}, gameArgs);
        // follow says nothing without --verbose; the game's streams are follow's (the stand-in
        // writes them in text mode).
        EXPECT_EQ(Content(dir / "output"), "stand-in out\r\nstand-in err\r\n");
    }
}

TEST(FollowWin32, TheOtherEditionsNewerSaveIsBroughtAlong) {
    const TempDir dir;
    const ScopedEnv recordTo("STAND_IN_RECORD", (dir / "record").string().c_str());
    const ScopedEnv exit("STAND_IN_EXIT", "5");
    PutFile(dir / "en.dat", MakeSave(EDITION_EN, 700, 0x1111, 1));
    PutFile(dir / "tc.dat", MakeSave(EDITION_TC, 700, 0x2222, 2));
    fs::last_write_time(dir / "en.dat",
                        fs::last_write_time(dir / "tc.dat") - std::chrono::hours(1));
    const std::wstring line = L"\"" + CliProgram().wstring() + L"\" follow en --quiet --save \"" +
                              (dir / "en.dat").wstring() + L"\" --other \"" +
                              (dir / "tc.dat").wstring() + L"\" -- \"" +
                              (TestFolder() / L"tessaly_stand_in_game.exe").wstring() + L"\"";
    EXPECT_EQ(RunWithOutputIn(line, dir / "output"), 5u);
    const Bytes converted = MakeSave(EDITION_EN, 700, 0x2222, 2);
    EXPECT_EQ(Content(dir / "en.dat"), std::string(converted.begin(), converted.end()));
    const Bytes before = MakeSave(EDITION_EN, 700, 0x1111, 1);
    EXPECT_EQ(Content(dir / "en.dat.bak"), std::string(before.begin(), before.end()));
    // Started again, nothing goes back the other way.
    EXPECT_EQ(RunWithOutputIn(L"\"" + CliProgram().wstring() + L"\" follow tc --save \"" +
                                  (dir / "tc.dat").wstring() + L"\" --other \"" +
                                  (dir / "en.dat").wstring() + L"\" -- \"" +
                                  (TestFolder() / L"tessaly_stand_in_game.exe").wstring() + L"\"",
                              dir / "output"),
              5u);
    EXPECT_FALSE(fs::exists(dir / "tc.dat.bak"));
    // Both starts in the log in the state folder.
    std::ifstream log(fs::path(_wgetenv(L"LOCALAPPDATA")) / L"Tessaly" / L"follow.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" follow en: converted the TC save "), std::string::npos) << text;
    EXPECT_NE(text.find(" follow tc: "), std::string::npos) << text;
}

// follow inherits an inheritable handle from the test (as from a launcher); the game gets only
// the standard handles.
TEST(FollowWin32, TheGameInheritsOnlyTheStandardHandles) {
    const TempDir dir;
    const ScopedEnv recordTo("STAND_IN_RECORD", (dir / "record").string().c_str());
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE event = ::CreateEventW(&inherit, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    const ScopedEnv handle("STAND_IN_HANDLE",
                           std::to_string(reinterpret_cast<uintptr_t>(event)).c_str());
    EXPECT_EQ(RunWithOutputIn(L"\"" + CliProgram().wstring() + L"\" follow tc --quiet -- \"" +
                                  (TestFolder() / L"tessaly_stand_in_game.exe").wstring() + L"\"",
                              dir / "output"),
              0u);
    const auto got = ReadRecord(dir / "record");
    EXPECT_EQ(got.count("handle") ? got.at("handle") : std::vector<std::string>{},
              std::vector<std::string>{"closed"});
    // The game's streams are still follow's.
    EXPECT_EQ(Content(dir / "output"), "stand-in out\r\nstand-in err\r\n");
    ::CloseHandle(event);
}

// tessaly-follow.exe, the windows program (no console window at each start), is follow itself.
TEST(FollowWin32, TheProgramWithoutAConsoleIsFollow) {
    const TempDir dir;
    const ScopedEnv recordTo("STAND_IN_RECORD", (dir / "record").string().c_str());
    const ScopedEnv exit("STAND_IN_EXIT", "6");
    PutFile(dir / "en.dat", MakeSave(EDITION_EN, 700, 0x1111, 1));
    PutFile(dir / "tc.dat", MakeSave(EDITION_TC, 700, 0x2222, 2));
    fs::last_write_time(dir / "en.dat",
                        fs::last_write_time(dir / "tc.dat") - std::chrono::hours(1));
    const fs::path follow = CliProgram().parent_path() / L"tessaly-follow.exe";
    EXPECT_EQ(
        RunWithOutputIn(L"\"" + follow.wstring() + L"\" en --quiet --save \"" +
                            (dir / "en.dat").wstring() + L"\" --other \"" +
                            (dir / "tc.dat").wstring() + L"\" -- \"" +
                            (TestFolder() / L"tessaly_stand_in_game.exe").wstring() + L"\" -x",
                        dir / "output"),
        6u);
    const Bytes converted = MakeSave(EDITION_EN, 700, 0x2222, 2);
    EXPECT_EQ(Content(dir / "en.dat"), std::string(converted.begin(), converted.end()));
    EXPECT_EQ(ReadRecord(dir / "record")["arg"], std::vector<std::string>{"-x"});
    // The undo it gives is tessaly-cli.exe's restore, beside it: tessaly-follow.exe is follow.
    std::ifstream log(fs::path(_wgetenv(L"LOCALAPPDATA")) / L"Tessaly" / L"follow.log");
    std::string line, last;
    while (std::getline(log, line))
        last = line;
    const std::string undo = " restore \"" + (dir / "en.dat").string() + "\" undoes it";
    const size_t at = last.find(undo);
    ASSERT_NE(at, std::string::npos) << last;
    const std::string program = CliProgram().string();
    const std::string before = last.substr(0, at);
    EXPECT_TRUE(EndsWith(before, program) || EndsWith(before, program + "\"")) << last;
}

// Whatever stands before "--" and the game's command, the game starts and its exit code comes back:
// tessaly-follow.exe's words it cannot read, help and version, and a mistyped command word of
// tessaly-cli.exe.
TEST(FollowWin32, TheGameAlwaysStartsAfterDashes) {
    const fs::path follow = CliProgram().parent_path() / L"tessaly-follow.exe";
    const fs::path cli = CliProgram();
    const std::pair<const fs::path*, const wchar_t*> all[] = {
        {&follow, L"tc --help"}, {&follow, L"-h tc"},     {&follow, L"--version tc"},
        {&follow, L"tc quiet"},  {&follow, L"tc --save"}, {&follow, L"jp"},
        {&cli, L"folow tc"},
    };
    for (const auto& [program, before] : all) {
        SCOPED_TRACE(fs::path(before).string());
        const TempDir dir;
        const ScopedEnv recordTo("STAND_IN_RECORD", (dir / "record").string().c_str());
        const ScopedEnv exit("STAND_IN_EXIT", "6");
        EXPECT_EQ(
            RunWithOutputIn(L"\"" + program->wstring() + L"\" " + before + L" -- \"" +
                                (TestFolder() / L"tessaly_stand_in_game.exe").wstring() + L"\" -x",
                            dir / "output"),
            6u);
        EXPECT_EQ(ReadRecord(dir / "record")["arg"], std::vector<std::string>{"-x"});
    }
}

// The notices' commands are tessaly-cli.exe's, beside the program, quoted by its full path.
TEST(FollowWin32, TheNoticesCommandsAreTessalyCliBesideTheProgram) {
    const std::string beside = (TestFolder() / L"tessaly-cli.exe").string();
    const std::string program = cli::CliProgramForCommands();
    EXPECT_TRUE(program == beside || program == "\"" + beside + "\"") << program;
}

TEST(FollowWin32, AGameThatCannotBeStartedEndsFollowWithALaunchersCode) {
    const TempDir dir;
    EXPECT_EQ(RunWithOutputIn(L"\"" + CliProgram().wstring() + L"\" follow tc -- \"" +
                                  (dir / "no such game.exe").wstring() + L"\" -x",
                              dir / "output"),
              127u);
    EXPECT_NE(Content(dir / "output").find("the game could not be started: "), std::string::npos)
        << Content(dir / "output");
}

}  // namespace
}  // namespace tessaly::test
