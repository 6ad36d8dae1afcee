// Finding saves in a fake home folder with Wine and Proton prefixes, and the commands that use
// what was found: locate, and a conversion without paths.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdlib>
#include <sstream>

#include "convert/history/backup_history.h"
#include "locate/save_locator.h"
#include "locate/save_pairing.h"
#include "platform/file_system.h"
#include "tests/locate_expectations.h"
#include "tests/save_fixtures.h"
#include "texts/language.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"

namespace tessaly::cli {
namespace {

using test::Bytes;
using test::Content;
using test::MakeSave;
using test::PutFile;
using test::Wide;
namespace fs = std::filesystem;

constexpr const char* kEn = test::kEnSaveBelowDocuments;
constexpr const char* kTc = test::kTcSaveBelowDocuments;
using test::kMarch2021;
// What the search says of a Steam library that it cannot reach, as a line of its own.
std::string UnreachableLibrary(const fs::path& library) {
    return Msg(MessageId::LocateUnreachableSteam, {library.string()}) + "\n";
}

// The save that a command picked by its edition's label ("EN" or "TC"), as it names it first.
std::string PickedSave(const char* label, const std::string& path) {
    return Msg(MessageId::ConvertPickedSave, {label, path}) + "\n";
}

// A message up to its first placeholder after %1, which is filled in: the start of what it says,
// in a language whose other placeholders may come in another order.
std::string Opening(MessageId id, const std::string& first) {
    const std::string text = Msg(id);
    size_t end = 0;
    while ((end = text.find('%', end)) != std::string::npos &&
           !(end + 1 < text.size() && text[end + 1] >= '2' && text[end + 1] <= '9'))
        ++end;
    return FillPlaceholders(text.substr(0, end), {first});
}

// A file's last written time as restore tells it.
std::string LastWritten(const std::string& path) {
    const std::optional<int64_t> seconds = QueryFileModifiedTime(WideFromUtf8(path));
    EXPECT_TRUE(seconds.has_value()) << path;
    return Iso8601Local(seconds.value_or(0));
}

// The two saves that a conversion without paths picked, as it names them first.
std::string PickedSaves(const fs::path& en, const fs::path& tc) {
    return Msg(MessageId::ConvertPickedSave, {"EN", en.string()}) + "\n" +
           Msg(MessageId::ConvertPickedSave, {"TC", tc.string()}) + "\n";
}

// The paths of the folders, in order.
std::vector<WString> Paths(const std::vector<SearchFolder>& folders) {
    std::vector<WString> paths;
    for (const SearchFolder& folder : folders)
        paths.push_back(folder.strPath);
    return paths;
}

void SetModified(const fs::path& path, int64_t seconds) {
    const timeval times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

// A home folder as a player's Linux machine has it:
//   $WINEPREFIX (given with a trailing slash), user bob: a TC save;
//   ~/.wine, users Public (no saves) and alice: an EN save;
//   Steam in ~/.local/share/Steam, with ~/.steam/steam linked to it, and a second library
//   listed in its libraryfolders.vdf (beside one that is not there, on a card taken out):
//     app 1001: an EN save and a TC save with a wrong checksum; app 2002: no users;
//     second library, app 3003: an EN save at the TC save's place.
class FakeHome : public testing::Test {
  protected:
    FakeHome() {
        PutFile(bob / kTc, MakeSave(EDITION_TC, 300, 0x0102, 1));
        fs::create_directories(wine / "drive_c/users/Public/Documents");
        PutFile(alice / kEn, MakeSave(EDITION_EN, 301, 0x0304, 2));
        PutFile(app1001 / kEn, MakeSave(EDITION_EN, 302, 0x0506, 3));
        Bytes damaged = MakeSave(EDITION_TC, 303, 0x0708, 4);
        damaged[0] ^= 0x40;
        PutFile(app1001 / kTc, damaged);
        fs::create_directories(steam / "steamapps/compatdata/2002/pfx");
        fs::create_directories(home / ".steam");
        fs::create_directory_symlink(steam, home / ".steam/steam");
        PutFile(app3003 / kTc, MakeSave(EDITION_EN, 304, 0x090A, 5));
        const std::string vdf = "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                                steam.string() + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                                (dir / "gone").string() +
                                "\"\n\t}\n\t\"2\"\n\t{\n\t\t\"path\"\t\t\"" +
                                (dir / "Steam Library's 2").string() + "\"\n\t}\n}\n";
        PutFile(steam / "steamapps/libraryfolders.vdf", Bytes(vdf.begin(), vdf.end()));
        for (const fs::path& save :
             {bob / kTc, alice / kEn, app1001 / kEn, app1001 / kTc, app3003 / kTc})
            SetModified(save, kMarch2021);
    }

    SearchRoots Roots() const {
        SearchRoots roots;
        roots.strHome = Wide(home);
        roots.strWinePrefix = Wide(dir / "prefix2") + u"/";
        return roots;
    }

    struct Result {
        int code;
        std::string out, err;
    };
    Result RunCli(std::vector<WString> args) const {
        std::ostringstream out, err;
        const int code = cli::Run(args, out, err, Roots());
        return {code, out.str(), err.str()};
    }

    test::TempDir dir;
    fs::path home = dir / "home";
    fs::path wine = home / ".wine";
    fs::path steam = home / ".local/share/Steam";
    fs::path bob = dir / "prefix2/drive_c/users/bob/Documents";
    fs::path alice = wine / "drive_c/users/alice/Documents";
    fs::path app1001 = steam / "steamapps/compatdata/1001/pfx/drive_c/users/steamuser/Documents";
    // Found through the link, which comes first among the Steam folders.
    fs::path app1001Seen =
        home / ".steam/steam/steamapps/compatdata/1001/pfx/drive_c/users/steamuser/Documents";
    fs::path app3003 =
        dir / "Steam Library's 2/steamapps/compatdata/3003/pfx/drive_c/users/steamuser/Documents";
};

TEST_F(FakeHome, EveryPrefixIsFoundOnceInSearchOrder) {
    const WString library2 = Wide(dir / "Steam Library's 2/steamapps/compatdata/3003/pfx");
    const std::vector<SearchFolder> expected = {
        {Wide(bob), FolderPlace::WinePrefix, u"", u"", Wide(dir / "prefix2")},
        {Wide(wine / "drive_c/users/Public/Documents"), FolderPlace::WinePrefix, u"", u"",
         Wide(wine)},
        {Wide(alice), FolderPlace::WinePrefix, u"", u"", Wide(wine)},
        {Wide(app1001Seen), FolderPlace::SteamApp, u"1001", u"",
         Wide(home / ".steam/steam/steamapps/compatdata/1001/pfx")},
        {Wide(app3003), FolderPlace::SteamApp, u"3003", u"", library2}};
    EXPECT_TRUE(SearchSaves(Roots()).folders == expected);

    const std::vector<SaveLocation> found = LocateSaves(Roots());
    ASSERT_EQ(found.size(), 10u);
    const bool exists[] = {false, true, false, false, true, false, true, true, false, true};
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].nFolder, i / 2);
        EXPECT_EQ(found[i].expected, i % 2 ? EDITION_TC : EDITION_EN);
        EXPECT_EQ(found[i].strPath,
                  expected[i / 2].strPath + u"/" + WideFromUtf8(i % 2 ? kTc : kEn));
        EXPECT_EQ(found[i].bExists, exists[i]);
        EXPECT_EQ(found[i].place, expected[i / 2].place);
        EXPECT_EQ(found[i].strSteamApp, expected[i / 2].strSteamApp);
        EXPECT_EQ(found[i].strPrefix, expected[i / 2].strPrefix);
    }
}

