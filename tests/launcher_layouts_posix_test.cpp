// Finding saves where each common Linux launcher keeps its Wine prefixes: one fake home per
// layout, made by a small builder; the launcher files that are broken in every way a file from
// outside can be; --prefix and $TESSALY_PREFIXES; what locate says when it finds nothing, and the
// commands it gives when it finds several saves of an edition.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <functional>
#include <sstream>

#include "locate/save_locator.h"
#include "locate/save_pairing.h"
#include "tests/locate_expectations.h"
#include "tests/save_fixtures.h"
#include "texts/file_error_text.h"
#include "texts/language.h"
#include "texts/messages.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"

namespace tessaly::cli {
namespace {

using test::Bytes;
using test::MakeSave;
using test::PutFile;
using test::Wide;
namespace fs = std::filesystem;

// Both constants are joined to a documents folder with fs::path's operator/, so they have to stay
// relative: an absolute path on the right side would replace the folder, and the save would land
// outside the test's temporary folder.
constexpr const char* kEn = test::kEnSaveBelowDocuments;
constexpr const char* kTc = test::kTcSaveBelowDocuments;
using test::kMarch2021;
// What locate says before the commands to paste when it found several saves of an edition, and
// the heading of the commands from EN to TC.
std::string SeveralSavesAndFromEnToTc() {
    // The text ends with a line break because the tests append the commands directly after it,
    // each on its own line and indented by two spaces. The direction heading takes the source
    // edition first and the target second.
    return std::string(Msg(MessageId::LocateSeveralSaves)) + "\n" +
           Msg(MessageId::LocatePasteDirection,
               {Msg(MessageId::EditionEn), Msg(MessageId::EditionTc)}) +
           "\n";
}

// What locate suggests when it finds no save, as it ends its text.
std::string WhatNext() {
    // Several tests compare locate's whole output for equality, so the final line break belongs to
    // the expected text.
    return std::string(Msg(MessageId::LocateWhatNext)) + "\n";
}

// A fake home folder, and the folders beside it that a launcher may name (an SD card, say).
class HomeBuilder {
  public:
    // Home() reads m_top, which is initialised before the body runs; the parameter has been moved
    // from by then. The home folder is made here but the outside folder is not: a test that wants
    // it to exist makes it or puts a file in it, and PlacesAndNotesInChinese relies on it being
    // absent.
    explicit HomeBuilder(fs::path top) : m_top(std::move(top)) { fs::create_directories(Home()); }

    // The two folders are siblings, so a prefix in the outside folder is not below the home
    // folder. Finding it shows that a launcher's file, --prefix or the given prefixes led there,
    // not a look at the usual places.
    fs::path Home() const { return m_top / "home"; }
    fs::path Outside() const { return m_top / "outside"; }

    // The documents folder of a user of the prefix.
    static fs::path Documents(const fs::path& prefix, const std::string& user,
                              const std::string& documents) {
        // This joins names and creates nothing. With the prefix <HOME>/.wine, the user ana and "My
        // Documents" it gives <HOME>/.wine/drive_c/users/ana/My Documents. A caller that needs the
        // folder without a save in it has to make it.
        return prefix / "drive_c/users" / user / documents;
    }

    // A save of the edition at its place in the documents folder, from March 2021; its path.
    static fs::path Save(const fs::path& documents, Edition edition) {
        // Any edition other than EDITION_EN gets the TC place. The edition passed here also goes
        // to MakeSave, so the place and the contents of the file agree.
        const fs::path path = documents / (edition == EDITION_EN ? kEn : kTc);
        // The 100 is the file's size as locate reports it: the tests expect "size":100 in the JSON
        // and "100" in the size and time line. Changing it here means changing those expectations
        // too.
        PutFile(path, MakeSave(edition, 100, 0x0102, 1));
        // The first entry is the access time and the second the modification time, both in whole
        // seconds. They are set after the file is written, since writing would move the
        // modification time to now and break the expected "2021-03-04T05:06:07Z".
        const timeval times[2] = {{kMarch2021, 0}, {kMarch2021, 0}};
        // EXPECT_EQ and not ASSERT_EQ: a fatal assertion returns without a value, which does not
        // compile in a function that returns a path.
        EXPECT_EQ(utimes(path.c_str(), times), 0);
        return path;
    }

    // The text with <HOME> and <OUTSIDE> standing for those folders.
    std::string Expand(std::string text) const {
        // The marks are handled one after the other. With the top folder /tmp/t,
        // "<HOME>/a:<OUTSIDE>/b" becomes "/tmp/t/home/a:/tmp/t/outside/b". Text without a mark
        // comes back unchanged, so callers can pass any string through.
        for (const auto& [mark, path] :
             {std::pair<std::string, fs::path>{"<HOME>", Home()},
              std::pair<std::string, fs::path>{"<OUTSIDE>", Outside()}}) {
            // Each round searches from the start again and stops once no mark is left. That ends
            // because the path put in does not itself contain the mark; a folder whose name held
            // "<HOME>" would keep the loop going.
            for (size_t at; (at = text.find(mark)) != std::string::npos;)
                text.replace(at, mark.size(), path.string());
        }
        return text;
    }

    // A launcher's file below the home folder, <HOME> and <OUTSIDE> in it standing for those.
    void Text(const fs::path& relative, const std::string& text) const {
        // The bytes are copied by iterator over the string's whole length, so a NUL inside the
        // text reaches the file instead of ending it. The case of the library list with a NUL byte
        // depends on this.
        const std::string expanded = Expand(text);
        PutFile(Home() / relative, Bytes(expanded.begin(), expanded.end()));
    }

