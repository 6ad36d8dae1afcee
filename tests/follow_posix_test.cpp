// tessaly-cli follow as Steam runs it: the program itself, a fake home with two Proton prefixes
// and a stand-in game that writes down what it got. The game must get its arguments byte for
// byte, its environment and streams unchanged, and pass its exit code (or signal) on; the log
// says what was done or why not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/file_lock.h"
#include "platform/user_folders.h"
#include "tests/save_fixtures.h"
#include "tests/stand_in_record.h"
#include "tests/steam_home.h"

namespace tessaly::test {
namespace {

constexpr uint32_t kLength = 1000;

// What the program printed, and how it ended: its exit code, or minus the signal's number.
struct Ended {
    int nStatus = -1000;
    std::string out, err;
};

// Reads a pipe to its end.
std::string Drain(int fd) {
    std::string data;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        data.append(buffer, static_cast<size_t>(n));
    close(fd);
    return data;
}

// Runs a program with the arguments in exactly the environment given, input on its stdin.
Ended RunProgram(const char* program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment, const std::string& input) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("cannot make pipes");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execve(program, argv.data(), envp.data());
        _exit(120);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Small enough for the pipe: written whole before anything is read.
    (void)!write(in[1], input.data(), input.size());
    close(in[1]);
    Ended ended;
    ended.out = Drain(out[0]);
    ended.err = Drain(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ended.nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return ended;
}

Ended RunCli(const std::vector<std::string>& args, const std::vector<std::string>& environment,
             const std::string& input) {
    return RunProgram(TESSALY_CLI, args, environment, input);
}

std::string LastLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        last = line;
    return last;
}

// The fake Steam home with the English edition in app 1001 and the Traditional Chinese one in
// 1002, and follow run in it before the stand-in game.
class FollowHome : public SteamHome {
  public:
    fs::path Record() const { return Home() / "record"; }
    fs::path Compat() const { return Home() / ".local/share/Steam/steamapps/compatdata"; }
    fs::path Log() const { return Home() / "state/tessaly/follow.log"; }
    // The environment follow runs in, as Steam would give it (a variable of every kind of byte).
    std::vector<std::string> Environment(const std::string& lang, const std::string& exit) const {
        return {"HOME=" + Home().path().string(),
                "XDG_STATE_HOME=" + (Home() / "state").string(),
                "PATH=/usr/bin:/bin",
                "LANG=" + lang,
                "STAND_IN_RECORD=" + Record().string(),
                "STAND_IN_EXIT=" + exit,
                "STAND_IN_READ_STDIN=1",
                "ODD=a b \"c\" 'd' 繁體\t\x01\xff",
                "=no name"};
    }
    // Runs follow for the edition before the stand-in game, with the game's arguments.
    Ended Follow(const std::string& edition, const std::vector<std::string>& options = {},
                 const std::string& lang = "C", const std::string& exit = "0",
                 const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args{"follow", edition};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("--");
        args.push_back(TESSALY_STAND_IN);
        // More variables, each in the place of the one of its name.
        std::vector<std::string> environment = Environment(lang, exit);
        for (const std::string& variable : more) {
            const std::string name = variable.substr(0, variable.find('=') + 1);
            environment.erase(std::remove_if(environment.begin(), environment.end(),
                                             [&](const std::string& e) {
                                                 return e.compare(0, name.size(), name) == 0;
                                             }),
                              environment.end());
            environment.push_back(variable);
        }
        return RunCli(args, environment, "");
    }
};

Bytes Save(Edition edition, unsigned char seed) {
    return MakeSave(edition, kLength, 0x1357, seed);
}

// A stand-in for notify-send on PATH that writes down what it was asked to show.
class NoticeCatcher {
  public:
    NoticeCatcher() {
        std::ofstream script(m_folder / "notify-send");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
               << Notices().string() << "'\n";
        script.close();
        fs::permissions(m_folder / "notify-send", fs::perms::owner_all);
    }
    fs::path Notices() const { return m_folder / "notices"; }
    std::string Path() const { return "PATH=" + m_folder.path().string() + ":/usr/bin:/bin"; }
    // What was shown since the last call; "" for nothing.
    std::string Take() const {
        const std::string shown = fs::exists(Notices()) ? Content(Notices()) : "";
        fs::remove(Notices());
        return shown;
    }