TEST_F(FakeHome, WinePrefixNamedTwiceAndNoSteamAreFine) {
    fs::remove_all(home / ".steam");
    fs::remove_all(home / ".local");
    SearchRoots roots;
    roots.strHome = Wide(home);
    roots.strWinePrefix = Wide(home / "./.wine");
    EXPECT_EQ(Paths(SearchSaves(roots).folders),
              (std::vector<WString>{Wide(home / "./.wine/drive_c/users/Public/Documents"),
                                    Wide(home / "./.wine/drive_c/users/alice/Documents")}));
    roots.strHome.clear();
    roots.strWinePrefix.clear();
    EXPECT_TRUE(SearchSaves(roots).folders.empty());
}

// Wine links a user's Documents to the home folder: two prefixes that do so share one folder,
// and its saves are listed once, not as two saves of one edition.
TEST_F(FakeHome, DocumentsLinkedToOneFolderAreFoundOnce) {
    fs::remove_all(home / ".steam");
    fs::remove_all(home / ".local");
    fs::remove_all(dir / "prefix2");
    fs::remove_all(wine);
    const fs::path shared = dir / "shared documents";
    PutFile(shared / kEn, MakeSave(EDITION_EN, 40, 7, 7));
    for (const fs::path& prefix : {wine, dir / "prefix2"}) {
        fs::create_directories(prefix / "drive_c/users/me");
        fs::create_directory_symlink(shared, prefix / "drive_c/users/me/Documents");
    }
    EXPECT_EQ(Paths(SearchSaves(Roots()).folders),
              (std::vector<WString>{Wide(dir / "prefix2/drive_c/users/me/Documents")}));
    WString source, target;
    EXPECT_EQ(ChooseSavePair(LocateSaves(Roots()), ConversionDirection::EnToTc, &source, &target),
              PairChoice::NoTargetFolder);
    EXPECT_EQ(source, Wide(dir / "prefix2/drive_c/users/me/Documents" / kEn));
}

