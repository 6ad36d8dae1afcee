// What each message of tessaly-cli leaves the player with: the next step, filled in with the
// saves at hand (their paths, the command that undoes a change, the other direction), in each of
// the three languages; and the set-up window that a double-click opens.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "convert/history/backup_history.h"
#include "tests/steam_home.h"
#include "texts/language.h"
#include "texts/paste_command.h"
#include "tools/cli/cli.h"

namespace tessaly::cli {
namespace {

using test::MakeSave;
using test::SteamHome;
using test::Wide;
namespace fs = std::filesystem;

// The usual Steam set-up: each edition its own app with its own Proton prefix, one save in each;
// and Heroic installed, its settings folder there without the file it writes at its first start.
class PlayerHome : public SteamHome {
  public:
    PlayerHome() {
        Put("2001", EDITION_EN, MakeSave(EDITION_EN, 64, 0x1234, 1), 100);
        Put("2002", EDITION_TC, MakeSave(EDITION_TC, 64, 0x4321, 2), 200);
        fs::create_directories(Home().path() / ".config/heroic");
    }
    SearchRoots Roots() const { return {u"", Wide(Home().path()), u""}; }

    // The text with <EN>, <TC>, <TC2> (a second TC save's place), <HOME> and <KEPT> (the newest
    // save that the backup history keeps of the TC save) replaced.
    std::string Expand(std::string text) const {
        const std::pair<const char*, std::string> tokens[] = {
            {"<EN>", Save("2001", EDITION_EN).string()},
            {"<TC2>", Save("2003", EDITION_TC).string()},
            {"<TC>", Save("2002", EDITION_TC).string()},
            {"<HOME>", Home().path().string()},
            {"<KEPT>", Kept()},
        };
        for (const auto& [token, value] : tokens) {
            for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at))
                text.replace(at, std::string(token).size(), value);
        }
        return text;
    }

  private:
    std::string Kept() const {
        const std::vector<KeptSave> kept = CBackupHistory().List(Wide(Save("2002", EDITION_TC)));
        return kept.empty() ? "(nothing kept)" : Utf8FromWide(kept[0].strPath);
    }
};

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome RunIn(const PlayerHome& home, const std::vector<std::string>& words) {
    std::vector<WString> args;
    for (const std::string& word : words)
        args.push_back(WideFromUtf8(home.Expand(word)));
    std::ostringstream out, err;
    const int code = Run(args, out, err, home.Roots());
    return {code, out.str(), err.str()};
}

size_t Count(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// A character of the Chinese scripts (the CJK block, and the full-width punctuation they use).
bool HasChinese(const std::string& text) {
    const WString wide = WideFromUtf8(text);
    for (char16_t c : wide) {
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF))
            return true;
    }
    return false;
}

struct Situation {
    const char* what;
    std::function<void(const PlayerHome&)> before;  // what the player did first
    std::vector<std::string> command;
    int code;
    std::vector<std::string> inOut, inErr;  // words that must appear
    std::vector<std::string> once;          // in out, exactly once
    std::vector<std::string> nowhere;       // neither in out nor in err
};

void Convert(const PlayerHome& home) {
    ASSERT_EQ(RunIn(home, {"en-to-tc", "<EN>", "<TC>"}).code, kExitOk);
}

void SecondTcSave(const PlayerHome& home) {
    home.Put("2003", EDITION_TC, MakeSave(EDITION_TC, 64, 0x5555, 3), 300);
}

const Situation kSituations[] = {
    {"a conversion without paths, one save of each edition in its own prefix",
     nullptr,
     {"en-to-tc"},
     kExitOk,
     // The two saves before the conversion; then the one written and how to undo it.
     {"<EN>", "<TC>", "tessaly-cli restore tc"},
     {},
     {},
     {"config.json"}},
    {"a conversion without paths, two saves of the target edition",
     SecondTcSave,
     {"en-to-tc"},
     kExitUsage,
     {},
     {"tessaly-cli en-to-tc '<EN>' '<TC>'", "tessaly-cli en-to-tc '<EN>' '<TC2>'"},
     {},
     {"tc-to-en"}},
    {"check on a whole EN save",
     nullptr,
     {"check", "<EN>"},
     kExitOk,
     {"tessaly-cli en-to-tc '<EN>' '<TC>'"},
     {},
     {},
     {"TC_SAVE"}},
    {"the two paths the other way round",
     nullptr,
     {"en-to-tc", "<TC>", "<EN>"},
     kExitFailed,
     {},
     {"tessaly-cli tc-to-en '<TC>' '<EN>'", "--force"},
     {},
     {}},
    {"the history after a conversion",
     Convert,
     {"history", "tc"},
     kExitOk,
     {"tessaly-cli restore '<TC>' --from '<KEPT>'"},
     {},
     {},
     {"TARGET", "KEPT"}},
    {"restore with no save named",
     nullptr,
     {"restore"},
     kExitUsage,
     {},
     {"tessaly-cli restore en", "tessaly-cli restore tc"},
     {},
     {"locate [--prefix", "history [TARGET"}},
    {"a target whose folder is not there",
     nullptr,
     {"en-to-tc", "<EN>", "<HOME>/Morkessa/Savedata/save.dat"},
     kExitFailed,
     {},
     {"<HOME>/Morkessa/Savedata", "tessaly-cli locate"},
     {},
     {}},
    {"restore tc after a conversion",
     Convert,
     {"restore", "tc"},
     kExitOk,
     {"tessaly-cli restore tc"},
     {},
     {"<TC>"},
     {"<KEPT>"}},
    {"locate where Heroic has not written its settings yet",
     nullptr,
     {"locate"},
     kExitOk,
     {"<EN>", "<TC>"},
     {},
     {},
     {"config.json"}},
    {"locate --verbose",
     nullptr,
     {"locate", "--verbose"},
     kExitOk,
     {"<HOME>/.config/heroic/config.json"},
     {},
     {},
     {}},
};

