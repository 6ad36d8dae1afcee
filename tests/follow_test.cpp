// follow before the game starts: which saves it finds in two Steam apps' Proton prefixes (one
// per edition), when it converts the other edition's save, when it leaves everything alone, and
// that it never converts back what it wrote itself. The Windows command line it hands over.
#include <gtest/gtest.h>

#include <sstream>

#include "convert/history/backup_history.h"
#include "follow/follow_log.h"
#include "follow/follow_saves.h"
#include "platform/file_lock.h"
#include "platform/program_start.h"
#include "tests/save_fixtures.h"
#include "tests/steam_home.h"
#include "texts/language.h"
#include "tools/cli/cli.h"
#include "tools/cli/follow_notice.h"

namespace tessaly::cli {
namespace {

using test::Bytes;
using test::Content;
using test::TempDir;
using test::Wide;
namespace fs = std::filesystem;

constexpr uint32_t kLength = 1000;

// The texts the run-time's parser takes apart into exactly the arguments (the Microsoft C rules,
// as documented for "Parsing C command-line arguments").
TEST(WindowsCommandLine, QuotesEachArgumentAsTheRunTimeParsesIt) {
    const struct {
        std::vector<WString> args;
        const char16_t* line;
    } cases[] = {
        {{u"C:\\Games\\game.exe"}, u"\"C:\\Games\\game.exe\""},
        {{u"C:\\Program Files (x86)\\Steam\\game.exe", u"-windowed"},
         u"\"C:\\Program Files (x86)\\Steam\\game.exe\" -windowed"},
        {{u"g", u"a b", u""}, u"\"g\" \"a b\" \"\""},
        {{u"g", u"say \"hi\""}, u"\"g\" \"say \\\"hi\\\"\""},
        {{u"g", u"\""}, u"\"g\" \"\\\"\""},
        // Backslashes count only before a quote, and before the closing quote.
        {{u"g", u"C:\\a b\\"}, u"\"g\" \"C:\\a b\\\\\""},
        {{u"g", u"a\\\\b"}, u"\"g\" a\\\\b"},
        {{u"g", u"a\\\"b"}, u"\"g\" \"a\\\\\\\"b\""},
        {{u"g", u"tab\there"}, u"\"g\" \"tab\there\""},
        {{u"g", u"存檔 資料夾", u"-lang=繁中"}, u"\"g\" \"存檔 資料夾\" -lang=繁中"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowsCommandLine(c.args), WString(c.line)) << Utf8FromWide(c.line);
}

// The fake Steam home as follow is asked to look in it: app 1001 runs the English edition, 1002
// the Traditional Chinese one, as when both are owned; a third app for the cases with more saves.
class FakeSteamHome : public test::SteamHome {
  public:
    FollowRequest Request(Edition started) const {
        FollowRequest request;
        request.edition = started;
        request.roots.strHome = Wide(Home().path());
        request.strStateFolder = Wide(Home() / "state");
        request.settings.strHistoryFolder = Wide(Home() / "history");
        request.settings.nLockWaitMillis = 0;
        return request;
    }
    size_t KeptCount() const { return CBackupHistory(Wide(Home() / "history")).List().size(); }
};

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes Save(Edition edition, unsigned char seed) {
    return test::MakeSave(edition, kLength, 0x2468, seed);
}

TEST(Follow, ConvertsOnlyWhenTheOtherEditionsSaveIsNewerAndSure) {
    // Ages in seconds; -1: no save, only its folder; -2: not even the folder.
    const struct {
        const char* name;
        Edition started;
        int enAge, tcAge;
        FollowOutcome outcome;
    } cases[] = {
        {"EN newer, TC started", EDITION_TC, 50, 100, FollowOutcome::Converted},
        {"TC newer, EN started", EDITION_EN, 100, 50, FollowOutcome::Converted},
        {"TC newer, TC started", EDITION_TC, 100, 50, FollowOutcome::ThisNewer},
        {"same second", EDITION_TC, 70, 70, FollowOutcome::SameTime},
        {"TC's first start", EDITION_TC, 50, -1, FollowOutcome::Converted},
        {"no EN save", EDITION_TC, -1, 50, FollowOutcome::NoOtherSave},
        {"TC never ran", EDITION_TC, 50, -2, FollowOutcome::NoPlace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeSteamHome home;
        const int ages[] = {c.enAge, c.tcAge};
        const char* apps[] = {"1001", "1002"};
        for (const Edition edition : {EDITION_EN, EDITION_TC}) {
            if (ages[edition] >= 0)
                home.Put(apps[edition], edition, Save(edition, edition == EDITION_EN ? 1 : 2),
                         ages[edition]);
            else if (ages[edition] == -1)
                home.PutFolder(apps[edition], edition);
        }
        const Edition other = OtherEdition(c.started);
        const fs::path thisSave = home.Save(apps[c.started], c.started);
        const fs::path otherSave = home.Save(apps[other], other);
        const std::string thisBefore = Content(thisSave);
        const std::string otherBefore = Content(otherSave);

        const FollowResult result = BringOtherEditionAlong(home.Request(c.started));
        EXPECT_EQ(result.outcome, c.outcome) << result.strError;
        EXPECT_EQ(Content(otherSave), otherBefore);
        if (c.outcome == FollowOutcome::Converted) {
            EXPECT_EQ(fs::path(result.strThis), thisSave);
            EXPECT_EQ(fs::path(result.strOther), otherSave);
            // The other's progress, enciphered for the started edition.
            EXPECT_EQ(Content(thisSave), Text(Save(c.started, other == EDITION_EN ? 1 : 2)));
            fs::path backup = thisSave;
            backup += ".bak";
            EXPECT_EQ(Content(backup), thisBefore);
            EXPECT_EQ(home.KeptCount(), thisBefore == "absent" ? 0u : 1u);
        } else {
            EXPECT_EQ(Content(thisSave), thisBefore);
            EXPECT_EQ(home.KeptCount(), 0u);
        }
    }
}

TEST(Follow, InDoubtConvertsNothing) {
    const struct {
        const char* name;
        FollowOutcome outcome;
        Edition severalOf;
        std::function<void(const FakeSteamHome&)> arrange;
    } cases[] = {
        {"two EN saves", FollowOutcome::SeveralSaves, EDITION_EN,
         [](const FakeSteamHome& home) { home.Put("1003", EDITION_EN, Save(EDITION_EN, 3), 40); }},
        {"two TC saves", FollowOutcome::SeveralSaves, EDITION_TC,
         [](const FakeSteamHome& home) { home.Put("1003", EDITION_TC, Save(EDITION_TC, 3), 90); }},
        {"two TC save folders, no TC save", FollowOutcome::NoPlace, EDITION_EN,
         [](const FakeSteamHome& home) {
             fs::remove(home.Save("1002", EDITION_TC));
             home.PutFolder("1003", EDITION_TC);
         }},
        {"EN save damaged", FollowOutcome::NotWhole, EDITION_EN,
         [](const FakeSteamHome& home) {
             Bytes damaged = Save(EDITION_EN, 1);
             damaged[kLength / 2] ^= 0x40;
             home.Put("1001", EDITION_EN, damaged, 50);
         }},
        {"EN save is a TC save", FollowOutcome::NotWhole, EDITION_EN,
         [](const FakeSteamHome& home) { home.Put("1001", EDITION_EN, Save(EDITION_TC, 1), 50); }},
        {"EN save too short", FollowOutcome::Failed, EDITION_EN,
         [](const FakeSteamHome& home) { home.Put("1001", EDITION_EN, Bytes(3, 1), 50); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeSteamHome home;
        home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
        home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
        c.arrange(home);
        const std::string tcBefore = Content(home.Save("1002", EDITION_TC));

        const FollowResult result = BringOtherEditionAlong(home.Request(EDITION_TC));
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome == FollowOutcome::SeveralSaves) {
            EXPECT_EQ(result.severalOf, c.severalOf);
        }
        if (c.outcome == FollowOutcome::Failed) {
            EXPECT_NE(result.strError.find("save.dat"), std::string::npos) << result.strError;
        }
        EXPECT_EQ(Content(home.Save("1002", EDITION_TC)), tcBefore);
        EXPECT_EQ(home.KeptCount(), 0u);
    }
}

// A copy in Wine's shared Public documents, where the game never saves, is no player's save:
// follow goes on as if it were not there, while locate still lists it.
TEST(Follow, LooksPastWinesSharedUser) {
    const FakeSteamHome home;
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
    const fs::path shared = home.Home().path() /
                            ".local/share/Steam/steamapps/compatdata/1003/pfx" /
                            "drive_c/users/Public/Documents" / test::kEnSaveBelowDocuments;
    test::PutFile(shared, Save(EDITION_EN, 3));

    bool bListed = false;
    for (const SaveLocation& location : LocateSaves(home.Request(EDITION_TC).roots))
        bListed = bListed || (fs::exists(fs::path(location.strPath)) &&
                              fs::equivalent(fs::path(location.strPath), shared));
    EXPECT_TRUE(bListed);
    const FollowResult result = BringOtherEditionAlong(home.Request(EDITION_TC));
    EXPECT_EQ(result.outcome, FollowOutcome::Converted);
    // The EN save's progress, enciphered for TC.
    EXPECT_EQ(Content(home.Save("1002", EDITION_TC)), Text(Save(EDITION_TC, 1)));
}

TEST(Follow, ConvertsNothingWhileAnotherConversionHoldsTheSavesLock) {
    const FakeSteamHome home;
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
    CFileLock lock;
    fs::path lockPath = home.Save("1002", EDITION_TC);
    lockPath += ".lock";
    ASSERT_EQ(lock.Acquire(Wide(lockPath), 0), CFileLock::Result::Locked);

    const FollowResult result = BringOtherEditionAlong(home.Request(EDITION_TC));
    EXPECT_EQ(result.outcome, FollowOutcome::Failed);
    EXPECT_NE(result.strError.find("another"), std::string::npos) << result.strError;
    EXPECT_EQ(Content(home.Save("1002", EDITION_TC)), Text(Save(EDITION_TC, 2)));
}

TEST(Follow, NamedSavesNeedNoSearch) {
    const FakeSteamHome home;
    // Two of each in the prefixes: only the named ones count.
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1003", EDITION_EN, Save(EDITION_EN, 3), 40);
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
    home.Put("1003", EDITION_TC, Save(EDITION_TC, 4), 90);
    FollowRequest request = home.Request(EDITION_TC);
    request.save = Wide(home.Save("1002", EDITION_TC));
    request.other = Wide(home.Save("1001", EDITION_EN));
    EXPECT_EQ(BringOtherEditionAlong(request).outcome, FollowOutcome::Converted);
    EXPECT_EQ(Content(home.Save("1002", EDITION_TC)), Text(Save(EDITION_TC, 1)));
    EXPECT_EQ(Content(home.Save("1003", EDITION_TC)), Text(Save(EDITION_TC, 4)));
}

TEST(Follow, WhatItWroteIsNotConvertedBack) {
    const FakeSteamHome home;
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
    const fs::path en = home.Save("1001", EDITION_EN);
    const fs::path tc = home.Save("1002", EDITION_TC);
    ASSERT_EQ(BringOtherEditionAlong(home.Request(EDITION_TC)).outcome, FollowOutcome::Converted);
    ASSERT_EQ(home.KeptCount(), 1u);

    // The TC save is now the newer one, but it is the EN progress: nothing to bring back.
    EXPECT_EQ(BringOtherEditionAlong(home.Request(EDITION_EN)).outcome, FollowOutcome::InStep);
    EXPECT_EQ(Content(en), Text(Save(EDITION_EN, 1)));
    EXPECT_EQ(home.KeptCount(), 1u);

    // Played in TC: new progress, which the EN start brings along; and not back again.
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 5), 10);
    EXPECT_EQ(BringOtherEditionAlong(home.Request(EDITION_EN)).outcome, FollowOutcome::Converted);
    EXPECT_EQ(Content(en), Text(Save(EDITION_EN, 5)));
    EXPECT_EQ(BringOtherEditionAlong(home.Request(EDITION_TC)).outcome, FollowOutcome::InStep);
    EXPECT_EQ(Content(tc), Text(Save(EDITION_TC, 5)));
    EXPECT_EQ(home.KeptCount(), 2u);
}

TEST(Follow, WhatItWroteIsToldByContentOnceTheFileWasWritten) {
    const FakeSteamHome home;
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
    const fs::path tc = home.Save("1002", EDITION_TC);
    ASSERT_EQ(BringOtherEditionAlong(home.Request(EDITION_TC)).outcome, FollowOutcome::Converted);
    const fs::file_time_type written = fs::last_write_time(tc);
    // The same second, another moment in it: the file was written again.
    fs::file_time_type sameSecond = std::chrono::time_point_cast<std::chrono::seconds>(written);
    if (sameSecond == written)
        sameSecond += std::chrono::milliseconds(500);

    // The same save put there again under a new file (a sync, a copy): still follow's.
    fs::path copy = tc;
    copy += ".copy";
    fs::copy_file(tc, copy);
    fs::rename(copy, tc);
    fs::last_write_time(tc, sameSecond);
    EXPECT_EQ(BringOtherEditionAlong(home.Request(EDITION_EN)).outcome, FollowOutcome::InStep);

    // Other progress of the same length, written in the same second: the game's, brought along.
    test::WriteFileBytes(tc, Save(EDITION_TC, 6));
    fs::last_write_time(tc, sameSecond);
    EXPECT_EQ(BringOtherEditionAlong(home.Request(EDITION_EN)).outcome, FollowOutcome::Converted);
    EXPECT_EQ(Content(home.Save("1001", EDITION_EN)), Text(Save(EDITION_EN, 6)));
}

// Every start below begins from the EN save in app 1001 (progress 1, 50 s old) and the TC save
// in app 1002 (progress 2, 100 s old); "converged" first brings the EN progress into TC, the two
// saves' last common point. Then the case's change, and one start of the edition.
TEST(Follow, JudgesByWhatChangedSinceTheLastCommonPoint) {
    constexpr int kYear = 365 * 24 * 3600;
    using Arrange = std::function<void(const FakeSteamHome&, FollowRequest&)>;
    const auto converge = [](const FakeSteamHome& home) {
        ASSERT_EQ(BringOtherEditionAlong(home.Request(EDITION_TC)).outcome,
                  FollowOutcome::Converted);
    };
    const auto startedBefore = [](const FakeSteamHome& home, Edition edition) {
        BringOtherEditionAlong(home.Request(edition));
    };
    const fs::path compat = ".local/share/Steam/steamapps/compatdata";
    const struct {
        const char* name;
        Edition started;
        Arrange arrange;
        FollowOutcome outcome;
        int progress;  // what the started edition's save holds afterwards; 0: as it was before
    } cases[] = {
        {"future-dated other save", EDITION_TC,
         [](const FakeSteamHome& home, FollowRequest&) {
             home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), -kYear);
         },
         FollowOutcome::FutureTime, 0},
        {"both changed", EDITION_EN,
         [&](const FakeSteamHome& home, FollowRequest&) {
             converge(home);
             home.Put("1001", EDITION_EN, Save(EDITION_EN, 3), 20);
             home.Put("1002", EDITION_TC, Save(EDITION_TC, 4), 10);
         },
         FollowOutcome::Conflict, 0},
        {"other changed only, its clock older", EDITION_TC,
         [&](const FakeSteamHome& home, FollowRequest&) {
             converge(home);
             home.Put("1001", EDITION_EN, Save(EDITION_EN, 3), 3600);
         },
         FollowOutcome::Converted, 3},
        {"this changed only, its clock older", EDITION_EN,
         [&](const FakeSteamHome& home, FollowRequest&) {
             converge(home);
             home.Put("1001", EDITION_EN, Save(EDITION_EN, 3), 3600);
         },
         FollowOutcome::ThisChanged, 0},
        {"other rewritten with the same content", EDITION_EN,
         [&](const FakeSteamHome& home, FollowRequest&) {
             converge(home);
             home.Put("1002", EDITION_TC, Save(EDITION_TC, 1), 1);
         },
         FollowOutcome::InStep, 0},
        {"record missing", EDITION_TC,
         [&](const FakeSteamHome& home, FollowRequest&) {
             converge(home);
             home.Put("1001", EDITION_EN, Save(EDITION_EN, 3), 3600);
             fs::remove(home.Home() / "state/follow/follow-common.tsv");
         },
         FollowOutcome::ThisNewer, 0},
        {"record damaged", EDITION_TC,
         [&](const FakeSteamHome& home, FollowRequest&) {
             converge(home);
             home.Put("1001", EDITION_EN, Save(EDITION_EN, 3), 3600);
             const fs::path record = home.Home() / "state/follow/follow-common.tsv";
             // Cut in its first save's line, as a disk that filled up would leave it.
             std::string text = Content(record);
             text.resize(text.find('\n') + 30);
             test::WriteFileBytes(record, Bytes(text.begin(), text.end()));
         },
         FollowOutcome::ThisNewer, 0},
        {"a new game in TC, EN started", EDITION_EN,
         [&](const FakeSteamHome& home, FollowRequest&) {
             fs::remove(home.Save("1002", EDITION_TC));
             startedBefore(home, EDITION_EN);
             home.Put("1002", EDITION_TC, Save(EDITION_TC, 4), 10);
         },
         FollowOutcome::NewGame, 0},
        {"a save that was there at the previous start", EDITION_TC,
         [&](const FakeSteamHome& home, FollowRequest&) { startedBefore(home, EDITION_EN); },
         FollowOutcome::Converted, 1},
        {"launched prefix, a second TC prefix elsewhere", EDITION_TC,
         [&](const FakeSteamHome& home, FollowRequest& request) {
             home.Put("1003", EDITION_TC, Save(EDITION_TC, 5), 200);
             request.launchedPrefix = Wide(home.Home().path() / compat / "1002/pfx");
         },
         FollowOutcome::Converted, 1},
        {"launched prefix set up, no save yet", EDITION_TC,
         [&](const FakeSteamHome& home, FollowRequest& request) {
             fs::remove_all(home.Home().path() / compat / "1002");
             for (const char* user : {"Public", "steamuser"})
                 fs::create_directories(home.Home().path() / compat / "1002/pfx/drive_c/users" /
                                        user / "Documents");
             request.launchedPrefix = Wide(home.Home().path() / compat / "1002/pfx");
         },
         FollowOutcome::Converted, 1},
        {"launched prefix not made yet", EDITION_TC,
         [&](const FakeSteamHome& home, FollowRequest& request) {
             fs::remove_all(home.Home().path() / compat / "1002");
             request.launchedPrefix = Wide(home.Home().path() / compat / "1002/pfx");
         },
         FollowOutcome::NotSetUp, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeSteamHome home;
        home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
        home.Put("1002", EDITION_TC, Save(EDITION_TC, 2), 100);
        FollowRequest request = home.Request(c.started);
        c.arrange(home, request);
        const Edition other = OtherEdition(c.started);
        const fs::path thisSave = home.Save(c.started == EDITION_EN ? "1001" : "1002", c.started);
        const fs::path otherSave = home.Save(other == EDITION_EN ? "1001" : "1002", other);
        const std::string thisBefore = Content(thisSave), otherBefore = Content(otherSave);
        const size_t keptBefore = home.KeptCount();

        const FollowResult result = BringOtherEditionAlong(request);
        EXPECT_EQ(result.outcome, c.outcome) << result.strError;
        EXPECT_EQ(Content(otherSave), otherBefore);
        if (c.progress != 0) {
            EXPECT_TRUE(Content(thisSave) ==
                        Text(Save(c.started, static_cast<unsigned char>(c.progress))));
        } else {
            EXPECT_TRUE(Content(thisSave) == thisBefore);
            EXPECT_EQ(home.KeptCount(), keptBefore);
        }
    }
}

// The launched prefix's save is the started edition's: other saves of the edition elsewhere are
// no doubt, and are left as they are; a prefix not made yet gets nothing, not even a folder.
TEST(Follow, TheLaunchedPrefixIsLeftAloneUntilItIsMadeAndThenItsSaveIsTheOne) {
    const FakeSteamHome home;
    const fs::path compat = home.Home() / ".local/share/Steam/steamapps/compatdata";
    home.Put("1001", EDITION_EN, Save(EDITION_EN, 1), 50);
    home.Put("1003", EDITION_TC, Save(EDITION_TC, 5), 200);
    FollowRequest request = home.Request(EDITION_TC);
    request.launchedPrefix = Wide(compat / "1002/pfx");
    const FollowResult notMade = BringOtherEditionAlong(request);
    EXPECT_EQ(notMade.outcome, FollowOutcome::NotSetUp);
    EXPECT_EQ(fs::path(notMade.strPrefix), compat / "1002/pfx");
    EXPECT_FALSE(fs::exists(compat / "1002"));

    // Proton made the prefix at that start; the next one brings the EN progress in, creating only
    // the game's own folders below the player's documents.
    fs::create_directories(compat / "1002/pfx/drive_c/users/steamuser/Documents");
    fs::create_directories(compat / "1002/pfx/drive_c/users/Public/Documents");
    const FollowResult brought = BringOtherEditionAlong(request);
    EXPECT_EQ(brought.outcome, FollowOutcome::Converted) << brought.strError;
    EXPECT_EQ(fs::path(brought.strThis), home.Save("1002", EDITION_TC));
    EXPECT_EQ(Content(home.Save("1002", EDITION_TC)), Text(Save(EDITION_TC, 1)));
    EXPECT_TRUE(fs::is_empty(compat / "1002/pfx/drive_c/users/Public/Documents"));
    EXPECT_EQ(Content(home.Save("1003", EDITION_TC)), Text(Save(EDITION_TC, 5)));
}

TEST(Follow, HelpTellsTheLaunchOptionsInThePlayersLanguage) {
    const struct {
        Language language;
        const char* heading;
        const char* words;
    } cases[] = {
        {Language::English, "usage:", "Made for Steam's\nlaunch options"},
        {Language::Chinese, "用法：", "用于 Steam 的启动选项"},
    };
    for (const auto& c : cases) {
        SetLanguage(c.language);
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run({u"follow", u"--help"}, out, err), kExitOk);
        EXPECT_EQ(out.str().rfind(std::string(c.heading) +
                                      "\n  tessaly-cli follow en|tc [--save PATH] [--other PATH] "
                                      "[--quiet] [--verbose] -- COMMAND [ARG...]\n",
                                  0),
                  0u)
            << out.str();
        EXPECT_NE(out.str().find(c.words), std::string::npos);
        EXPECT_NE(out.str().find("\"C:\\...\\tessaly-cli.exe\" follow en -- %command%"),
                  std::string::npos);
        EXPECT_NE(out.str().find("'/path/to/tessaly-cli' follow tc -- %command%"),
                  std::string::npos);
        EXPECT_EQ(err.str(), "");
    }
    SetLanguage(Language::English);
}

// The notice of a conversion in each language: the title names the editions as the player's
// language does, the text gives the restore that undoes it, by the edition's name when that
// names this very save, else sends the player to the log (a save named by path).
TEST(FollowNotice, AConversionsNoticeTellsHowToUndoItInEachLanguage) {
    const TempDir root;
    FollowRequest request;
    request.edition = EDITION_TC;
#ifdef _WIN32
    const fs::path documents = root.path();
    request.roots.strDocuments = Wide(documents);
#else
    const fs::path documents = root / ".wine/drive_c/users/player/Documents";
    request.roots.strHome = Wide(root.path());
#endif
    const fs::path en = documents / test::kEnSaveBelowDocuments;
    const fs::path tc = documents / test::kTcSaveBelowDocuments;
    test::PutFile(en, Save(EDITION_EN, 1));
    test::PutFile(tc, Save(EDITION_TC, 1));
    FollowResult result;
    result.outcome = FollowOutcome::Converted;
    result.strThis = Wide(tc);
    result.strOther = Wide(en);
    result.nNow = 1'700'000'000;
    result.otherTime = result.nNow - 600;
    const std::string undo = CliProgramForCommands() + " restore tc";
    const struct {
        Language language;
        const char* title;
        std::string text;
    } cases[] = {
        {Language::English, "EN progress brought into TC",
         "the TC save it replaced is kept. To undo: " + undo},
        {Language::Chinese, "英文版进度已带入繁中版", "被替换的繁中版存档已保存。要撤销：" + undo},
        {Language::TraditionalChinese, "英文版進度已帶入繁中版",
         "被取代的繁中版存檔已保留。要還原：" + undo},
    };
    for (const auto& c : cases) {
        SetLanguage(c.language);
        const FollowNotice notice = NoticeOf(request, result, "LOG");
        EXPECT_EQ(notice.strTitle, c.title);
        EXPECT_NE(notice.strText.find(c.text), std::string::npos) << notice.strText;
    }
    SetLanguage(Language::English);
    // A TC save named by --save, not the one "restore tc" would pick: the log has the command.
    test::PutFile(root / "elsewhere/tc.dat", Save(EDITION_TC, 1));
    result.strThis = Wide(root / "elsewhere/tc.dat");
    const FollowNotice notice = NoticeOf(request, result, "LOG");
    EXPECT_EQ(notice.strText.find(" restore "), std::string::npos) << notice.strText;
    EXPECT_NE(notice.strText.find("The command that undoes it is in the log: LOG"),
              std::string::npos)
        << notice.strText;
}

TEST(FollowLog, AddsALineAStartAndSetsTheLogAsideAtItsLimit) {
    const TempDir state;
    const fs::path log = state / "tessaly/follow.log";
    const fs::path old = state / "tessaly/follow.log.old";
    ASSERT_TRUE(AppendFollowLog(Wide(state / "tessaly"), "first"));
    ASSERT_TRUE(AppendFollowLog(Wide(state / "tessaly"), "second"));
    EXPECT_EQ(Content(log), "first\nsecond\n");
    EXPECT_FALSE(fs::exists(old));

    const std::string full(kFollowLogLimit, 'x');
    test::WriteFileBytes(log, Bytes(full.begin(), full.end()));
    ASSERT_TRUE(AppendFollowLog(Wide(state / "tessaly"), "third"));
    EXPECT_EQ(Content(log), "third\n");
    EXPECT_EQ(Content(old), full);
    // Just below the limit it grows on.
    const std::string almost(kFollowLogLimit - 1, 'y');
    test::WriteFileBytes(log, Bytes(almost.begin(), almost.end()));
    ASSERT_TRUE(AppendFollowLog(Wide(state / "tessaly"), "fourth"));
    EXPECT_EQ(Content(log), almost + "fourth\n");
    EXPECT_EQ(Content(old), full);
}

TEST(FollowLog, ALogThatCannotBeWrittenIsReportedNotRaised) {
    const TempDir state;
    // A folder in the log's place, and a file in the state folder's.
    fs::create_directories(state / "a/follow.log");
    EXPECT_FALSE(AppendFollowLog(Wide(state / "a"), "line"));
    test::WriteFileBytes(state / "b", Bytes{1});
    EXPECT_FALSE(AppendFollowLog(Wide(state / "b"), "line"));
    EXPECT_FALSE(AppendFollowLog(WString(), "line"));
}

}  // namespace
}  // namespace tessaly::cli