  private:
    TempDir m_folder;
};

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(FollowProgram, TheGameGetsItsArgumentsEnvironmentAndStreamsUnchanged) {
    const FollowHome home;
    const std::vector<std::string> gameArgs = {"-windowed",
                                               "with space",
                                               "say \"hi\" 'there'",
                                               "繁體 存檔",
                                               "\xff\xfe not UTF-8",
                                               "",
                                               "--help",
                                               "--",
                                               "--save",
                                               "back\\slash\\",
                                               "line\nbreak\r\n",
                                               "$HOME `id`"};
    std::vector<std::string> args{"follow", "tc", "--", TESSALY_STAND_IN};
    args.insert(args.end(), gameArgs.begin(), gameArgs.end());
    const std::vector<std::string> environment = home.Environment("C", "0");
    const std::string input("input \0 bytes \xff\n", 16);

    const Ended ended = RunCli(args, environment, input);
    EXPECT_EQ(ended.nStatus, 0);
    EXPECT_EQ(ended.out, "stand-in out\n");
    EXPECT_EQ(ended.err, "stand-in err\n");
    auto record = ReadRecord(home.Record());
    EXPECT_EQ(record["arg"], gameArgs);
    std::vector<std::string> got = record["env"], expected = environment;
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(record["stdin"], std::vector<std::string>{input});
    // tessaly-cli ignores SIGXFSZ for its own writes; the game gets the default back.
    EXPECT_EQ(record["sigxfsz"], std::vector<std::string>{"default"});
}

TEST(FollowProgram, TheGamesExitCodeOrSignalIsFollows) {
    const struct {
        const char* exit;
        int status;
    } cases[] = {{"0", 0}, {"3", 3}, {"255", 255}, {"signal", -SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit);
        const FollowHome home;
        EXPECT_EQ(home.Follow("en", {}, "C", c.exit).nStatus, c.status);
        EXPECT_TRUE(fs::exists(home.Record()));
    }
}

TEST(FollowProgram, AGameThatCannotBeStartedIsTold) {
    const FollowHome home;
    const Ended ended =
        RunCli({"follow", "en", "--", "/no/such/game"}, home.Environment("C", "0"), "");
    EXPECT_EQ(ended.nStatus, 127);
    const std::string told = "the game could not be started: /no/such/game was not found.";
    EXPECT_NE(ended.err.find(told), std::string::npos) << ended.err;
    EXPECT_NE(LastLine(home.Log()).find(told), std::string::npos);
}

// Whatever stands before "--" and the game's command, the game starts and its exit code is
// follow's: words follow cannot read, help and version words, even a mistyped command word, are
// told in the log and a notice (nobody reads the terminal that Steam gives it), nothing is
// converted.
TEST(FollowProgram, TheGameAlwaysStartsAfterDashes) {
    const struct {
        std::vector<std::string> before;  // the words before "--", after the program
        const char* title;
        const char* logged;
    } cases[] = {
        {{"follow", "tc", "--help"}, "Tessaly follow: help", "help asked for"},
        {{"follow", "-h", "tc"}, "Tessaly follow: help", "help asked for"},
        {{"follow", "--version", "tc"}, "Tessaly follow: version", "its version asked for"},
        {{"follow", "tc", "quiet"},
         "Launch options not read: game started as it is",
         "quiet is not one of follow's words"},
        {{"follow", "tc", "en"},
         "Launch options not read: game started as it is",
         "en is not one of follow's words"},
        {{"follow", "tc", "--save"},
         "Launch options not read: game started as it is",
         "--save needs a path"},
        {{"follow", "--bogus"}, "Launch options not read: game started as it is", "--bogus"},
        {{"follow", "jp"}, "Launch options not read: game started as it is", "jp is not"},
        {{"follow", "en", "--save", "\xff"},
         "Launch options not read: game started as it is",
         "not valid UTF-8"},
        {{"folow", "tc"},
         "Launch options not read: game started as it is",
         "folow is not a command of tessaly-cli"},
        {{"--help"}, "Tessaly follow: help", "help asked for"},
        {{},
         "Launch options not read: game started as it is",
         "-- is not a command of tessaly-cli"},
    };
    const NoticeCatcher notices;
    for (const auto& c : cases) {
        std::vector<std::string> args = c.before;
        SCOPED_TRACE(args.empty() ? "--" : args.back());
        const FollowHome home;
        home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
        home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
        args.insert(args.end(), {"--", TESSALY_STAND_IN, "x"});
        std::vector<std::string> environment = home.Environment("C", "4");
        environment[2] = notices.Path();
        notices.Take();
        const Ended ended = RunCli(args, environment, "");
        EXPECT_EQ(ended.nStatus, 4);
        EXPECT_EQ(ReadRecord(home.Record())["arg"], std::vector<std::string>{"x"});
        const std::string line = LastLine(home.Log());
        EXPECT_NE(line.find(" follow ?: "), std::string::npos) << line;
        EXPECT_NE(line.find(c.logged), std::string::npos) << line;
        EXPECT_NE(line.find("; starting " TESSALY_STAND_IN "."), std::string::npos) << line;
        EXPECT_NE(notices.Take().find(std::string("\n") + c.title + "\n"), std::string::npos);
        // Nothing converted.
        EXPECT_EQ(Content(home.Save("1002", EDITION_TC)), Text(Save(EDITION_TC, 2)));
    }
}

TEST(FollowProgram, WithoutAGameToStartAUsageErrorIsAsBefore) {
    const FollowHome home;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"follow", "en"},
                                               {"follow", "en", "--"},
                                               {"folow", "en", "--"},
                                               {"--version", "--"}}) {
        SCOPED_TRACE(args.back());
        const Ended ended = RunCli(args, home.Environment("C", "0"), "");
        EXPECT_EQ(ended.nStatus, args[0] == "--version" ? 0 : 2) << ended.err;
        EXPECT_FALSE(fs::exists(home.Record()));
    }
}