TEST(NextStep, EveryMessageEndsWithTheNextStepFilledIn) {
    SetInvokedAs("tessaly-cli");
    for (const Language language :
         {Language::English, Language::Chinese, Language::TraditionalChinese}) {
        for (const Situation& s : kSituations) {
            SCOPED_TRACE(std::string(s.what) + ", language " +
                         std::to_string(static_cast<int>(language)));
            const PlayerHome home;
            if (s.before)
                s.before(home);
            SetLanguage(language);
            const Outcome r = RunIn(home, s.command);
            SetLanguage(Language::English);
            EXPECT_EQ(r.code, s.code) << r.out << r.err;
            for (const std::string& word : s.inOut)
                EXPECT_NE(r.out.find(home.Expand(word)), std::string::npos) << word << "\n"
                                                                            << r.out;
            for (const std::string& word : s.inErr)
                EXPECT_NE(r.err.find(home.Expand(word)), std::string::npos) << word << "\n"
                                                                            << r.err;
            for (const std::string& word : s.once)
                EXPECT_EQ(Count(r.out, home.Expand(word)), 1u) << word << "\n" << r.out;
            for (const std::string& word : s.nowhere)
                EXPECT_EQ((r.out + r.err).find(home.Expand(word)), std::string::npos)
                    << word << "\n"
                    << r.out << r.err;
            // The words around them are the player's.
            EXPECT_EQ(HasChinese(r.out + r.err), language != Language::English) << r.out << r.err;
        }
    }
}

// A stand-in for zenity on PATH: it keeps its arguments and the text it is given.
void PutStandInZenity(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "zenity")
        << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\ncat > \"$0.text\"\n";
    fs::permissions(folder / "zenity", fs::perms::owner_all);
}

// Opened with a double-click, the program shows in a window, in the player's language, the saves
// and the launch options for where it will stay: ~/Tessaly when it lies in a download's folder.
TEST(NextStep, DoubleClickShowsTheSavesAndTheLaunchOptionsToCopy) {
    const struct {
        const char* folder;  // where the program lies, below the home
        bool bMoved;         // it is to be moved to ~/Tessaly first
    } cases[] = {
        {"Downloads/tessaly-cli-1.0.0.1-linux-x86_64", true},
        {"Games/tools-2.4", true},
        {"Tessaly", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const PlayerHome home;
        const fs::path folder = home.Home().path() / c.folder;
        fs::create_directories(folder);
        fs::copy_file(TESSALY_CLI, folder / "tessaly-cli");
        const fs::path bin = home.Home().path() / "bin";
        PutStandInZenity(bin);
        const std::vector<std::string> environment = {
            "HOME=" + home.Home().path().string(), "PATH=" + bin.string() + ":/usr/bin:/bin",
            "LANG=zh_TW.UTF-8", "XDG_STATE_HOME=" + (home.Home().path() / "state").string()};
        // Its standard output is not a terminal, as under a file manager.
        const test::ProgramRun run =
            test::RunProgram((folder / "tessaly-cli").c_str(), {}, &environment);
        EXPECT_EQ(run.nExitCode, 0) << run.strErr;
        const std::string args = test::Content(bin / "zenity.args");
        const std::string text = test::Content(bin / "zenity.text");
        EXPECT_NE(args.find("--text-info"), std::string::npos) << args;
        const std::string stays = c.bMoved ? (home.Home().path() / "Tessaly/tessaly-cli").string()
                                           : (folder / "tessaly-cli").string();
        for (const std::string& word :
             {home.Expand("<EN>"), home.Expand("<TC>"), "'" + stays + "' follow en -- %command%",
              "'" + stays + "' follow tc -- %command%"})
            EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
        // Where to move it comes first, when it must move.
        const std::string first = text.substr(0, text.find('\n'));
        EXPECT_EQ(first.find(folder.string()) != std::string::npos, c.bMoved) << text;
        EXPECT_EQ(first.find((home.Home().path() / "Tessaly").string()) != std::string::npos,
                  c.bMoved)
            << text;
        EXPECT_TRUE(HasChinese(text)) << text;
    }
}

}  // namespace
}  // namespace tessaly::cli