TEST_F(FakeHome, LocateListsEachSaveWithItsVerdictAsJson) {
    // Each save's prefix: the folder that holds drive_c.
    auto entry = [](const char* expected, const fs::path& path, int size, const char* edition,
                    const char* launcher, const fs::path& prefix, const char* name) {
        return std::string("{\"expected_edition\":\"") + expected + "\",\"path\":\"" +
               path.string() + "\",\"size\":" + std::to_string(size) +
               ",\"modified\":\"2021-03-04T05:06:07Z\",\"edition\":\"" + edition +
               "\",\"launcher\":\"" + launcher + "\",\"prefix\":\"" + prefix.string() +
               "\",\"name\":" + name + "}";
    };
    const fs::path pfx1001 = home / ".steam/steam/steamapps/compatdata/1001/pfx";
    const fs::path pfx3003 = dir / "Steam Library's 2/steamapps/compatdata/3003/pfx";
    const Result r = RunCli({u"locate", u"--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "[" + entry("tc", bob / kTc, 300, "tc", "wine", dir / "prefix2", "null") + "," +
                  entry("en", alice / kEn, 301, "en", "wine", wine, "null") + "," +
                  entry("en", app1001Seen / kEn, 302, "en", "steam", pfx1001, "\"1001\"") + "," +
                  entry("tc", app1001Seen / kTc, 303, "unknown", "steam", pfx1001, "\"1001\"") +
                  "," + entry("tc", app3003 / kTc, 304, "en", "steam", pfx3003, "\"3003\"") +
                  "]\n");
    // Beside the JSON, so that it stays one value.
    EXPECT_EQ(r.err, "tessaly-cli: " + UnreachableLibrary(dir / "gone"));
}

// The language for the scope, English again afterwards.
class ScopedLanguage {
  public:
    explicit ScopedLanguage(Language language) { SetLanguage(language); }
    ~ScopedLanguage() { SetLanguage(Language::English); }
};

// One save as locate prints it.
std::string Block(const std::string& heading, const fs::path& path, const std::string& size,
                  const std::string& verdict) {
    return heading + "\n  " + path.string() + "\n  " + size + "\n  " + verdict + "\n";
}

// An edition's launch option: its label, its Steam app and its name in follow's command.
struct LaunchOption {
    const char* label;
    const char* app;
    const char* edition;
};

// The launch options locate ends with: the program's own path, one line per edition.
std::string LaunchOptions(const std::vector<LaunchOption>& lines) {
    const std::string program = "'" + fs::canonical("/proc/self/exe").string() + "'";
    std::string text = "\n" + std::string(Msg(MessageId::LaunchOptionsHeading)) + "\n";
    for (const LaunchOption& line : lines)
        text += "  " +
                Msg(MessageId::LaunchOptionsAppLine,
                    {line.label, line.app, program + " follow " + line.edition + " -- %command%"}) +
                "\n";
    return text;
}

// Every save with the place it is in, its size, its local time and what it holds; a save of the
// other edition at a place is pointed out.
TEST_F(FakeHome, LocateTellsWhereEachSaveIsAndWhatItHolds) {
    const test::ScopedTimeZone china("CST-8");
    const std::string time = "2021-03-04 13:06:07 +08:00";
    // Two EN saves and three TC saves: only app 1001 pairs its saves beside each other, and
    // neither of ~/.wine's and $WINEPREFIX's saves has the other edition's folder beside it.
    const std::string en1001 = "'" + (app1001Seen / kEn).string() + "'";
    const std::string tc1001 = "'" + (app1001Seen / kTc).string() + "'";
    const std::string enToTc = "  tessaly-cli en-to-tc " + en1001 + " " + tc1001 + "\n";
    const std::string tcToEn = "  tessaly-cli tc-to-en " + tc1001 + " " + en1001 + "\n";
    for (const Language language : {Language::English, Language::Chinese}) {
        SCOPED_TRACE(static_cast<int>(language));
        const ScopedLanguage set(language);
        const Result r = RunCli({u"locate"});
        EXPECT_EQ(r.code, 0);
        const std::string en = Msg(MessageId::EditionEn), tc = Msg(MessageId::EditionTc);
        const auto size = [&](const char* bytes) {
            return Msg(MessageId::LocateSizeAndTime, {bytes, time});
        };
        const std::string whole = Msg(MessageId::LocateHoldsWhole);
        EXPECT_EQ(
            r.out,
            Block(Msg(MessageId::LocateSaveInWine, {tc}), bob / kTc, size("300"), whole) + "\n" +
                Block(Msg(MessageId::LocateSaveInWine, {en}), alice / kEn, size("301"), whole) +
                "\n" +
                Block(Msg(MessageId::LocateSaveInSteamApp, {en, "1001"}), app1001Seen / kEn,
                      size("302"), whole) +
                "\n" +
                Block(Msg(MessageId::LocateSaveInSteamApp, {tc, "1001"}), app1001Seen / kTc,
                      size("303"), Msg(MessageId::LocateHoldsNeither)) +
                "\n" +
                Block(Msg(MessageId::LocateSaveInSteamApp, {tc, "3003"}), app3003 / kTc,
                      size("304"), Msg(MessageId::LocateHoldsOther, {en, tc})) +
                "\n" + Msg(MessageId::LocateUnreachableSteam, {(dir / "gone").string()}) + "\n\n" +
                Msg(MessageId::LocateSeveralSaves) + "\n" +
                Msg(MessageId::LocatePasteDirection, {en, tc}) + "\n" + enToTc +
                Msg(MessageId::LocatePasteDirection, {tc, en}) + "\n" + tcToEn +
                LaunchOptions({{"EN", "1001", "en"}, {"TC", "1001", "tc"}}));
        EXPECT_EQ(r.err, "");
    }
}

// The two editions as two Steam apps, each in its own prefix: the one save of each pairs, so
// locate offers no command to paste, and a conversion without paths converts the one into the
// other.
TEST_F(FakeHome, SavesInTwoPrefixesPair) {
    fs::remove_all(dir / "prefix2");
    fs::remove(alice / kEn);
    fs::remove(app1001 / kTc);
    PutFile(app3003 / kTc, MakeSave(EDITION_TC, 304, 0x090A, 5));
    const std::string en = (app1001Seen / kEn).string();
    const std::string tc = (app3003 / kTc).string();
    Result r = RunCli({u"locate"});
    EXPECT_EQ(r.code, 0);
    const std::string launchOptions = LaunchOptions({{"EN", "1001", "en"}, {"TC", "3003", "tc"}});
    EXPECT_EQ(r.out.find(Msg(MessageId::LocatePasteDirection,
                             {Msg(MessageId::EditionEn), Msg(MessageId::EditionTc)})),
              std::string::npos)
        << r.out;
    ASSERT_GE(r.out.size(), launchOptions.size());
    EXPECT_EQ(r.out.substr(r.out.size() - launchOptions.size()), launchOptions) << r.out;

    r = RunCli({u"en-to-tc"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind(PickedSaves(en, tc), 0), 0u) << r.out;
    // The EN save's progress, enciphered for TC.
    const Bytes expected = MakeSave(EDITION_TC, 302, 0x0506, 3);
    EXPECT_EQ(Content(app3003 / kTc), std::string(expected.begin(), expected.end()));
}

TEST_F(FakeHome, NoSaveFoundExitsOne) {
    SearchRoots roots;
    roots.strHome = Wide(dir / "empty home");
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run({u"locate", u"--json"}, out, err, roots), 1);
    EXPECT_EQ(out.str(), "[]\n");
    fs::remove_all(app1001);
    fs::remove(alice / kEn);
    fs::remove_all(dir / "prefix2");
    fs::remove_all(dir / "Steam Library's 2");
    const Result r = RunCli({u"locate"});
    EXPECT_EQ(r.code, 1);
    // The library taken away is listed as not reachable, as the one that was never there.
    EXPECT_EQ(r.out, Msg(MessageId::LocateNoneFound, {"2"}) + "\n  " +
                         (wine / "drive_c/users/Public/Documents").string() + "\n  " +
                         alice.string() + "\n" + UnreachableLibrary(dir / "gone") +
                         UnreachableLibrary(dir / "Steam Library's 2") +
                         Msg(MessageId::LocateWhatNext) + "\n");
}

TEST_F(FakeHome, ConversionWithoutPathsAsksWhenTheSavesAreNotClear) {
    // Three EN saves were found: which one is meant cannot be told.
    const Result r = RunCli({u"en-to-tc"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err.rfind("tessaly-cli: " + std::string(Msg(MessageId::ConvertSeveralSources)) + "\n", 0),
        0u)
        << r.err;
    EXPECT_NE(r.err.find((alice / kEn).string()), std::string::npos);
    EXPECT_EQ(Content(alice / kTc), "absent");
}

TEST_F(FakeHome, ConversionWithoutPathsUsesTheOnlySaveAndTheTargetItPairsWith) {
    // Left: alice's EN save in ~/.wine, and in app 1001 the damaged TC save alone: they pair.
    fs::remove_all(dir / "prefix2");
    fs::remove_all(dir / "Steam Library's 2");
    fs::remove(app1001 / kEn);
    // The same middle form, enciphered for the other edition.
    const Bytes tc = MakeSave(EDITION_TC, 301, 0x0304, 2);
    Result r = RunCli({u"en-to-tc"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind(PickedSaves(alice / kEn, app1001Seen / kTc), 0), 0u) << r.out;
    EXPECT_EQ(Content(app1001 / kTc), std::string(tc.begin(), tc.end()));
    EXPECT_EQ(Content(alice / kTc), "absent");

    // With no TC folder anywhere, the TC edition has never run: nothing to pair with.
    fs::remove_all((app1001 / kTc).parent_path());
    r = RunCli({u"en-to-tc"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(
        r.err.rfind("tessaly-cli: " +
                        Msg(MessageId::ConvertNoTargetFolder, {(alice / kTc).string()}) + "\n",
                    0),
        0u)
        << r.err;

    fs::create_directories((alice / kTc).parent_path());
    r = RunCli({u"en-to-tc"});
    EXPECT_EQ(r.code, 0) << r.err;
    // No TC save was there before: undoing is deleting it.
    EXPECT_EQ(r.out, PickedSaves(alice / kEn, alice / kTc) + Msg(MessageId::ConversionComplete) +
                         "\n" + Msg(MessageId::ConversionWroteNew, {(alice / kTc).string()}) +
                         "\n");
    EXPECT_EQ(Content(alice / kTc), std::string(tc.begin(), tc.end()));

    // Back the other way: now the TC save lies beside the only EN save.
    r = RunCli({u"tc-to-en"});
    EXPECT_EQ(r.code, 0) << r.err;
    const Bytes en = MakeSave(EDITION_EN, 301, 0x0304, 2);
    EXPECT_EQ(Content(alice / kEn), std::string(en.begin(), en.end()));
    EXPECT_EQ(Content(alice / (std::string(kEn) + ".bak")), std::string(en.begin(), en.end()));
}

TEST_F(FakeHome, FolderInASavesPlaceIsListedAndSkipped) {
    fs::remove(alice / kEn);
    fs::create_directories(alice / kEn / "inside");
    const Result r = RunCli({u"locate"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("\n  " + (alice / kEn).string() + "\n"), std::string::npos) << r.out;
    EXPECT_NE(
        r.out.find("\n  " + Msg(MessageId::LocateSkipped, {Msg(MessageId::KindFolder)}) + "\n"),
        std::string::npos)
        << r.out;
    // No save to convert: a conversion still sees alice's place as empty.
    int seen = 0;
    for (const SaveLocation& location : LocateSaves(Roots())) {
        if (location.strPath == Wide(alice / kEn)) {
            ++seen;
            EXPECT_FALSE(location.bExists);
            EXPECT_TRUE(location.bOccupied);
        }
    }
    EXPECT_EQ(seen, 1);
}

TEST_F(FakeHome, ControlCharactersInALibraryPathAreEscapedInText) {
    // A libraryfolders.vdf written to forge a row and colour the terminal: the newline as the
    // format's escape \n, the escape byte as it is.
    const fs::path library = dir / "lib\nEN save  forged\x1b[1m";
    const std::string inVdf = (dir / "lib\\nEN save  forged\x1b[1m").string();
    const std::string printed = (dir / "lib\\nEN save  forged\\u001b[1m").string();
    PutFile(library / "steamapps/compatdata/7/pfx/drive_c/users/steamuser/Documents" / kEn,
            MakeSave(EDITION_EN, 99, 1, 1));
    const std::string vdf = "\"libraryfolders\" { \"0\" { \"path\" \"" + inVdf + "\" } }";
    PutFile(steam / "steamapps/libraryfolders.vdf", Bytes(vdf.begin(), vdf.end()));
    const Result r = RunCli({u"locate"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("\n  " + printed + "/steamapps/compatdata/7/"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.out.find("\nEN save  forged"), std::string::npos);
}

// restore and history given an edition's name of which more than one save was found: none is
// picked, the saves are listed to pick from, and nothing changes.
TEST_F(FakeHome, EditionNameWithSeveralSavesIsNotPicked) {
    Result r = RunCli({u"restore", u"tc"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(
                  "tessaly-cli: " +
                      Msg(MessageId::EditionSeveralSaves, {Msg(MessageId::EditionTc), "tc"}) + "\n",
                  0),
              0u)
        << r.err;
    // The saves found are listed, to pick one from.
    for (const fs::path& save : {bob / kTc, app1001Seen / kTc, app3003 / kTc})
        EXPECT_NE(r.err.find("\n  " + save.string() + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(Content(bob / (std::string(kTc) + ".bak")), "absent");

    const ScopedLanguage chinese(Language::Chinese);
    r = RunCli({u"history", u"En", u"--json"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(
                  "tessaly-cli: " +
                      Msg(MessageId::EditionSeveralSaves, {Msg(MessageId::EditionEn), "En"}) + "\n",
                  0),
              0u)
        << r.err;
    EXPECT_NE(r.err.find("\n  " + (alice / kEn).string() + "\n"), std::string::npos) << r.err;
}

// The only save of an edition is the one its name stands for, wherever the other edition's save
// lies: restore brings back its backup, history lists what was kept from it.
TEST_F(FakeHome, EditionNameStandsForTheOnlySaveOfTheEdition) {
    // Left: alice's EN save in ~/.wine, and in app 1001 the damaged TC save alone, with a backup.
    fs::remove_all(dir / "prefix2");
    fs::remove_all(dir / "Steam Library's 2");
    fs::remove(app1001 / kEn);
    const std::string backup = std::string(kTc) + ".bak";
    const Bytes old = MakeSave(EDITION_TC, 120, 0x1111, 9);
    PutFile(app1001 / backup, old);
    const std::string tc = (app1001Seen / kTc).string();
    const std::string history = Utf8FromWide(CBackupHistory().Folder());

    Result r = RunCli({u"history", u"TC"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              PickedSave("TC", tc) + Msg(MessageId::HistoryNoneKeptFor, {tc, history}) + "\n");

    const std::string damaged = Content(app1001 / kTc);
    r = RunCli({u"restore", u"tc"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The save named once, by the restore's own words; undone by the name it was given.
    EXPECT_EQ(r.out, Msg(MessageId::RestoredFromBackup, {tc, LastWritten(tc)}) + "\n" +
                         Msg(MessageId::RestoreBackupHoldsNow) + "\n" +
                         Msg(MessageId::RestoreUndoAgain, {"tessaly-cli restore tc"}) + "\n");
    EXPECT_EQ(Content(app1001 / kTc), std::string(old.begin(), old.end()));
    EXPECT_EQ(Content(app1001 / backup), damaged);

    // The history keeps the save by its path with the links resolved.
    r = RunCli({u"history", u"tc", u"--json"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("[\n {\"path\": ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\"target\": " + JsonString((app1001 / kTc).string()) +
                         ", \"edition\": \"unknown\", \"size\": 303, "),
              std::string::npos)
        << r.out;

    const ScopedLanguage chinese(Language::Chinese);
    r = RunCli({u"restore", u"tC"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind(Opening(MessageId::RestoredFromHistory, tc), 0), 0u) << r.out;
    // The name as the edition spells it, whatever case it was given in.
    EXPECT_NE(
        r.out.find("\n" + Msg(MessageId::RestoreUndoAgain, {"tessaly-cli restore tc"}) + "\n"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(Content(app1001 / kTc), damaged);
    // A TC save over the EN save only when forced.
    r = RunCli({u"restore", u"en", u"--from", Wide(app1001 / backup)});
    EXPECT_EQ(r.code, 1) << r.out;
    r = RunCli({u"restore", u"en", u"--from", Wide(app1001 / backup), u"--force"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, Msg(MessageId::RestoreFromKept,
                         {(alice / kEn).string(), (app1001 / backup).string()}) +
                         "\n");
    EXPECT_EQ(Content(alice / kEn), std::string(old.begin(), old.end()));
}

// No save of the edition: its name stands for where the conversion without paths would write it,
// when it can tell; otherwise it says why and lists what was found.
TEST_F(FakeHome, EditionNameWithoutASaveIsWhereTheConversionWritesIt) {
    // Left: alice's EN save alone; the TC edition has never run in ~/.wine.
    fs::remove_all(dir / "prefix2");
    fs::remove_all(dir / "Steam Library's 2");
    fs::remove_all(app1001);
    Result r = RunCli({u"restore", u"tc"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "tessaly-cli: " + Msg(MessageId::EditionNoSave, {Msg(MessageId::EditionTc), "tc"}) +
                  "\n" +
                  Block(Msg(MessageId::LocateSaveInWine, {Msg(MessageId::EditionEn)}), alice / kEn,
                        Msg(MessageId::LocateSizeAndTime, {"301", LocalTime(kMarch2021)}),
                        Msg(MessageId::LocateHoldsWhole)) +
                  "\n" + UnreachableLibrary(dir / "gone") +
                  UnreachableLibrary(dir / "Steam Library's 2"));

    // The save was deleted and its backup left: the backup comes back in its place.
    const Bytes old = MakeSave(EDITION_TC, 120, 0x1111, 9);
    PutFile(alice / (std::string(kTc) + ".bak"), old);
    const std::string tc = (alice / kTc).string();
    r = RunCli({u"restore", u"tc"});
    EXPECT_EQ(r.code, 0) << r.err;
    // No save was there to keep, so there is no restore to undo it.
    EXPECT_EQ(r.out, Msg(MessageId::RestoredFromBackup, {tc, LastWritten(tc)}) + "\n");
    EXPECT_EQ(Content(alice / kTc), std::string(old.begin(), old.end()));

    // A conversion without paths, then the edition's name: the same save, put back.
    r = RunCli({u"en-to-tc"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(Content(alice / kTc), std::string(old.begin(), old.end()));
    r = RunCli({u"restore", u"tc"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind(Opening(MessageId::RestoredFromHistory, tc), 0), 0u) << r.out;
    EXPECT_EQ(Content(alice / kTc), std::string(old.begin(), old.end()));
}

}  // namespace
}  // namespace tessaly::cli