// Each start's line in the log says what was done or why nothing was; the game starts in every
// case.
TEST(FollowProgram, TheLogSaysWhatWasDoneOrWhyNot) {
    const struct {
        const char* name;
        const char* edition;
        const char* lang;
        std::function<void(const FollowHome&)> arrange;
        std::string said;
        const char* tc;  // what the TC save holds afterwards: "en" the EN progress, "tc" its own
    } cases[] = {
        {"converted", "tc", "C", [](const FollowHome&) {},
         "converted the EN save %EN into the TC save %TC (the save it replaced is "
         "kept: " TESSALY_CLI " restore '%TC' undoes it). Starting " TESSALY_STAND_IN ".",
         "en"},
        // restore has nothing to put back there: the log does not send the player to it.
        {"converted into an empty folder", "tc", "C",
         [](const FollowHome& home) { fs::remove(home.Save("1002", EDITION_TC)); },
         "converted the EN save %EN into %TC, the first TC save there (there was none to keep: "
         "deleting it undoes it). Starting " TESSALY_STAND_IN ".",
         "en"},
        {"converted, in Chinese", "tc", "zh_CN.UTF-8", [](const FollowHome&) {},
         "已把 EN 存档 %EN 转换为 TC 存档 %TC", "en"},
        // Chinese runs on after a full stop, with no space.
        {"converted, in Chinese, then started", "tc", "zh_CN.UTF-8", [](const FollowHome&) {},
         "可以撤销）。启动 " TESSALY_STAND_IN "。", "en"},
        {"this newer, in Traditional Chinese", "en", "zh_TW.UTF-8", [](const FollowHome&) {},
         "新：沒有轉換。啟動 " TESSALY_STAND_IN "。", "tc"},
        {"this newer", "en", "C", [](const FollowHome&) {}, "is newer than %TC (", "tc"},
        {"two EN saves", "tc", "C",
         [](const FollowHome& home) { home.Put("1003", EDITION_EN, Save(EDITION_EN, 3), 40); },
         "more than one save of the English edition (EN) found: nothing converted", "tc"},
        {"damaged", "tc", "C",
         [](const FollowHome& home) {
             Bytes damaged = Save(EDITION_EN, 1);
             damaged[10] ^= 1;
             home.Put("1001", EDITION_EN, damaged, 50);
         },
         "%EN is not a whole save of the English edition (EN)", "tc"},
        {"no EN save", "tc", "C",
         [](const FollowHome& home) { fs::remove(home.Save("1001", EDITION_EN)); },
         "no save of the English edition (EN) found: nothing to bring along.", "tc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FollowHome home;
        home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
        home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
        c.arrange(home);
        const Ended ended = home.Follow(c.edition, {}, c.lang);
        EXPECT_EQ(ended.nStatus, 0);
        EXPECT_EQ(ended.err, "stand-in err\n");
        EXPECT_TRUE(fs::exists(home.Record()));
        std::string said = c.said;
        for (const auto& [mark, edition, app] :
             {std::tuple{"%EN", EDITION_EN, "1001"}, std::tuple{"%TC", EDITION_TC, "1002"}}) {
            for (size_t at; (at = said.find(mark)) != std::string::npos;)
                said.replace(at, 3, home.Save(app, edition).string());
        }
        const std::string line = LastLine(home.Log());
        EXPECT_NE(line.find(std::string(" follow ") + c.edition + ": "), std::string::npos) << line;
        EXPECT_NE(line.find(said), std::string::npos) << line << "\n" << said;
        const Bytes tc = Save(EDITION_TC, std::string(c.tc) == "en" ? 1 : 2);
        EXPECT_EQ(Content(home.Save("1002", EDITION_TC)), std::string(tc.begin(), tc.end()));
    }
}

// The log's command that undoes a conversion is pasted into a shell as it is: the TC save's
// folder has a space in its name, as every TC save's has.
TEST(FollowProgram, TheLogsUndoCommandWorksWhenPasted) {
    const FollowHome home;
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
    const fs::path tc = home.Save("1002", EDITION_TC);
    const std::string tcBefore = Content(tc);
    ASSERT_EQ(home.Follow("tc").nStatus, 0);
    ASSERT_NE(Content(tc), tcBefore);
    const std::string line = LastLine(home.Log());
    const std::string before = "(the save it replaced is kept: ", after = " undoes it)";
    const size_t start = line.find(before), end = line.find(after);
    ASSERT_NE(start, std::string::npos) << line;
    ASSERT_NE(end, std::string::npos) << line;
    const std::string command = line.substr(start + before.size(), end - start - before.size());
    const Ended pasted = RunProgram("/bin/sh", {"-c", command}, home.Environment("C", "0"), "");
    EXPECT_EQ(pasted.nStatus, 0) << command << "\n" << pasted.err;
    EXPECT_TRUE(Content(tc) == tcBefore) << command;
}

// A save whose path holds a terminal's escape: the log shows it escaped, in the undo command too.
TEST(FollowProgram, TheLogShowsAPathWithControlCharactersEscaped) {
    const FollowHome home;
    const fs::path folder = home.Record().parent_path() / "saves\x1b[1m";
    PutFile(folder / "en.dat", Save(EDITION_EN, 1));
    PutFile(folder / "tc.dat", Save(EDITION_TC, 2));
    fs::last_write_time(folder / "tc.dat",
                        fs::file_time_type::clock::now() - std::chrono::seconds(100));
    const std::vector<std::string> options = {"--save", (folder / "tc.dat").string(), "--other",
                                              (folder / "en.dat").string()};
    ASSERT_EQ(home.Follow("tc", options).nStatus, 0);
    const std::string line = LastLine(home.Log());
    EXPECT_NE(line.find("converted the EN save "), std::string::npos) << line;
    EXPECT_NE(line.find("saves\\u001b[1m/tc.dat undoes it"), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
}

TEST(FollowProgram, ASaveHeldOrLockedIsNotConvertedAndTheGameStarts) {
    const FollowHome home;
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
    const fs::path en = home.Save("1001", EDITION_EN);
    const fs::path tc = home.Save("1002", EDITION_TC);
    const std::string tcBefore = Content(tc);
    {
        fs::path lockPath = tc;
        lockPath += ".lock";
        CFileLock lock;
        ASSERT_EQ(lock.Acquire(Wide(lockPath), 0), CFileLock::Result::Locked);
        const Ended ended = home.Follow("tc", {"--verbose"});
        EXPECT_EQ(ended.nStatus, 0);
        const std::string said =
            "not converted: another conversion or restore of " + tc.string() + " is running";
        EXPECT_NE(LastLine(home.Log()).find(said), std::string::npos) << LastLine(home.Log());
        // --verbose: the same line on stderr, before the game's own.
        EXPECT_EQ(ended.err, "tessaly-cli: " + LastLine(home.Log()) + "\nstand-in err\n");
        EXPECT_EQ(Content(tc), tcBefore);
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = open(en.c_str(), O_RDONLY);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(fd >= 0 ? 0 : 1);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    fs::remove(home.Record());
    EXPECT_EQ(home.Follow("tc").nStatus, 0);
    EXPECT_TRUE(fs::exists(home.Record()));
    const std::string said = en.string() + " is open in ";
    EXPECT_NE(LastLine(home.Log()).find(said), std::string::npos) << LastLine(home.Log());
    EXPECT_NE(LastLine(home.Log()).find(std::to_string(holder)), std::string::npos);
    EXPECT_EQ(Content(tc), tcBefore);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

TEST(FollowProgram, TheGamesCommandIsEverythingAfterFollowsOwnWords) {
    const struct {
        const char* name;
        std::vector<std::string> args;  // after "follow"; "%GAME" the stand-in
        std::vector<std::string> gameArgs;
    } cases[] = {
        {"-- forgotten", {"tc", "%GAME", "-windowed", "--", "-x"}, {"-windowed", "--", "-x"}},
        {"-- forgotten after options",
         {"tc", "--quiet", "--verbose", "%GAME", "--", "--save"},
         {"--", "--save"}},
        {"a game command with its own --",
         {"tc", "--", "%GAME", "a", "--", "--", "b"},
         {"a", "--", "--", "b"}},
        {"the edition after the options", {"--quiet", "en", "--", "%GAME", "--help"}, {"--help"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FollowHome home;
        std::vector<std::string> args{"follow"};
        for (const std::string& arg : c.args)
            args.push_back(arg == "%GAME" ? std::string(TESSALY_STAND_IN) : arg);
        const Ended ended = RunCli(args, home.Environment("C", "5"), "");
        EXPECT_EQ(ended.nStatus, 5);
        EXPECT_EQ(ReadRecord(home.Record())["arg"], c.gameArgs);
        const std::string line = LastLine(home.Log());
        EXPECT_EQ(line.find(" follow ?: "), std::string::npos) << line;
        EXPECT_NE(line.find("Starting " TESSALY_STAND_IN "."), std::string::npos) << line;
    }
}

// The notice a player sees before the game starts, through a stand-in for notify-send on PATH
// that writes down what it was asked to show: a title that says what happened, a text of a few
// sentences with no save's path; one for each outcome that converted or left progress behind,
// none where nothing was to be brought along, none at all with --quiet.
TEST(FollowProgram, ThePlayerIsToldWhatWasDoneOrLeftBehind) {
    const NoticeCatcher notices;
    const std::string cli = fs::canonical(TESSALY_CLI).string();
    const auto nothing = [](const FollowHome&) { return std::vector<std::string>{}; };
    const struct {
        const char* name;
        const char* edition;
        std::function<std::vector<std::string>(const FollowHome&)> arrange;  // more environment
        const char* lang;
        std::string title;  // "" for no notice
        std::string told;
    } cases[] = {
        {"converted", "tc", nothing, "C", "EN progress brought into TC",
         "the TC save it replaced is kept. To undo: " + cli + " restore tc"},
        {"converted, in Traditional Chinese", "tc", nothing, "zh_TW.UTF-8",
         "英文版進度已帶入繁中版", "要還原：" + cli + " restore tc"},
        {"converted, in Simplified Chinese", "en",
         [](const FollowHome& home) {
             home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 10);
             return std::vector<std::string>{};
         },
         "zh_CN.UTF-8", "繁中版进度已带入英文版", "要撤销：" + cli + " restore en"},
        {"conflict", "en",
         [](const FollowHome& home) {
             home.Follow("tc");
             home.Put("1001", EDITION_EN, Save(EDITION_EN, 3), 20);
             home.Put("1002", EDITION_TC, Save(EDITION_TC, 4), 10);
             return std::vector<std::string>{};
         },
         "C", "Not converted: both saves changed",
         "To keep the EN progress in both: " + cli + " en-to-tc ; the TC progress: " + cli +
             " tc-to-en"},
        {"conflict, saved at the same time", "en",
         [](const FollowHome& home) {
             home.Follow("tc");
             home.Put("1001", EDITION_EN, Save(EDITION_EN, 3), 20);
             home.Put("1002", EDITION_TC, Save(EDITION_TC, 4), 20);
             return std::vector<std::string>{};
         },
         "C", "Not converted: both saves changed", "and saved at the same time ("},
        {"future time", "tc",
         [](const FollowHome& home) {
             home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), -3600);
             return std::vector<std::string>{};
         },
         "C", "Not converted: a save dated in the future", "The EN save is dated "},
        {"new game", "en",
         [](const FollowHome& home) {
             fs::remove(home.Save("1002", EDITION_TC));
             home.Follow("en");
             home.Put("1002", EDITION_TC, Save(EDITION_TC, 4), 10);
             return std::vector<std::string>{};
         },
         "C", "Not converted: a new game?", "To put it there all the same: " + cli + " tc-to-en"},
        {"prefix not made", "tc",
         [](const FollowHome& home) {
             return std::vector<std::string>{"STEAM_COMPAT_DATA_PATH=" +
                                             (home.Compat() / "1004").string()};
         },
         "C", "Nothing converted this time", "the EN progress comes along from the next start"},
        {"several saves", "tc",
         [](const FollowHome& home) {
             home.Put("1003", EDITION_EN, Save(EDITION_EN, 3), 40);
             return std::vector<std::string>{};
         },
         "C", "Not converted: more than one EN save", cli + " locate lists them"},
        {"no place", "tc",
         [](const FollowHome& home) {
             fs::remove_all(home.Compat() / "1002");
             return std::vector<std::string>{};
         },
         "C", "Not converted: no TC save folder", "Save once in TC"},
        {"damaged", "tc",
         [](const FollowHome& home) {
             Bytes damaged = Save(EDITION_EN, 1);
             damaged[10] ^= 1;
             home.Put("1001", EDITION_EN, damaged, 50);
             return std::vector<std::string>{};
         },
         "C", "Not converted: the EN save is not whole", "The TC save was left as it was."},
        {"error", "tc",
         [](const FollowHome& home) {
             home.Put("1001", EDITION_EN, Bytes(3, 1), 50);
             return std::vector<std::string>{};
         },
         "C", "Not converted: an error", "The log tells why: "},
        {"this newer: nothing to tell", "en", nothing, "C", "", ""},
        {"no other save: nothing to tell", "tc",
         [](const FollowHome& home) {
             fs::remove(home.Save("1001", EDITION_EN));
             return std::vector<std::string>{};
         },
         "C", "", ""},
    };
    for (const bool bQuiet : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bQuiet ? ", --quiet" : ""));
            const FollowHome home;
            home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
            home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
            std::vector<std::string> more = c.arrange(home);
            notices.Take();
            more.push_back(notices.Path());
            const Ended ended = home.Follow(
                c.edition,
                bQuiet ? std::vector<std::string>{"--quiet"} : std::vector<std::string>{}, c.lang,
                "0", more);
            EXPECT_EQ(ended.nStatus, 0);
            EXPECT_TRUE(fs::exists(home.Record()));
            const std::string shown = notices.Take();
            if (bQuiet || c.title.empty()) {
                EXPECT_EQ(shown, "");
                continue;
            }
            // notify-send's words, one a line: -a Tessaly -t MILLISECONDS TITLE TEXT.
            std::istringstream lines(shown);
            std::string word, title, text;
            for (int i = 0; i < 5; ++i)
                std::getline(lines, i == 4 ? title : word);
            std::getline(lines, text, '\0');
            EXPECT_EQ(title, c.title);
            EXPECT_NE(text.find(c.told), std::string::npos) << text;
            EXPECT_LE(text.size(), 400u) << text;
            EXPECT_EQ(text.find("Savedata"), std::string::npos) << text;
            EXPECT_EQ(title.find('/'), std::string::npos) << title;
        }
    }
}