    // A YAML file below the home folder written as Lutris (indent 2) and Bottles (indent 4)
    // write theirs, by PyYAML's safe_dump, from the same data given as JSON: non-ASCII escaped
    // as \uXXXX, long quoted values folded at 80 columns.
    void Yaml(const fs::path& relative, const std::string& json, int indent) const {
        // The JSON handed to Python lies beside the home folder, not in it, so the search of the
        // home does not come across it. Another call with the same builder overwrites it.
        const fs::path data = m_top / "data.json";
        // Text puts the home folder in front of what it is given, so the path is made relative
        // first and comes out as ../data.json. Going through Text also replaces the marks before
        // PyYAML sees the data; the folding at 80 columns therefore acts on the real, longer
        // paths.
        Text(fs::relative(data, Home()), json);
        // Python's open creates the file but not the folders above it.
        fs::create_directories((Home() / relative).parent_path());
        // The shell sees the script and both paths in single quotes, so the Python code uses
        // double quotes throughout and the paths must not contain a single quote. After -c the
        // arguments count from 1: the JSON to read, the YAML to write, then the indent.
        const std::string command =
            "python3 -c 'import json, sys, yaml; "
            "open(sys.argv[2], \"w\", encoding=\"utf-8\").write(yaml.safe_dump("
            "json.load(open(sys.argv[1], encoding=\"utf-8\")), default_flow_style=False, "
            "indent=int(sys.argv[3])))' '" +
            data.string() + "' '" + (Home() / relative).string() + "' " + std::to_string(indent);
        // A failure here means that python3 or its yaml module is missing or that the script
        // failed. The fatal assertion leaves this function alone; the calling test carries on
        // without the YAML file and will report further failures.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

  private:
    fs::path m_top;
};

// Locate fills this by position, so the order of code, out and err has to match its return
// statement. The two streams are kept apart because the tests check that notes go to err and
// results to out.
struct LocateRun {
    int code;
    std::string out, err;
};

// locate with the home folder, and $XDG_CONFIG_HOME and $XDG_DATA_HOME when given.
LocateRun Locate(const fs::path& home, std::vector<WString> args,
                 const std::string& configHome = "", const std::string& dataHome = "") {
    // The roots are filled by hand and not taken from SystemSearchRoots, so the home folder and
    // the prefixes set for the person running the tests are not handed to the search.
    SearchRoots roots;
    roots.strHome = Wide(home);
    roots.strConfigHome = WideFromUtf8(configHome);
    roots.strDataHome = WideFromUtf8(dataHome);
    // The command's name has to be the first argument. args is a copy, so the caller's list stays
    // without it and can be used for a second run, as TheSaveInEachLayoutIsFound does after adding
    // --json.
    args.insert(args.begin(), u"locate");
    std::ostringstream out, err;
    const int code = cli::Run(args, out, err, roots);
    return {code, out.str(), err.str()};
}

// locate in home ends with commands, and a conversion given no paths, which cannot choose, prints
// those of its own direction.
void ExpectCommandsToPaste(const fs::path& home, const std::string& commands) {
    // Exit code 0 is expected because saves were found, even though there are too many to choose
    // from. The same folder then gives 2 for the conversion below, which needs a single pair.
    const LocateRun r = Locate(home, {});
    EXPECT_EQ(r.code, 0);
    // The sizes are unsigned, so an output shorter than the expected end would wrap the
    // subtraction in the next check to a huge offset and make substr throw. The fatal assertion
    // stops before that and names both sizes.
    ASSERT_GE(r.out.size(), commands.size());
    EXPECT_EQ(r.out.substr(r.out.size() - commands.size()), commands) << r.out;

    SearchRoots roots;
    roots.strHome = Wide(home);
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({u"en-to-tc"}, out, err, roots), 2);
    // Looks for where the half for the other direction starts. The line break in front of the
    // heading ties the match to the start of a line, and the break itself still belongs to the
    // last command of the first half.
    const size_t other =
        commands.find("\n" + Msg(MessageId::LocatePasteDirection,
                                 {Msg(MessageId::EditionTc), Msg(MessageId::EditionEn)}));
    // Without a heading from TC to EN, all the commands are for en-to-tc and all are expected.
    // With one, other + 1 keeps the line break that ends the last en-to-tc command and drops
    // everything from the heading on.
    const std::string asked = other == std::string::npos ? commands : commands.substr(0, other + 1);
    EXPECT_NE(err.str().find(asked), std::string::npos) << err.str();
    // The check above finds the wanted block anywhere in the error text; this one makes sure that
    // no command of the opposite direction stands before or after it.
    EXPECT_EQ(err.str().find("tc-to-en"), std::string::npos) << err.str();
}

// Heroic writes its config.json on its first start; a Heroic folder without one gets a note.
constexpr char kHeroicConfig[] = R"({"defaultSettings": {"language": "en"}, "version": "v0"})";

// One layout: how its home is made, and what locate says of the save in it.
struct Layout {
    // Shown by SCOPED_TRACE when a check fails, which is how to tell the row in a loop over the
    // whole table.
    const char* name;
    // Writes the launcher's files; returns the prefix, where the save goes.
    std::function<fs::path(const HomeBuilder&)> build;
    // The folder's name below drive_c/users. Rows with Proton prefixes mostly use steamuser; the
    // others use a made-up name, so that the search has to look at the users present and cannot
    // rely on a fixed one.
    const char* user;
    const char* documents;
    std::vector<std::string> args;  // for locate; <HOME> and <OUTSIDE> as in the files
    MessageId heading;              // locate's heading of the EN save there
    // Passed to Msg together with the edition for each heading. Rows for ~/.wine and --prefix
    // leave it empty, since a save there is described without a name.
    const char* headingName;        // the prefix's name in it, where it has one
    const char* launcher;           // the JSON's "launcher"
    // Put into the expected JSON as it stands, so a name carries its own double quotes and a
    // prefix without a name is the bare word null.
    const char* jsonName;           // the JSON's "name", as JSON
    // This and dataHome come last and have initialisers, so most rows can leave both out. A row
    // that needs dataHome alone still has to write an empty configHome before it, because the
    // fields are filled by position.
    std::string configHome{};       // $XDG_CONFIG_HOME, <HOME> and <OUTSIDE> as in the files
    std::string dataHome{};         // $XDG_DATA_HOME
};

// Lutris' and Bottles' files hold paths with Chinese characters, long enough to be folded.
constexpr char kChinesePrefix[] =
    "<OUTSIDE>/遊戲卡/Games/維坦拉 繁體中文版 (Traditional Chinese Edition)/一個很長的資料夾名稱";

// Three tests walk this table. It is built once, on the first call, and holds functions instead of
// finished paths, because each test gives each row a new temporary folder. The build functions
// write launcher files and name the prefix; the save or the empty folders are added by the test
// afterwards.
const std::vector<Layout>& Layouts() {
    static const std::vector<Layout> layouts = {
        {"Steam from Debian's package",
         [](const HomeBuilder& b) {
             // No launcher file is written: the place alone has to be enough. The name expected in
             // the heading and in the JSON is the folder above pfx, 4242, while the JSON's prefix
             // is the pfx folder itself.
             return b.Home() / ".steam/debian-installation/steamapps/compatdata/4242/pfx";
         },
         "steamuser",
         "Documents",
         {},
         MessageId::LocateSaveInSteamApp,
         "4242",
         "steam",
         "\"4242\""},
        {"Flatpak Steam, its data folder",
         [](const HomeBuilder& b) {
             return b.Home() /
                    ".var/app/com.valvesoftware.Steam/data/Steam/steamapps/compatdata/4242/pfx";
         },
         "steamuser",
         "Documents",
         {},
         MessageId::LocateSaveInSteamApp,
         "4242",
         "steam",
         "\"4242\""},
        {"Snap Steam",
         [](const HomeBuilder& b) {
             return b.Home() / "snap/steam/common/.local/share/Steam/steamapps/compatdata/4242/pfx";
         },
         "steamuser",
         "Documents",
         {},
         MessageId::LocateSaveInSteamApp,
         "4242",
         "steam",
         "\"4242\""},
        {"Snap Steam's link",
         [](const HomeBuilder& b) {
             return b.Home() / "snap/steam/common/.steam/steam/steamapps/compatdata/4242/pfx";
         },
         "steamuser",
         "Documents",
         {},
         MessageId::LocateSaveInSteamApp,
         "4242",
         "steam",
         "\"4242\""},
        {"an SD card library of Flatpak Steam, a user other than steamuser",
         [](const HomeBuilder& b) {
             // The library list is the one link between the home folder and the card: its path
             // names the library, and steamapps/compatdata is expected below that. Steam's own
             // folder holds no prefix here.
             b.Text(".var/app/com.valvesoftware.Steam/data/Steam/steamapps/libraryfolders.vdf",
                    "\"libraryfolders\" { \"0\" { \"path\" \"<OUTSIDE>/mmcblk0p1\" } }");
             return b.Outside() / "mmcblk0p1/steamapps/compatdata/4242/pfx";
         },
         "deck",
         "Documents",
         {},
         MessageId::LocateSaveInSteamApp,
         "4242",
         "steam",
         "\"4242\""},
        {"Heroic, a game's winePrefix",
         [](const HomeBuilder& b) {
             // The expected name, Vantarra TC, is the last part of winePrefix and not the key
             // abc123, which is also the settings file's name. The prefix has drive_c directly
             // inside it, without a pfx folder.
             b.Text(".config/heroic/GamesConfig/abc123.json",
                    R"({"abc123": {"winePrefix": "<OUTSIDE>/Vantarra TC", "wineVersion": {}}})");
             b.Text(".config/heroic/config.json", kHeroicConfig);
             return b.Outside() / "Vantarra TC";
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInHeroic,
         "Vantarra TC",
         "heroic",
         "\"Vantarra TC\""},
        {"Flatpak Heroic, a Proton prefix named with ~",
         [](const HomeBuilder& b) {
             // Both files go below the Flatpak's own config folder. The settings name
             // ~/Proton/Skyreach, but the save goes into pfx below it, as in a Proton prefix. The
             // name expected is still Skyreach, the folder the settings gave, and not pfx.
             const fs::path config = ".var/app/com.heroicgameslauncher.hgl/config/heroic";
             b.Text(config / "GamesConfig/x1.json",
                    R"({"x1": {"winePrefix": "~/Proton/Skyreach"}})");
             b.Text(config / "config.json", kHeroicConfig);
             return b.Home() / "Proton/Skyreach/pfx";
         },
         "steamuser",
         "Documents",
         {},
         MessageId::LocateSaveInHeroic,
         "Skyreach",
         "heroic",
         "\"Skyreach\""},
        {"Heroic's defaultWinePrefix",
         [](const HomeBuilder& b) {
             // Here the setting names a folder that holds prefixes, not a prefix: the save goes
             // one level further down, in Skyreach, and that folder gives the name.
             b.Text(".config/heroic/config.json",
                    R"({"defaultSettings": {"defaultWinePrefix": "<OUTSIDE>/Heroic"}})");
             return b.Outside() / "Heroic/Skyreach";
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInHeroic,
         "Skyreach",
         "heroic",
         "\"Skyreach\""},
        {"Heroic's default folder",
         [](const HomeBuilder& b) { return b.Home() / "Games/Heroic/Prefixes/default/Skyreach"; },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInHeroic,
         "Skyreach",
         "heroic",
         "\"Skyreach\""},
        {"Lutris, a game's prefix",
         [](const HomeBuilder& b) {
             // The name comes from the file's name with the hyphen and number at its end dropped:
             // skyreach-1690000000.yml gives skyreach. The capitalised name inside the file is not
             // what locate shows.
             b.Text(".config/lutris/games/skyreach-1690000000.yml",
                    "game:\n  exe: /x.exe\n  prefix: <OUTSIDE>/lutris/sky\nname: Skyreach\n");
             return b.Outside() / "lutris/sky";
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInLutris,
         "skyreach",
         "lutris",
         "\"skyreach\""},
        {"Lutris' newer folder, a prefix named with ~",
         [](const HomeBuilder& b) {
             // A hyphen within the name has to survive: vantarra-tc-1700000000.yml gives
             // vantarra-tc, so only the last hyphen and the digits after it go. The ~ in the
             // prefix stands for the fake home.
             b.Text(".local/share/lutris/games/vantarra-tc-1700000000.yml",
                    "game:\n  prefix: ~/wine/vantarra\n");
             return b.Home() / "wine/vantarra";
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInLutris,
         "vantarra-tc",
         "lutris",
         "\"vantarra-tc\""},
        {"Lutris' default folder",
         [](const HomeBuilder& b) { return b.Home() / "Games/skyreach"; },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInLutris,
         "skyreach",
         "lutris",
         "\"skyreach\""},
        {"Bottles",
         [](const HomeBuilder& b) { return b.Home() / ".local/share/bottles/bottles/Games"; },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInBottle,
         "Games",
         "bottles",
         "\"Games\""},
        {"Flatpak Bottles, a bottle of its library outside its folder",
         [](const HomeBuilder& b) {
             // Three names compete here: the folder Morkessa, the entry's own name Vantarra, and
             // the name inside bottle. The last one, Morkessa Bottle, is expected.
             b.Text(".var/app/com.usebottles.bottles/data/bottles/library.yml",
                    "5d4b0c1e:\n  bottle:\n    name: Morkessa Bottle\n"
                    "    path: <OUTSIDE>/Morkessa\n  name: Vantarra\n");
             return b.Outside() / "Morkessa";
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInBottle,
         "Morkessa Bottle",
         "bottles",
         "\"Morkessa Bottle\""},
        {"Lutris as PyYAML writes a long path with Chinese characters",
         [](const HomeBuilder& b) {
             b.Yaml(".local/share/lutris/games/vantarra-tc-1700000000.yml",
                    std::string(R"({"game": {"exe": "/x.exe", "prefix": ")") + kChinesePrefix +
                        R"("}, "name": "維坦拉", "runner": "wine"})",
                    2);
             // kChinesePrefix still holds the <OUTSIDE> mark. Expanding it here gives the same
             // path that Yaml wrote, so the save goes exactly where the file points.
             return fs::path(b.Expand(kChinesePrefix));
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInLutris,
         "vantarra-tc",
         "lutris",
         "\"vantarra-tc\""},
        {"Lutris, a game with only its exe: the folder above it that holds drive_c",
         [](const HomeBuilder& b) {
             // The two raw strings meet inside the path and form one value ending in
             // Skyreach/Skyreach.exe. There is no prefix key, so the prefix has to be worked out
             // from the exe.
             b.Yaml(".config/lutris/games/skyreach-1690000000.yml",
                    R"({"game": {"exe": "<OUTSIDE>/lutris/sky/drive_c/Program Files/Skyreach/)"
                    R"(Skyreach.exe"}, "name": "Skyreach", "runner": "wine"})",
                    2);
             // The folders exist before the search, so drive_c can be found on the way up from the
             // exe; the prefix is the folder holding it, lutris/sky. The exe itself is never
             // written. When those folders are missing too, the place counts as not reachable, as
             // a later table shows.
             fs::create_directories(b.Outside() / "lutris/sky/drive_c/Program Files/Skyreach");
             return b.Outside() / "lutris/sky";
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInLutris,
         "skyreach",
         "lutris",
         "\"skyreach\""},
        {"Lutris below $XDG_DATA_HOME",
         [](const HomeBuilder& b) {
             // The file lies in xdg-data because the last field of this row points $XDG_DATA_HOME
             // there; the two have to name the same folder.
             b.Yaml("xdg-data/lutris/games/skyreach-1.yml",
                    R"({"game": {"prefix": "<OUTSIDE>/xdg-lutris"}})", 2);
             return b.Outside() / "xdg-lutris";
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInLutris,
         "skyreach",
         "lutris",
         "\"skyreach\"",
         "",
         "<HOME>/xdg-data"},
        {"Bottles' custom_bottles_path",
         [](const HomeBuilder& b) {
             // custom_bottles_path names the folder that holds the bottles, so the save goes one
             // level below it and the bottle takes its name from its folder, Vantarra. The space
             // in "my bottles" checks that the value is read whole.
             b.Yaml(".local/share/bottles/data.yml",
                    R"({"custom_bottles_path": "<OUTSIDE>/my bottles", "notifications": true})", 4);
             return b.Outside() / "my bottles/Vantarra";
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInBottle,
         "Vantarra",
         "bottles",
         "\"Vantarra\""},
        {"a bottle placed elsewhere, its placeholder.yml naming its Path",
         [](const HomeBuilder& b) {
             // The bottle's own folder holds nothing but this file; the real prefix is at the path
             // it names. The name expected is that of the bottle's folder, Vantarra, and not the
             // long last part of the path.
             b.Yaml(".local/share/bottles/bottles/Vantarra/placeholder.yml",
                    std::string(R"({"Path": ")") + kChinesePrefix + R"("})", 4);
             return fs::path(b.Expand(kChinesePrefix));
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInBottle,
         "Vantarra",
         "bottles",
         "\"Vantarra\""},
        {"Bottles below $XDG_DATA_HOME",
         [](const HomeBuilder& b) { return b.Home() / "xdg-data/bottles/bottles/Games"; },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInBottle,
         "Games",
         "bottles",
         "\"Games\"",
         "",
         "<HOME>/xdg-data"},
        {"Heroic below $XDG_CONFIG_HOME",
         [](const HomeBuilder& b) {
             // The game's settings and config.json both lie below the folder given as
             // $XDG_CONFIG_HOME, and nothing is put in .config.
             b.Text("xdg-config/heroic/GamesConfig/abc.json",
                    R"({"abc": {"winePrefix": "<OUTSIDE>/Vantarra TC"}})");
             b.Text("xdg-config/heroic/config.json", kHeroicConfig);
             return b.Outside() / "Vantarra TC";
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInHeroic,
         "Vantarra TC",
         "heroic",
         "\"Vantarra TC\"",
         "<HOME>/xdg-config"},
        {"Heroic's defaultWinePrefixDir",
         [](const HomeBuilder& b) {
             // Both settings are given, but the folder named by defaultWinePrefix is never made.
             // The save below defaultWinePrefixDir must be found all the same, and the missing
             // default must add no line: the tests without a save compare the whole output.
             b.Text(".config/heroic/config.json",
                    R"({"defaultSettings": {"defaultWinePrefixDir": "<OUTSIDE>/Prefixes", )"
                    R"("defaultWinePrefix": "<HOME>/Games/Heroic/Prefixes/default"}})");
             return b.Outside() / "Prefixes/Skyreach";
         },
         "ana",
         "Documents",
         {},
         MessageId::LocateSaveInHeroic,
         "Skyreach",
         "heroic",
         "\"Skyreach\""},
        {"Steam below $XDG_DATA_HOME",
         [](const HomeBuilder& b) {
             return b.Home() / "xdg-data/Steam/steamapps/compatdata/4242/pfx";
         },
         "steamuser",
         "Documents",
         {},
         MessageId::LocateSaveInSteamApp,
         "4242",
         "steam",
         "\"4242\"",
         "",
         "<HOME>/xdg-data"},
        {"an older prefix's My Documents",
         [](const HomeBuilder& b) { return b.Home() / ".wine"; },
         "ana",
         "My Documents",
         {},
         MessageId::LocateSaveInWine,
         "",
         "wine",
         "null"},
        {"--prefix, a prefix",
         [](const HomeBuilder& b) { return b.Outside() / "my prefix"; },
         "ana",
         "Documents",
         {"--prefix", "<OUTSIDE>/my prefix"},
         MessageId::LocateSaveInGiven,
         "",
         "given",
         "null"},
        {"--prefix=, a folder of Proton prefixes",
         [](const HomeBuilder& b) { return b.Outside() / "compatdata/777/pfx"; },
         "steamuser",
         "Documents",
         {"--prefix=<OUTSIDE>/compatdata"},
         MessageId::LocateSaveInGiven,
         "",
         "given",
         "null"},
    };
    return layouts;
}

// Gives the row's command line with real paths in it. The marks are replaced while the argument is
// still UTF-8, as in Expand, and only then is it widened. A row with no arguments gives an empty
// list, so locate runs with its usual places.
std::vector<WString> Arguments(const Layout& layout, const HomeBuilder& builder) {
    std::vector<WString> args;
    for (std::string arg : layout.args) {
        for (const auto& [mark, path] :
             {std::pair<std::string, fs::path>{"<HOME>", builder.Home()},
              std::pair<std::string, fs::path>{"<OUTSIDE>", builder.Outside()}}) {
            for (size_t at; (at = arg.find(mark)) != std::string::npos;)
                arg.replace(at, mark.size(), path.string());
        }
        args.push_back(WideFromUtf8(arg));
    }
    return args;
}

// Each layout's save is found, said to be where it is in the player's words, and given with its
// launcher and prefix in the JSON.
TEST(LauncherLayouts, TheSaveInEachLayoutIsFound) {
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        test::TempDir dir;
        const HomeBuilder builder(dir.path());
        // build runs before the save is written, so the launcher's files are there first and the
        // returned prefix decides where the save goes. Calling it a second time would write the
        // files again.
        const fs::path prefix = layout.build(builder);
        const fs::path save = HomeBuilder::Save(
            HomeBuilder::Documents(prefix, layout.user, layout.documents), EDITION_EN);
        std::vector<WString> args = Arguments(layout, builder);
        LocateRun r = Locate(builder.Home(), args, builder.Expand(layout.configHome),
                             builder.Expand(layout.dataHome));
        EXPECT_EQ(r.code, 0) << r.err;
        // rfind with position 0 can match at the start alone, so this asks whether the output
        // begins with the heading and the path. The lines about size, time and contents that
        // follow are left to other tests.
        EXPECT_EQ(r.out.rfind(Msg(layout.heading, {Msg(MessageId::EditionEn), layout.headingName}) +
                                  "\n  " + save.string() + "\n",
                              0),
                  0u)
            << r.out;
        EXPECT_EQ(r.err, "");
        // The second run searches the same unchanged folders with one more argument, so any
        // difference in what is found would come from --json.
        args.push_back(u"--json");
        r = Locate(builder.Home(), args, builder.Expand(layout.configHome),
                   builder.Expand(layout.dataHome));
        EXPECT_EQ(r.out, "[{\"expected_edition\":\"en\",\"path\":\"" + save.string() +
                             "\",\"size\":100,\"modified\":\"2021-03-04T05:06:07Z\","
                             "\"edition\":\"en\",\"launcher\":\"" +
                             layout.launcher + "\",\"prefix\":\"" + prefix.string() +
                             "\",\"name\":" + layout.jsonName + "}]\n");
    }
}

// The same layouts with the documents folder but no save yet: the prefix was found, and locate
// names the folder it looked in.
TEST(LauncherLayouts, WithoutASaveTheFolderLookedInIsNamed) {
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        test::TempDir dir;
        const HomeBuilder builder(dir.path());
        const fs::path documents =
            HomeBuilder::Documents(layout.build(builder), layout.user, layout.documents);
        // The folder is made without a save in it. The prefix exists as a result, since drive_c
        // and the user's folder are made on the way.
        fs::create_directories(documents);
        const LocateRun r =
            Locate(builder.Home(), Arguments(layout, builder), builder.Expand(layout.configHome),
                   builder.Expand(layout.dataHome));
        EXPECT_EQ(r.code, 1);
        // The "1" counts the documents folders looked in. Comparing the whole output also shows
        // that no other folder is listed and that no place is called not reachable.
        EXPECT_EQ(r.out, Msg(MessageId::LocateNoneFound, {"1"}) + "\n  " + documents.string() +
                             "\n" + WhatNext());
        EXPECT_EQ(r.err, "");
    }
}

// The same layouts with a prefix whose user has no documents folder yet: the prefix was found,
// and locate names it rather than saying that none was.
TEST(LauncherLayouts, WithoutADocumentsFolderThePrefixFoundIsNamed) {
    for (const Layout& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        test::TempDir dir;
        const HomeBuilder builder(dir.path());
        const fs::path prefix = layout.build(builder);
        // The user's folder is made but nothing in it. The heading expected below therefore
        // differs from that of the test before, and the line after it names the prefix instead of
        // a documents folder; for Proton that is the path ending in pfx.
        fs::create_directories(prefix / "drive_c/users" / layout.user);
        const LocateRun r =
            Locate(builder.Home(), Arguments(layout, builder), builder.Expand(layout.configHome),
                   builder.Expand(layout.dataHome));
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, Msg(MessageId::LocateNoDocuments, {"1"}) + "\n  " + prefix.string() +
                             "\n" + WhatNext());
        EXPECT_EQ(r.err, "");
    }
}

// A launcher's file that cannot be used is skipped with a note naming it and why; the search
// goes on, and the save in ~/.wine is still found.
TEST(LauncherLayouts, BrokenLauncherFilesAreSkippedWithANote) {
    const fs::path games = ".config/heroic/GamesConfig";
    const fs::path lutris = ".config/lutris/games";
    const fs::path steamList = ".local/share/Steam/steamapps/libraryfolders.vdf";
    // The prefix a file names, found only when the file is read.
    const std::string named = R"({"g": {"winePrefix": "<OUTSIDE>/named"}})";
    // The loop puts a TC save in the prefix named here. Cases that start from this text are valid
    // JSON until something is done to them, so the reason in the note comes from that change.
    const struct {
        const char* name;
        fs::path file;  // below the home folder
        std::function<void(const HomeBuilder&, const fs::path&)> make;
        std::string why;  // after "skipped <file>: "; empty when no note is expected
        bool bNamedFound;
    } cases[] = {
        {"Heroic's settings cut short", games / "g.json",
         [](const HomeBuilder& b, const fs::path& f) {
             // The text stops after the path's closing quote, with both braces still open. The
             // path could be read, yet the file must be refused as a whole and the prefix not
             // searched.
             b.Text(f, R"({"g": {"winePrefix": "<OUTSIDE>/named")");
         },
         Msg(MessageId::LocateWhyMalformed), false},
        {"an empty file", games / "g.json",
         [](const HomeBuilder& b, const fs::path& f) { b.Text(f, ""); },
         Msg(MessageId::LocateWhyEmpty), false},
        {"one byte longer than 1 MiB", games / "g.json",
         [&](const HomeBuilder& b, const fs::path& f) {
             // Valid settings are written first, then the file is stretched with zero bytes to
             // 1,048,577, one past the limit. The reason expected is the size and not the bytes
             // added.
             b.Text(f, named);
             fs::resize_file(b.Home() / f, (1 << 20) + 1);
         },
         Msg(MessageId::LocateWhyTooLarge, {"1 MiB"}), false},
        {"a FIFO", games / "g.json",
         [](const HomeBuilder& b, const fs::path& f) {
             // No process writes to this FIFO, so opening it for reading in the ordinary blocking
             // way would hang the test. The expected note shows that its kind is noticed instead.
             fs::create_directories((b.Home() / f).parent_path());
             ASSERT_EQ(::mkfifo((b.Home() / f).c_str(), 0600), 0);
         },
         Msg(MessageId::LocateWhyNotAFile, {Msg(MessageId::KindFifo)}), false},
        {"a link to nothing", games / "g.json",
         [](const HomeBuilder& b, const fs::path& f) {
             fs::create_directories((b.Home() / f).parent_path());
             // A relative target is looked up from the link's own folder, so this points at
             // GamesConfig/nothing.json, which is not made. The link itself shows up in the
             // folder's listing, hence a note for a missing file.
             fs::create_symlink("nothing.json", b.Home() / f);
         },
         Msg(MessageId::LocateWhyMissing), false},
        {"a link to /dev/zero", lutris / "g-1.yml",
         [](const HomeBuilder& b, const fs::path& f) {
             fs::create_directories((b.Home() / f).parent_path());
             // Reading this device gives zero bytes without end, so a reader that went on to the
             // end of the file would not return. The link has to be judged by what it leads to, a
             // device.
             fs::create_symlink("/dev/zero", b.Home() / f);
         },
         Msg(MessageId::LocateWhyNotAFile, {Msg(MessageId::KindDevice)}), false},
        {"a folder", lutris / "g-1.yml",
         [](const HomeBuilder& b, const fs::path& f) {
             // Making a folder inside creates one at the place of the settings file, with the .yml
             // ending that would make it look like one.
             fs::create_directories(b.Home() / f / "inside");
         },
         Msg(MessageId::LocateWhyNotAFile, {Msg(MessageId::KindFolder)}), false},
        {"a tab in Lutris' YAML", lutris / "g-1.yml",
         [](const HomeBuilder& b, const fs::path& f) {
             // YAML does not allow a tab as indentation, so the file is malformed although the
             // path in it is easy to see.
             b.Text(f, "game:\n\tprefix: <OUTSIDE>/named\n");
         },
         Msg(MessageId::LocateWhyMalformed), false},
        {"Bottles' library.yml garbled", ".local/share/bottles/library.yml",
         [](const HomeBuilder& b, const fs::path& f) {
             b.Text(f, "x:\n  bottle:\n    path: '<OUTSIDE>/named\n");
         },
         Msg(MessageId::LocateWhyMalformed), false},
        {"an alias bomb in Lutris' YAML", lutris / "g-1.yml",
         [](const HomeBuilder& b, const fs::path& f) {
             // The alias is repeated 100,000 times and stands for 500,000 characters, so writing
             // them all out would take 50,000,000,000. The file itself has 500,000 characters plus
             // 100,000 lines of 5 bytes, just under 1 MiB, so the size limit does not catch it and
             // the bound on the expanded contents has to.
             std::string text =
                 "game:\n  prefix: <OUTSIDE>/named\nx: &a " + std::string(500000, 'x') + "\nl:\n";
             for (int i = 0; i < 100000; ++i)
                 text += "- *a\n";
             b.Text(f, text);
         },
         Msg(MessageId::LocateWhyBeyondBounds), false},
        {"an alias bomb of collections in Lutris' YAML", lutris / "g-1.yml",
         [](const HomeBuilder& b, const fs::path& f) {
             // Each list holds eight aliases of the one before: a0 has 8 items, a1 stands for 64,
             // and a9 for 8 to the power of 10, or 1,073,741,824. The text stays below a few
             // kilobytes, so neither its size nor long strings give it away.
             std::string text =
                 "game:\n  prefix: <OUTSIDE>/named\na0: &a0 [x, x, x, x, x, x, x, x]\n";
             for (int i = 1; i < 10; ++i) {
                 const std::string before = "*a" + std::to_string(i - 1);
                 text += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [";
                 // Eight items per list: the first seven are followed by a comma, and the one at j
                 // = 7 closes the list and the line.
                 for (int j = 0; j < 8; ++j)
                     text += before + (j < 7 ? ", " : "]\n");
             }
             b.Text(f, text);
         },
         Msg(MessageId::LocateWhyBeyondBounds), false},
        {"Steam's library list with a string without its end", steamList,
         [](const HomeBuilder& b, const fs::path& f) {
             b.Text(f, "\"libraryfolders\" { \"0\" { \"path\" \"<OUTSIDE>/named");
         },
         Msg(MessageId::LocateWhyMalformed), false},
        {"Steam's library list nested 200,000 deep", steamList,
         [](const HomeBuilder& b, const fs::path& f) {
             // Four bytes a level make 800,000 bytes, which is below the 1 MiB limit. The refusal
             // has to come from the bound on depth, and a reader that called itself for each level
             // would risk running out of stack first.
             std::string text;
             for (int i = 0; i < 200000; ++i)
                 text += "\"k\"{";
             b.Text(f, text);
         },
         Msg(MessageId::LocateWhyBeyondBounds), false},
        {"Steam's library list with a NUL byte", steamList,
         [](const HomeBuilder& b, const fs::path& f) {
             // The NUL is added as a character of its own, because one inside a literal would end
             // the string when it is turned into a std::string.
             b.Text(f, std::string("\"libraryfolders\" { \"0\" { \"path\" \"/x") + '\0' + "\" } }");
         },
         Msg(MessageId::LocateWhyMalformed), false},
        {"Heroic's settings nested a million deep", games / "g.json",
         [](const HomeBuilder& b, const fs::path& f) { b.Text(f, std::string(1 << 20, '[')); },
         Msg(MessageId::LocateWhyBeyondBounds), false},
        {"a FIFO as Bottles' data.yml", ".local/share/bottles/data.yml",
         [](const HomeBuilder& b, const fs::path& f) {
             fs::create_directories((b.Home() / f).parent_path());
             ASSERT_EQ(::mkfifo((b.Home() / f).c_str(), 0600), 0);
         },
         Msg(MessageId::LocateWhyNotAFile, {Msg(MessageId::KindFifo)}), false},
        {"a placed bottle's placeholder.yml longer than 1 MiB",
         ".local/share/bottles/bottles/g/placeholder.yml",
         [](const HomeBuilder& b, const fs::path& f) {
             b.Text(f, "Path: <OUTSIDE>/named\n");
             fs::resize_file(b.Home() / f, (1 << 20) + 1);
         },
         Msg(MessageId::LocateWhyTooLarge, {"1 MiB"}), false},
        {"a FIFO as libraryfolders.vdf", ".local/share/Steam/steamapps/libraryfolders.vdf",
         [](const HomeBuilder& b, const fs::path& f) {
             fs::create_directories((b.Home() / f).parent_path());
             ASSERT_EQ(::mkfifo((b.Home() / f).c_str(), 0600), 0);
         },
         Msg(MessageId::LocateWhyNotAFile, {Msg(MessageId::KindFifo)}), false},
        // Not there at all tells nothing once saves were found.
        {"Heroic's folder without config.json", ".config/heroic/config.json",
         [](const HomeBuilder& b, const fs::path&) {
             // The file in question is config.json, and this makes the folder around it but not
             // the file.
             fs::create_directories(b.Home() / ".config/heroic/GamesConfig");
         },
         "", false},
        // The largest file read: 1 MiB exactly, the rest of it spaces.
        {"exactly 1 MiB", games / "g.json",
         [&](const HomeBuilder& b, const fs::path& f) {
             // Padding to exactly 1,048,576 bytes needs the length after the marks are replaced,
             // which depends on the temporary folder. So the text is written once, read back and
             // measured, then written again with spaces. The second pass finds no marks and leaves
             // the length alone.
             std::string text = named;
             b.Text(f, text);
             const std::string written = test::Content(b.Home() / f);
             b.Text(f, written + std::string((1 << 20) - written.size(), ' '));
         },
         "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const HomeBuilder builder(dir.path());
        // This save needs no launcher file, so it has to be found in every case; it shows that a
        // bad file does not end the search.
        const fs::path wineSave = HomeBuilder::Save(
            HomeBuilder::Documents(builder.Home() / ".wine", "ana", "Documents"), EDITION_EN);
        // The save named by the launcher's file exists in every case, though not every file names
        // it. Its absence from the output therefore means that the file was not used, and not that
        // there was nothing to find.
        const fs::path namedSave = HomeBuilder::Save(
            HomeBuilder::Documents(builder.Outside() / "named", "ana", "Documents"), EDITION_TC);
        // Puts a good config.json beside the games' settings, so that the one note comes from the
        // file under test. The case about config.json itself does not match this path and stays
        // without the file.
        if (c.file.string().rfind(".config/heroic/GamesConfig", 0) == 0)
            builder.Text(".config/heroic/config.json", kHeroicConfig);
        c.make(builder, c.file);
        const LocateRun r = Locate(builder.Home(), {});
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("\n  " + wineSave.string() + "\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(namedSave.string()) != std::string::npos, c.bNamedFound) << r.out;
        // The whole error text is compared: either nothing, or a single note. A second note about
        // the same file, or one about another, would fail here.
        EXPECT_EQ(r.err, c.why.empty() ? ""
                                       : "tessaly-cli: " +
                                             Msg(MessageId::LocateNoteSkipped,
                                                 {(builder.Home() / c.file).string(), c.why}) +
                                             "\n");
    }
}

// A link that loops is a file that cannot be opened: its error names it.
TEST(LauncherLayouts, LauncherFileInALinkLoopIsSkippedWithItsError) {
    test::TempDir dir;
    const HomeBuilder builder(dir.path());
    const fs::path loop = builder.Home() / ".config/heroic/GamesConfig/loop.json";
    builder.Text(".config/heroic/config.json", kHeroicConfig);
    fs::create_directories(loop.parent_path());
    // The link's target is its own name in its own folder, so following it never reaches a file
    // and opening it fails with the system's error for too many links.
    fs::create_symlink("loop.json", loop);
    const LocateRun r = Locate(builder.Home(), {});
    // Unlike the cases before, no save is placed anywhere, so the exit code is 1.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tessaly-cli: " +
                         Msg(MessageId::LocateNoteUnreadable,
                             {FileErrorText(CFileException(CFileException::badPath,
                                                           CFileException::opOpen, Wide(loop)))}) +
                         "\n");
}

// Folders the player names that hold no prefix are noted; --prefix needs its folder.
TEST(LauncherLayouts, PrefixGivenThatIsNoneIsNoted) {
    test::TempDir dir;
    const HomeBuilder builder(dir.path());
    // The folder exists and has a folder in it, but neither has a drive_c. It is a place that can
    // be searched and holds no prefix, in contrast to the missing one below.
    fs::create_directories(builder.Outside() / "empty/inside");
    const fs::path missing = builder.Outside() / "missing";
    // --prefix may be given more than once. The two notes are expected in the order of the
    // arguments, first the missing folder and then the empty one.
    LocateRun r = Locate(builder.Home(), {u"--prefix", Wide(missing), u"--prefix",
                                          Wide(builder.Outside() / "empty")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tessaly-cli: " +
                         Msg(MessageId::LocateNoteSkipped,
                             {missing.string(), Msg(MessageId::LocateWhyNoFolder)}) +
                         "\ntessaly-cli: " +
                         Msg(MessageId::LocateNoteSkipped, {(builder.Outside() / "empty").string(),
                                                            Msg(MessageId::LocateWhyNoPrefix)}) +
                         "\n");
    // The folder can be left out in two ways: --prefix as the last argument with nothing after it,
    // and --prefix= with nothing behind the sign. Both are errors of usage, with code 2 and
    // nothing on out, even when --json was asked for.
    for (const std::vector<WString>& args :
         {std::vector<WString>{u"--prefix"}, std::vector<WString>{u"--json", u"--prefix="}}) {
        r = Locate(builder.Home(), args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(
            r.err.rfind("tessaly-cli: " + std::string(Msg(MessageId::LocatePrefixNeedsFolder)) +
                            "\n" + Msg(MessageId::UsageHeading) + "\n",
                        0),
            0u)
            << r.err;
    }
}

// A prefix, library or folder of bottles that a launcher names on a card that is not in: with
// nothing found, locate names each launcher file read and how many places it named, then lists
// what is not reachable, with its launcher and path, before what to do next.
TEST(LauncherLayouts, NothingFoundNamesTheFilesReadAndWhatIsNotReachable) {
    const struct {
        const char* name;
        std::function<void(const HomeBuilder&)> build;
        std::vector<std::string> filesRead;  // each listed under the heading of the files read
        std::string unreachable;             // the line, <OUTSIDE> as in the files
    } cases[] = {
        {"a Steam library on the card",
         [](const HomeBuilder& b) {
             // The library's path is on the card, which is never made. The file itself can be
             // read, so it counts as having named one library, and the library is what gets listed
             // as not reachable.
             b.Text(".local/share/Steam/steamapps/libraryfolders.vdf",
                    R"("libraryfolders" { "0" { "path" "<OUTSIDE>/card/SteamLibrary" } })");
         },
         {Msg(MessageId::LocateFileNamedLibraries,
              {"<HOME>/.local/share/Steam/steamapps/libraryfolders.vdf", "1"})},
         Msg(MessageId::LocateUnreachableSteam, {"<OUTSIDE>/card/SteamLibrary"})},
        {"a Heroic game's prefix on the card",
         [](const HomeBuilder& b) {
             // Two files are read in this case, and both are expected in the list: this one names
             // one prefix, and config.json below names three, although none of those folders
             // exists.
             b.Text(".config/heroic/GamesConfig/abc.json",
                    R"({"abc": {"winePrefix": "<OUTSIDE>/card/Vantarra"}})");
             // Heroic's defaults name folders it makes only when a game first starts: not
             // there yet, they are no card taken out.
             b.Text(".config/heroic/config.json",
                    R"({"defaultSettings": {"winePrefix": "<HOME>/Games/Heroic/Prefixes/default",)"
                    R"( "defaultWinePrefix": "<HOME>/Games/Heroic/Prefixes/default",)"
                    R"( "defaultWinePrefixDir": "<HOME>/Games/Heroic/Prefixes"}})");
         },
         {Msg(MessageId::LocateFileNamedPrefixes,
              {"<HOME>/.config/heroic/GamesConfig/abc.json", "1"}),
          Msg(MessageId::LocateFileNamedPrefixes, {"<HOME>/.config/heroic/config.json", "3"})},
         Msg(MessageId::LocateUnreachableHeroic, {"<OUTSIDE>/card/Vantarra"})},
        {"a Lutris prefix with Chinese characters, as PyYAML writes it",
         [](const HomeBuilder& b) {
             b.Yaml(".config/lutris/games/vantarra-tc-1.yml",
                    std::string(R"({"game": {"prefix": ")") + kChinesePrefix + R"("}})", 2);
         },
         {Msg(MessageId::LocateFileNamedPrefixes,
              {"<HOME>/.config/lutris/games/vantarra-tc-1.yml", "1"})},
         std::string(kChinesePrefix) +
             Msg(MessageId::LocateUnreachableLutris, {"", "vantarra-tc"})},
        {"a Lutris game with only its exe, on the card",
         [](const HomeBuilder& b) {
             // Neither the exe nor a folder above it with drive_c exists, so no prefix can be
             // worked out. The line expected names the path of the exe as the file gives it.
             b.Yaml(".local/share/lutris/games/skyreach-1.yml",
                    R"({"game": {"exe": "<OUTSIDE>/card/sky/drive_c/Sky.exe"}})", 2);
         },
         {Msg(MessageId::LocateFileNamedPrefixes,
              {"<HOME>/.local/share/lutris/games/skyreach-1.yml", "1"})},
         Msg(MessageId::LocateUnreachableLutris,
             {"<OUTSIDE>/card/sky/drive_c/Sky.exe", "skyreach"})},
        {"a bottle of Bottles' library on the card",
         [](const HomeBuilder& b) {
             // The line expected uses the name inside bottle, Morkessa Bottle, for a bottle that
             // is not there, the same name as for one that is.
             b.Yaml(".local/share/bottles/library.yml",
                    R"({"5d4b": {"bottle": {"name": "Morkessa Bottle", "path": )"
                    R"("<OUTSIDE>/card/Morkessa"}, "name": "Vantarra"}})",
                    4);
         },
         {Msg(MessageId::LocateFileNamedPrefixes,
              {"<HOME>/.local/share/bottles/library.yml", "1"})},
         Msg(MessageId::LocateUnreachableBottle, {"<OUTSIDE>/card/Morkessa", "Morkessa Bottle"})},
        {"Bottles' custom_bottles_path on the card",
         [](const HomeBuilder& b) {
             // The path is that of a whole folder of bottles, so this case has its own message,
             // which takes the path and no bottle's name.
             b.Yaml(".local/share/bottles/data.yml",
                    R"({"custom_bottles_path": "<OUTSIDE>/card/bottles"})", 4);
         },
         {Msg(MessageId::LocateFileNamedPrefixes, {"<HOME>/.local/share/bottles/data.yml", "1"})},
         Msg(MessageId::LocateUnreachableBottles, {"<OUTSIDE>/card/bottles"})},
        {"a placed bottle on the card",
         [](const HomeBuilder& b) {
             b.Yaml(".local/share/bottles/bottles/Vantarra/placeholder.yml",
                    R"({"Path": "<OUTSIDE>/card/Vantarra"})", 4);
         },
         {Msg(MessageId::LocateFileNamedPrefixes,
              {"<HOME>/.local/share/bottles/bottles/Vantarra/placeholder.yml", "1"})},
         Msg(MessageId::LocateUnreachableBottle, {"<OUTSIDE>/card/Vantarra", "Vantarra"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const HomeBuilder builder(dir.path());
        // The outside folder is made so that the part missing is the card below it. A path counts
        // as not reachable here although a folder further up exists.
        fs::create_directories(builder.Outside());
        c.build(builder);
        const LocateRun r = Locate(builder.Home(), {});
        EXPECT_EQ(r.code, 1);
        std::string read = std::string(Msg(MessageId::LocateNoPrefix)) + "\n" +
                           Msg(MessageId::LocateFilesRead) + "\n";
        // The marks were passed to Msg as they stand in the table, before a temporary folder
        // existed, so they are replaced now, in the finished line.
        for (const std::string& file : c.filesRead)
            read += "  " + builder.Expand(file) + "\n";
        // The places searched without a file naming them start with ~/.wine. The check stops
        // there, because the text is compared as a beginning and the rest of the list does not
        // matter to these cases.
        read += std::string(Msg(MessageId::LocateSearchedWithoutFile)) + "\n  " +
                builder.Home().string() + "/.wine\n";
        EXPECT_EQ(r.out.rfind(read, 0), 0u) << r.out;
        // The line about what is not reachable must stand directly before the suggestions, which
        // end the output. The size check below keeps the subtraction from wrapping.
        const std::string end = builder.Expand(c.unreachable) + "\n" + WhatNext();
        ASSERT_GE(r.out.size(), end.size());
        EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end) << r.out;
        // The one place not reachable, once.
        EXPECT_EQ(r.out.find(builder.Expand(c.unreachable)),
                  r.out.rfind(builder.Expand(c.unreachable)))
            << r.out;
        // In the text output the places not reachable are part of the result on out and not notes,
        // so err stays empty.
        EXPECT_EQ(r.err, "");
    }
}

// The same in Traditional Chinese, and, beside a save that was found, the place not reachable
// is listed after it.
TEST(LauncherLayouts, NotReachableInTraditionalChineseAndBesideASave) {
    test::TempDir dir;
    const HomeBuilder builder(dir.path());
    builder.Yaml(".config/lutris/games/vantarra-tc-1.yml",
                 std::string(R"({"game": {"prefix": ")") + kChinesePrefix + R"("}})", 2);
    // The language is a setting of the whole process, and the Msg calls that build the expected
    // texts use it too. Nothing between here and the return to English leaves the test early, so
    // later tests get English again.
    SetLanguage(Language::TraditionalChinese);
    LocateRun r = Locate(builder.Home(), {});
    const std::string prefix = builder.Expand(kChinesePrefix);
    // A function and not a finished string, because the text depends on the language at the moment
    // of the call: the first use gives Traditional Chinese, the later ones English.
    const auto unreachable = [&] {
        return Msg(MessageId::LocateUnreachableLutris, {prefix, "vantarra-tc"});
    };
    EXPECT_EQ(
        r.out.rfind(
            std::string(Msg(MessageId::LocateNoPrefix)) + "\n" + Msg(MessageId::LocateFilesRead) +
                "\n  " +
                Msg(MessageId::LocateFileNamedPrefixes,
                    {builder.Home().string() + "/.config/lutris/games/vantarra-tc-1.yml", "1"}) +
                "\n",
            0),
        0u)
        << r.out;
    EXPECT_NE(r.out.find("\n" + unreachable() + "\n"), std::string::npos) << r.out;
    SetLanguage(Language::English);

    // The save goes into ~/.wine while the Lutris prefix is still missing, so the next run has
    // both a result and a place it could not reach, with code 0.
    const fs::path save = HomeBuilder::Save(
        HomeBuilder::Documents(builder.Home() / ".wine", "ana", "Documents"), EDITION_EN);
    r = Locate(builder.Home(), {});
    EXPECT_EQ(r.code, 0);
    // The time is given in the local time zone here, so the expected text comes from LocalTime and
    // not from a fixed string. The blank line sets the place not reachable apart from the save.
    EXPECT_EQ(r.out, Msg(MessageId::LocateSaveInWine, {Msg(MessageId::EditionEn)}) + "\n  " +
                         save.string() + "\n  " +
                         Msg(MessageId::LocateSizeAndTime, {"100", LocalTime(kMarch2021)}) +
                         "\n  " + Msg(MessageId::LocateHoldsWhole) + "\n\n" + unreachable() + "\n");
    // With --json the same line moves to err behind the program's name, which leaves out to the
    // JSON alone.
    r = Locate(builder.Home(), {u"--json"});
    EXPECT_EQ(r.err, "tessaly-cli: " + unreachable() + "\n");
}

// With no prefix anywhere and no launcher's file, locate says so, names the first places it
// searched and how many more, and what to do.
TEST(LauncherLayouts, NoPrefixFoundListsTheFirstPlacesLookedIn) {
    test::TempDir dir;
    const HomeBuilder builder(dir.path());
    const std::string home = builder.Home().string();
    const LocateRun r = Locate(builder.Home(), {});
    EXPECT_EQ(r.code, 1);
    // Eight places are written out and four more are counted, twelve in all. Adding a place to the
    // search changes the "4" or this list, depending on where it goes in the order.
    EXPECT_EQ(r.out, std::string(Msg(MessageId::LocateNoPrefix)) + "\n" +
                         Msg(MessageId::LocateNoFileRead) + "\n" +
                         Msg(MessageId::LocateSearchedWithoutFile) + "\n  " + home + "/.wine\n  " +
                         home + "/.steam/steam\n  " + home + "/.local/share/Steam\n  " + home +
                         "/.steam/debian-installation\n  " + home +
                         "/.var/app/com.valvesoftware.Steam/.local/share/Steam\n  " + home +
                         "/.var/app/com.valvesoftware.Steam/data/Steam\n  " + home +
                         "/snap/steam/common/.local/share/Steam\n  " + home +
                         "/snap/steam/common/.steam/steam\n  " +
                         Msg(MessageId::LocateMorePlaces, {"4"}) + "\n" + WhatNext());
    EXPECT_EQ(r.err, "");
}

// A documents folder that links to the home's, seen from two prefixes and as My Documents, and
// a save folder linked from one prefix into another: each save is listed once, and a conversion
// without paths sees one source save, not several.
TEST(LauncherLayouts, OneSaveSeenThroughLinksIsOneSave) {
    test::TempDir dir;
    const HomeBuilder builder(dir.path());
    const fs::path home = builder.Home();
    HomeBuilder::Save(home / "Documents", EDITION_EN);
    // Makes the folder for a TC save in the same documents folder, without a file in it. It must
    // not count as a second TC save.
    fs::create_directories(home / "Documents/Morkessa/Vantarra TC/Savedata");
    // Two prefixes with two links each give four paths to the one EN save. The user's folder has
    // to exist first, since making a link does not create the folders above it.
    for (const fs::path& user :
         {home / ".wine/drive_c/users/ana", home / "Games/sky/drive_c/users/ana"}) {
        fs::create_directories(user);
        fs::create_directory_symlink(home / "Documents", user / "Documents");
        fs::create_directory_symlink(home / "Documents", user / "My Documents");
    }
    // Bottles' prefix has its own Documents, whose Morkessa folder is Lutris' prefix's.
    const fs::path bottle = home / ".local/share/bottles/bottles/Games/drive_c/users/ana";
    const fs::path lutrisDocs = home / "Games/tc/drive_c/users/ana/Documents";
    HomeBuilder::Save(lutrisDocs, EDITION_TC);
    fs::create_directories(bottle / "Documents");
    // Here the link is further down: the bottle's documents folder is a real one of its own, and
    // Morkessa inside it leads to the other prefix. Comparing documents folders alone would not
    // show that both lead to the same TC save.
    fs::create_directory_symlink(lutrisDocs / "Morkessa", bottle / "Documents/Morkessa");

    const LocateRun r = Locate(home, {u"--json"});
    EXPECT_EQ(r.code, 0);
    // Of the four paths to the EN save, the one through ~/.wine and Documents is expected; for the
    // TC save it is the one in Lutris' prefix and not the link in the bottle.
    const std::string seenEn = (home / ".wine/drive_c/users/ana/Documents" / kEn).string();
    const std::string seenTc = (lutrisDocs / kTc).string();
    EXPECT_NE(r.out.find("\"path\":\"" + seenEn + "\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"path\":\"" + seenTc + "\""), std::string::npos) << r.out;
    // Counts the path keys in the JSON. Two are expected, one for each edition, although the files
    // can be reached by six paths.
    size_t paths = 0;
    for (size_t at = r.out.find("\"path\""); at != std::string::npos;
         at = r.out.find("\"path\"", at + 1))
        ++paths;
    EXPECT_EQ(paths, 2u) << r.out;

    SearchRoots roots;
    roots.strHome = Wide(home);
    // Asks the pairing directly, so that nothing is converted. If the links counted as separate
    // saves, there would be several sources and no pair could be chosen.
    WString source, target;
    // One save of each edition, each in its own prefix: they pair.
    EXPECT_EQ(ChooseSavePair(LocateSaves(roots), ConversionDirection::EnToTc, &source, &target),
              PairChoice::Chosen);
    EXPECT_EQ(source, WideFromUtf8(seenEn));
    EXPECT_EQ(target, WideFromUtf8(seenTc));
}

// Two saves of one edition, each in a prefix of its own: the command for each pair, to paste.
// The one TC save pairs with the EN save beside it, which a conversion without paths takes.
TEST(LauncherLayouts, SeveralSavesOfAnEditionComeWithACommandEach) {
    test::TempDir dir;
    const HomeBuilder builder(dir.path());
    const fs::path a = builder.Home() / "Games/a/drive_c/users/ana/Documents";
    const fs::path b = builder.Home() / "Games/b/drive_c/users/ana/Documents";
    // The paths are in single quotes, as the printed commands have them, so that a shell takes
    // each as one argument.
    const std::string enA = "'" + HomeBuilder::Save(a, EDITION_EN).string() + "'";
    const std::string tcA = "'" + HomeBuilder::Save(a, EDITION_TC).string() + "'";
    const std::string enB = "'" + HomeBuilder::Save(b, EDITION_EN).string() + "'";
    // Only the folder for the second TC save is made, not the file. A command with that path as
    // its target is expected all the same, so the place of a save that does not exist yet can be
    // offered.
    fs::create_directories((b / kTc).parent_path());
    const std::string tcB = "'" + (b / kTc).string() + "'";
    // The pairs stay within their prefixes: a with a, b with b. There is no heading from TC to EN,
    // so ExpectCommandsToPaste expects the whole text from the conversion as well.
    const std::string commands = "\n" + SeveralSavesAndFromEnToTc() + "  tessaly-cli en-to-tc " +
                                 enA + " " + tcA + "\n  tessaly-cli en-to-tc " + enB + " " + tcB +
                                 "\n";
    ExpectCommandsToPaste(builder.Home(), commands);
}

// One EN save and two TC saves, each in a prefix of its own: the EN progress may go into either
// TC save, so each of the two commands is given, as is each TC save's command into the EN one.
TEST(LauncherLayouts, OneSaveAndTwoOfTheOtherEditionComeWithACommandForEachPair) {
    test::TempDir dir;
    const HomeBuilder builder(dir.path());
    const auto documents = [&](const char* game) {
        return HomeBuilder::Documents(builder.Home() / "Games" / game, "ana", "Documents");
    };
    const std::string en = "'" + HomeBuilder::Save(documents("a"), EDITION_EN).string() + "'";
    const std::string tcB = "'" + HomeBuilder::Save(documents("b"), EDITION_TC).string() + "'";
    const std::string tcC = "'" + HomeBuilder::Save(documents("c"), EDITION_TC).string() + "'";
    // One EN save and two TC saves give two commands in each direction, four in all. The
    // conversion en-to-tc is expected to print the first two and to leave out the part from the
    // second heading on.
    const std::string commands = "\n" + SeveralSavesAndFromEnToTc() + "  tessaly-cli en-to-tc " +
                                 en + " " + tcB + "\n  tessaly-cli en-to-tc " + en + " " + tcC +
                                 "\n" +
                                 Msg(MessageId::LocatePasteDirection,
                                     {Msg(MessageId::EditionTc), Msg(MessageId::EditionEn)}) +
                                 "\n  tessaly-cli tc-to-en " + tcB + " " + en +
                                 "\n  tessaly-cli tc-to-en " + tcC + " " + en + "\n";
    ExpectCommandsToPaste(builder.Home(), commands);
}

// A prefix whose name holds a line break and a terminal's escape: the save is listed with them
// escaped, and no command is given for it, since none could show that path both safely and
// exactly.
TEST(LauncherLayouts, SaveInAPrefixWithControlCharactersGetsNoCommandToPaste) {
    test::TempDir dir;
    const HomeBuilder builder(dir.path());
    const auto documents = [&](const std::string& prefix) {
        return HomeBuilder::Documents(builder.Outside() / prefix, "ana", "Documents");
    };
    // Printed as it is, the line break would start a line reading "EN save", as if it were another
    // heading, and the escape would switch the terminal to bold. The hexadecimal escape ends at
    // the bracket, which is not a hexadecimal digit.
    HomeBuilder::Save(documents("forged\nEN save\x1b[1m"), EDITION_EN);
    HomeBuilder::Save(documents("plain"), EDITION_TC);
    // The folder given is the one above both prefixes, so the prefix with the odd name is found by
    // listing the folder and its name never passes through the arguments.
    const LocateRun r = Locate(builder.Home(), {u"--prefix", Wide(builder.Outside())});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("forged\\nEN save\\u001b[1m/drive_c"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\nEN save"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Paste the command"), std::string::npos) << r.out;
}

// The two editions' saves in one prefix, each in another user's documents folder: they pair, so
// locate offers no command to paste, and a conversion without paths takes them.
TEST(LauncherLayouts, SavesOfTwoUsersOfOnePrefixPair) {
    test::TempDir dir;
    const HomeBuilder builder(dir.path());
    const fs::path wine = builder.Home() / ".wine";
    const fs::path en =
        HomeBuilder::Save(HomeBuilder::Documents(wine, "ana", "Documents"), EDITION_EN);
    // The second user also has the older folder name, so both the user and the documents folder
    // differ between the two saves. What they share is the prefix.
    const fs::path tc =
        HomeBuilder::Save(HomeBuilder::Documents(wine, "steamuser", "My Documents"), EDITION_TC);
    const LocateRun r = Locate(builder.Home(), {});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.find("Paste the command"), std::string::npos) << r.out;
    SearchRoots roots;
    roots.strHome = Wide(builder.Home());
    WString source, target;
    // The direction is TC to EN, so the TC save has to come back as the source and the EN save as
    // the target, the reverse of the order in which they were made.
    EXPECT_EQ(ChooseSavePair(LocateSaves(roots), ConversionDirection::TcToEn, &source, &target),
              PairChoice::Chosen);
    EXPECT_EQ(source, Wide(tc));
    EXPECT_EQ(target, Wide(en));
}

// $TESSALY_PREFIXES: a list separated by ':', empty entries left out, for every command.
TEST(LauncherLayouts, PrefixesFromTheEnvironmentReachEveryCommand) {
    // The value has an empty entry at the start, in the middle and at the end; two entries remain,
    // and the space in the second does not split it.
    ASSERT_EQ(setenv("TESSALY_PREFIXES", ":/games/one::/games/two words:", 1), 0);
    EXPECT_EQ(SystemSearchRoots().givenPrefixes,
              (std::vector<WString>{u"/games/one", u"/games/two words"}));
    // The variable belongs to the whole process, so it is removed before anything else runs. The
    // check after it shows that it is read anew at each call and that its absence gives an empty
    // list.
    ASSERT_EQ(unsetenv("TESSALY_PREFIXES"), 0);
    EXPECT_TRUE(SystemSearchRoots().givenPrefixes.empty());

    test::TempDir dir;
    const HomeBuilder builder(dir.path());
    const fs::path save = HomeBuilder::Save(
        HomeBuilder::Documents(builder.Outside() / "pfx", "ana", "Documents"), EDITION_TC);
    SearchRoots roots;
    roots.strHome = Wide(builder.Home());
    // The folder given holds the prefix pfx and is not one itself, so folders of prefixes work
    // here as they do with --prefix.
    roots.givenPrefixes = {Wide(builder.Outside())};
    std::ostringstream out, err;
    // history is given an edition and no path, so it has to find the save through the roots. The
    // first line it prints names the file it chose.
    EXPECT_EQ(cli::Run({u"history", u"tc"}, out, err, roots), 0) << err.str();
    EXPECT_EQ(out.str().rfind("TC save: " + save.string() + "\n", 0), 0u) << out.str();
}

// The words of the new places and notes in Chinese.
TEST(LauncherLayouts, PlacesAndNotesInChinese) {
    test::TempDir dir;
    const HomeBuilder builder(dir.path());
    // This prefix lies directly in Prefixes, one level above the default folder of the earlier
    // table, and is expected to be found there too.
    const fs::path prefix = builder.Home() / "Games/Heroic/Prefixes/Skyreach";
    const fs::path documents = HomeBuilder::Documents(prefix, "ana", "Documents");
    fs::create_directories(documents);
    // An empty file is enough to get a note from a launcher's file in the same run.
    builder.Text(".config/lutris/games/x-1.yml", "");
    SetLanguage(Language::Chinese);
    LocateRun r = Locate(builder.Home(), {u"--prefix", Wide(builder.Outside())});
    EXPECT_EQ(r.code, 1);
    // The Chinese is written out here and not fetched with Msg, so this test fixes the wording
    // itself, where most of the others compare one use of a message with another.
    EXPECT_EQ(r.out, "在查找过的 1 个“文档”文件夹中没有找到存档：\n  " + documents.string() +
                         "\n接下来可以：\n"
                         "  - 启动你玩的版本，在游戏中存一次档，再运行 locate；\n"
                         "  - 或者给出存档的路径：tessaly-cli en-to-tc EN_SAVE TC_SAVE；\n"
                         "  - 或者指定游戏所在的前缀（或存放前缀的文件夹）：\n"
                         "    tessaly-cli locate --prefix DIR，或用 TESSALY_PREFIXES=DIR "
                         "让每个命令都查找它。\n");
    // The note about the launcher's file comes before the one about the folder given with
    // --prefix. That folder is missing because nothing in this test makes it.
    EXPECT_EQ(r.err, "tessaly-cli: 已跳过 " +
                         (builder.Home() / ".config/lutris/games/x-1.yml").string() +
                         "：文件是空的\ntessaly-cli: 已跳过 " + builder.Outside().string() +
                         "：没有这个文件夹\n");
    HomeBuilder::Save(documents, EDITION_EN);
    // The second run leaves out --prefix and finds the save through Heroic's folder. The heading
    // has to name the launcher and the prefix Skyreach in Chinese.
    r = Locate(builder.Home(), {});
    EXPECT_EQ(r.out.rfind("英文版（EN）存档，位于 Heroic 游戏启动器的前缀 Skyreach：\n", 0), 0u)
        << r.out;
    // Puts the process-wide language back, since the tests that follow expect English.
    SetLanguage(Language::English);
}

}  // namespace
}  // namespace tessaly::cli