// The notice's undo command, pasted as it is, undoes the conversion.
TEST(FollowProgram, TheNoticesUndoCommandUndoes) {
    const FollowHome home;
    const NoticeCatcher notices;
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
    ASSERT_EQ(home.Follow("tc", {}, "C", "0", {notices.Path()}).nStatus, 0);
    const fs::path tc = home.Save("1002", EDITION_TC);
    ASSERT_EQ(Content(tc), Text(Save(EDITION_TC, 1)));
    const std::string shown = notices.Take();
    const size_t at = shown.find("To undo: ");
    ASSERT_NE(at, std::string::npos) << shown;
    std::string command = shown.substr(at + 9);
    command.resize(command.find('\n'));
    const Ended undone = RunProgram("/bin/sh", {"-c", command}, home.Environment("C", "0"), "");
    EXPECT_EQ(undone.nStatus, 0) << command << "\n" << undone.err;
    EXPECT_EQ(Content(tc), Text(Save(EDITION_TC, 2)));
}

// With no save at all the log names what was read, in locate's own words.
TEST(FollowProgram, NoSaveFoundTellsWhatWasReadAsLocateDoes) {
    const FollowHome home;
    home.PutFolder("1001", EDITION_EN);
    home.PutFolder("1002", EDITION_TC);
    // Another game's prefix: nothing of this game in its documents folder, which was read all the
    // same.
    fs::create_directories(home.Home() /
                           ".local/share/Steam/steamapps/compatdata/1003/pfx/"
                           "drive_c/users/steamuser/Documents");
    const Ended located = RunCli({"locate"}, home.Environment("C", "0"), "");
    ASSERT_FALSE(located.out.empty());
    // Up to the launch options that locate adds.
    std::string said = located.out.substr(0, located.out.find("\n\nLaunch options"));
    std::replace(said.begin(), said.end(), '\n', ' ');
    ASSERT_EQ(home.Follow("tc").nStatus, 0);
    const std::string line = LastLine(home.Log());
    EXPECT_NE(line.find("nothing to bring along. " + said), std::string::npos) << line << "\n"
                                                                               << said;
}

// However many places the launchers' files name (here prefixes on a card not mounted), a start
// adds one line of a few KiB to the log: how many, the first few, and the command that lists
// them all.
TEST(FollowProgram, TheLogsLineStaysShortWithThousandsOfLauncherFiles) {
    const FollowHome home;
    home.PutFolder("1002", EDITION_TC);
    const fs::path games = home.Home() / ".config/lutris/games";
    fs::create_directories(games);
    for (int game = 0; game < 3000; ++game) {
        const std::string name = "game-" + std::to_string(game);
        std::ofstream(games / (name + ".yml"))
            << "game:\n  exe: /x.exe\n  prefix: /media/card/" << name << "\nname: " << name << "\n";
    }
    ASSERT_EQ(home.Follow("tc").nStatus, 0);
    const std::string log = Content(home.Log());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_LE(log.size(), 4096u);
    EXPECT_NE(log.find("3000 launchers' files were read, naming 3000 places that are not there "
                       "now. " +
                       fs::canonical(TESSALY_CLI).string() + " locate lists them all."),
              std::string::npos)
        << log;
}

// follow --help ends with the launch option for each edition's app, the program's own path
// quoted: pasted as Steam runs it (through the shell, %command% standing for the game's command),
// it starts the game, even from a folder whose name has a space and a quote.
TEST(FollowProgram, HelpGivesTheLaunchOptionsThatWorkWhenPasted) {
    const FollowHome home;
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.PutFolder("1002", EDITION_TC);
    const fs::path program = home.Home() / "Tessaly's tools/tessaly-cli";
    fs::create_directories(program.parent_path());
    fs::copy_file(TESSALY_CLI, program);
    const Ended help =
        RunProgram(program.c_str(), {"follow", "--help"}, home.Environment("C", "0"), "");
    ASSERT_EQ(help.nStatus, 0);
    for (const auto& [label, edition] :
         {std::pair{"  EN (app 1001): ", "en"}, std::pair{"  TC (app 1002): ", "tc"}}) {
        SCOPED_TRACE(edition);
        const size_t at = help.out.find(label);
        ASSERT_NE(at, std::string::npos) << help.out;
        std::string option = help.out.substr(at + strlen(label));
        option.resize(option.find('\n'));
        std::string quoted = fs::canonical(program).string();
        quoted.replace(quoted.find('\''), 1, "'\\''");
        EXPECT_EQ(option, "'" + quoted + "' follow " + edition + " -- %command%");
        option.replace(option.find("%command%"), 9, std::string(TESSALY_STAND_IN) + " x");
        fs::remove(home.Record());
        EXPECT_EQ(RunProgram("/bin/sh", {"-c", option}, home.Environment("C", "0"), "").nStatus, 0);
        EXPECT_EQ(ReadRecord(home.Record())["arg"], std::vector<std::string>{"x"});
    }
    EXPECT_EQ(help.out.find("Flatpak"), std::string::npos);
}

// Flatpak Steam sees only its own folder of the home: a program outside it is told where to go.
TEST(FollowProgram, FlatpakSteamIsToldWhereTheProgramMustLie) {
    const TempDir home;
    const fs::path flatpak = home / ".var/app/com.valvesoftware.Steam";
    fs::create_directories(flatpak /
                           ".local/share/Steam/steamapps/compatdata/1001/pfx/drive_c/"
                           "users/steamuser/Documents/Morkessa/Skyreach/Savedata");
    const std::vector<std::string> environment = {"HOME=" + home.path().string(),
                                                  "PATH=/usr/bin:/bin", "LANG=C"};
    const Ended located = RunCli({"locate"}, environment, "");
    EXPECT_NE(located.out.find("  EN (app 1001): '" + fs::canonical(TESSALY_CLI).string() +
                               "' follow en -- %command%\n"),
              std::string::npos)
        << located.out;
    EXPECT_NE(located.out.find("Steam here is the Flatpak, which does not see " +
                               fs::canonical(TESSALY_CLI).string() + ": copy tessaly-cli into " +
                               flatpak.string() + " and put"),
              std::string::npos)
        << located.out;
}

// Where follow is in use, a conversion by hand is a common point too: the next start finds both
// saves as they were left. Where it never ran, a conversion leaves no record of follow's.
TEST(FollowProgram, AConversionByHandIsACommonPoint) {
    const FollowHome home;
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
    const fs::path en = home.Save("1001", EDITION_EN), tc = home.Save("1002", EDITION_TC);
    const fs::path records = home.Home() / "state/tessaly/follow";
    const fs::path elsewhere = home.Home() / "tc.dat";
    ASSERT_EQ(RunCli({"en-to-tc", en.string(), elsewhere.string()}, home.Environment("C", "0"), "")
                  .nStatus,
              0);
    EXPECT_FALSE(fs::exists(records));
    // The EN save is the newer one: this start converts nothing, and follow is in use from now on.
    ASSERT_EQ(home.Follow("en").nStatus, 0);
    ASSERT_TRUE(fs::is_directory(records));
    ASSERT_EQ(
        RunCli({"en-to-tc", en.string(), tc.string()}, home.Environment("C", "0"), "").nStatus, 0);
    // By the times the TC save is newer now, and would be converted back.
    const std::string enBefore = Content(en);
    ASSERT_EQ(home.Follow("en").nStatus, 0);
    EXPECT_NE(LastLine(home.Log()).find("hold the same progress as when they were last converted"),
              std::string::npos)
        << LastLine(home.Log());
    EXPECT_EQ(Content(en), enBefore);
}

// A conversion follow did not see (the window, the page, another home's follow) leaves the two
// saves holding the same progress: each edition's next start finds them in step, quietly, and
// the next change is brought along as usual.
TEST(FollowProgram, AConversionFollowDidNotSeeLeavesTheSavesInStep) {
    const FollowHome home;
    const NoticeCatcher notices;
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
    const fs::path en = home.Save("1001", EDITION_EN), tc = home.Save("1002", EDITION_TC);
    ASSERT_EQ(home.Follow("tc", {}, "C", "0", {notices.Path()}).nStatus, 0);
    ASSERT_EQ(Content(tc), Text(Save(EDITION_TC, 1)));
    notices.Take();
    // Played in EN, then converted by hand with records kept elsewhere.
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 3), 20);
    std::vector<std::string> elsewhere = home.Environment("C", "0");
    elsewhere[1] = "XDG_STATE_HOME=" + (home.Home() / "other-state").string();
    ASSERT_EQ(RunCli({"en-to-tc", en.string(), tc.string()}, elsewhere, "").nStatus, 0);
    const std::string tcConverted = Content(tc), enPlayed = Content(en);

    // The first start finds them in step by their content and records it; the next ones know it
    // from the records.
    const struct {
        const char* edition;
        const char* said;
    } starts[] = {
        {"tc", "hold the same progress (converted elsewhere, or put back)"},
        {"en", "hold the same progress as when they were last converted"},
        {"tc", "hold the same progress as when they were last converted"},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.said);
        ASSERT_EQ(home.Follow(start.edition, {}, "C", "0", {notices.Path()}).nStatus, 0);
        EXPECT_EQ(notices.Take(), "");
        EXPECT_NE(LastLine(home.Log()).find(start.said), std::string::npos) << LastLine(home.Log());
        EXPECT_EQ(Content(tc), tcConverted);
        EXPECT_EQ(Content(en), enPlayed);
    }
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 4), 5);
    ASSERT_EQ(home.Follow("en", {}, "C", "0", {notices.Path()}).nStatus, 0);
    EXPECT_EQ(Content(en), Text(Save(EDITION_EN, 4)));
    EXPECT_NE(notices.Take(), "");
}

// An undo of follow's conversion, or a kept save put back, is the player's word: the two saves
// as they stand are the common point, and neither edition's next start brings anything over
// them, though the TC save is now older than the EN one by their clocks.
TEST(FollowProgram, AnUndoIsThePlayersWord) {
    const struct {
        const char* name;
        std::vector<std::string> restore;  // "%TC.bak" the TC save's backup
    } cases[] = {
        {"undo", {"restore", "tc"}},
        {"a kept save brought back", {"restore", "tc", "--from", "%TC.bak"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FollowHome home;
        home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 3600);
        home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 7200);
        const fs::path en = home.Save("1001", EDITION_EN), tc = home.Save("1002", EDITION_TC);
        ASSERT_EQ(home.Follow("tc").nStatus, 0);
        ASSERT_EQ(Content(tc), Text(Save(EDITION_TC, 1)));
        std::vector<std::string> restore = c.restore;
        for (std::string& word : restore) {
            if (word == "%TC.bak")
                word = tc.string() + ".bak";
        }
        const Ended restored = RunCli(restore, home.Environment("C", "0"), "");
        ASSERT_EQ(restored.nStatus, 0) << restored.err;
        ASSERT_EQ(Content(tc), Text(Save(EDITION_TC, 2)));

        for (const char* edition : {"en", "tc"}) {
            SCOPED_TRACE(edition);
            ASSERT_EQ(home.Follow(edition).nStatus, 0);
            EXPECT_EQ(Content(en), Text(Save(EDITION_EN, 1)));
            EXPECT_EQ(Content(tc), Text(Save(EDITION_TC, 2)));
        }
        // Played in EN: that progress comes along again.
        home.Put("1001", EDITION_EN, Save(EDITION_EN, 5), 1);
        ASSERT_EQ(home.Follow("tc").nStatus, 0);
        EXPECT_EQ(Content(tc), Text(Save(EDITION_TC, 5)));
    }
}

// A start killed while it writes a record leaves its half-written file; the next start removes
// it, and keeps its records as before.
TEST(FollowProgram, RecordsLeftHalfWrittenAreSweptAtTheNextStart) {
    for (const char* record : {"follow-common.tsv", "follow-seen.tsv"}) {
        SCOPED_TRACE(record);
        const FollowHome home;
        home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
        home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
        const fs::path records = home.Home() / "state/tessaly/follow";
        const Ended killed =
            home.Follow("tc", {}, "C", "0",
                        {std::string("LD_PRELOAD=") + TESSALY_FAULT_SHIM,
                         "TESSALY_FAULT_CALLS=rename", "TESSALY_FAULT_AT=1",
                         "TESSALY_FAULT_ACTION=kill", std::string("TESSALY_FAULT_PATH=") + record,
                         // A program built with AddressSanitizer wants its runtime first.
                         "ASAN_OPTIONS=verify_asan_link_order=0"});
        ASSERT_EQ(killed.nStatus, -SIGKILL);
        const auto left = [&] {
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(records)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind(std::string(record) + ".~", 0) == 0)
                    names.push_back(name);
            }
            return names;
        };
        ASSERT_EQ(left().size(), 1u);
        ASSERT_EQ(home.Follow("en").nStatus, 0);
        EXPECT_EQ(left(), std::vector<std::string>{});
    }
}

// A notifier that cannot run (a folder or FIFO of its name on PATH) or fails (by its exit status)
// gives way to the next, started in a locale that exists; when none shows the notice, the log
// says so.
TEST(FollowProgram, ANotifierThatCannotShowTheNoticeGivesWayToTheNext) {
    // Each notifier: "" absent, "folder", "fifo", or a script's exit status ("0" records what it
    // was asked; "locale" fails as zenity does where the player's locale is not generated).
    const struct {
        const char* name;
        const char* notifySend;
        const char* zenity;
        const char* shownBy;  // "" when none could show it
    } cases[] = {
        {"notify-send works", "0", "0", "notify-send"},
        {"notify-send is a folder", "folder", "0", "zenity"},
        {"notify-send is a FIFO", "fifo", "0", "zenity"},
        {"notify-send fails", "1", "0", "zenity"},
        {"zenity refuses the player's locale", "", "locale", "zenity"},
        {"none can", "1", "255", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FollowHome home;
        home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
        home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
        const TempDir bin;
        const fs::path shown = bin / "shown";
        for (const auto& [program, kind] :
             {std::pair{"notify-send", c.notifySend}, std::pair{"zenity", c.zenity}}) {
            const std::string what = kind;
            if (what == "folder") {
                fs::create_directories(bin / program);
            } else if (what == "fifo") {
                ASSERT_EQ(mkfifo((bin / program).c_str(), 0700), 0);
            } else if (!what.empty()) {
                std::ofstream script(bin / program);
                script << "#!/bin/sh\n";
                if (what == "locale")
                    script << "[ \"$LC_ALL\" = C.UTF-8 ] || exit 255\n";
                if (what == "0" || what == "locale")
                    script << "printf '" << program << "\\n' >> '" << shown.string() << "'\n";
                script << "exit " << (what == "locale" ? "0" : what) << "\n";
                script.close();
                fs::permissions(bin / program, fs::perms::owner_all);
            }
        }
        ASSERT_EQ(
            home.Follow("tc", {}, "zh_TW.UTF-8", "0", {"PATH=" + bin.path().string()}).nStatus, 0);
        const std::string line = LastLine(home.Log());
        if (*c.shownBy) {
            EXPECT_EQ(Content(shown), std::string(c.shownBy) + "\n");
            EXPECT_EQ(line.find("無法顯示通知"), std::string::npos) << line;
        } else {
            EXPECT_FALSE(fs::exists(shown));
            EXPECT_NE(line.find("（無法顯示通知：英文版進度已帶入繁中版）"), std::string::npos)
                << line;
        }
    }
}

// Where follow keeps its log and records: a relative or missing HOME or XDG_STATE_HOME is
// ignored, as the base directory specification says, so that nothing lands in the game's folder.
TEST(FollowProgram, ARelativeOrMissingHomeIsIgnored) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string user = entry->pw_dir;
    const struct {
        const char* home;   // nullptr: not set
        const char* state;  // nullptr: not set
        std::string folder;
    } cases[] = {
        {"/h", "/s", "/s/tessaly"},
        {"/h", "s", "/h/.local/state/tessaly"},
        {"/h", "", "/h/.local/state/tessaly"},
        {"h", nullptr, user + "/.local/state/tessaly"},
        {"", "state", user + "/.local/state/tessaly"},
        {nullptr, nullptr, user + "/.local/state/tessaly"},
        {"h", "/s", "/s/tessaly"},
    };
    const char* homeBefore = getenv("HOME");
    const char* stateBefore = getenv("XDG_STATE_HOME");
    const std::string savedHome = homeBefore ? homeBefore : "";
    const std::string savedState = stateBefore ? stateBefore : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(none)") + " " +
                     (c.state ? c.state : "(none)"));
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        c.state ? setenv("XDG_STATE_HOME", c.state, 1) : unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(Utf8FromWide(AppStateFolder()), c.folder);
    }
    homeBefore ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
    stateBefore ? setenv("XDG_STATE_HOME", savedState.c_str(), 1) : unsetenv("XDG_STATE_HOME");
}

// The prefix Steam names for the started app: this edition's save is the one in it, so a second
// prefix of the same edition is no doubt.
TEST(FollowProgram, TheLaunchedPrefixIsTheOneSteamNames) {
    const FollowHome home;
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
    home.Put("1003", EDITION_TC, Save(EDITION_TC, 3), 100);
    ASSERT_EQ(home.Follow("tc", {}, "C", "0",
                          {"STEAM_COMPAT_DATA_PATH=" + (home.Compat() / "1002").string() + "/"})
                  .nStatus,
              0);
    const Bytes brought = Save(EDITION_TC, 1), left = Save(EDITION_TC, 3);
    EXPECT_EQ(Content(home.Save("1002", EDITION_TC)), std::string(brought.begin(), brought.end()));
    EXPECT_EQ(Content(home.Save("1003", EDITION_TC)), std::string(left.begin(), left.end()));
}

}  // namespace
}  // namespace tessaly::test
