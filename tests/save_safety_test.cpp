// What a player can do wrong, and what must never happen to a save because of it: each case
// ends with every save that was there still to be had.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "convert/conversion.h"
#include "convert/history/backup_history.h"
#include "convert/restore.h"
#include "platform/file_system.h"
#include "tests/conversion_error.h"
#include "tests/save_fixtures.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::Content;
using test::MakeSave;
using test::PutFile;
using test::ReadFileBytes;
using test::TempDir;
using test::Wide;
namespace fs = std::filesystem;

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The refusal of a conversion that must not start; fails the test when there is none.
Refusal RefusalOf(const fs::path& source, const fs::path& target) {
    try {
        ConvertSave(Wide(source), Wide(target), ConversionDirection::EnToTc, test::AnswerYes());
    } catch (const SaveRefused& refusal) {
        return refusal.m_reason;
    }
    ADD_FAILURE() << "the conversion of " << source << " over " << target << " started";
    return Refusal::EmptyPath;
}

// A folder with an EN save, a TC save and an earlier TC backup, each different.
struct SaveFolder {
    TempDir dir;
    fs::path en = dir / "en.dat";
    fs::path tc = dir / "tc.dat";
    Bytes enSave = MakeSave(EDITION_EN, 300, 0x1234, 1);
    Bytes tcSave = MakeSave(EDITION_TC, 280, 0x4321, 2);
    Bytes earlierBackup = MakeSave(EDITION_TC, 260, 0x5555, 3);

    SaveFolder() {
        PutFile(en, enSave);
        PutFile(tc, tcSave);
        PutFile(dir / "tc.dat.bak", earlierBackup);
    }
    // Every file in the folder and its content, as one comparable text.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            files[entry.path().filename().u8string()] = Content(entry.path());
        return files;
    }
};

TEST(SaveSafety, SaveOfTheOtherEditionIsDeclinedWithoutAYesAndNothingChanges) {
    SaveFolder f;
    PutFile(f.en, f.tcSave);  // the wrong button: the EN field holds a TC save
    const auto before = f.Files();
    bool asked = false;
    ConversionQuestions no;
    no.convertDoubtfulSource = [&](const SaveCheck& check) {
        asked = true;
        EXPECT_EQ(check.edition, CheckedEdition::Tc);
        return false;
    };
    EXPECT_EQ(ConvertSave(Wide(f.en), Wide(f.tc), ConversionDirection::EnToTc, no),
              ConversionResult::Declined);
    EXPECT_TRUE(asked);
    auto after = f.Files();
    EXPECT_EQ(after, before);
    EXPECT_TRUE(CBackupHistory().List(Wide(f.tc)).empty());
}

TEST(SaveSafety, TargetSavedLaterThanTheSourceIsAskedAboutWithBothTimes) {
    // Target time relative to the source's, in seconds; whether the question comes.
    struct Case {
        const char* what;
        int nTargetLater;
        bool bAsked;
    };
    const Case cases[] = {
        {"target an hour newer", 3600, true},
        {"target two seconds newer", 2, true},
        {"target saved in the same second", 0, false},
        {"target older", -3600, false},
    };
    for (const Case& c : cases) {
        for (const bool bAnswer : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (bAnswer ? ", yes" : ", no"));
            SaveFolder f;
            fs::last_write_time(f.tc,
                                fs::last_write_time(f.en) + std::chrono::seconds(c.nTargetLater));
            const std::optional<int64_t> nSourceKnown = QueryFileModifiedTime(Wide(f.en));
            ASSERT_TRUE(nSourceKnown.has_value());
            const int64_t nSourceTime = *nSourceKnown;
            const auto before = f.Files();
            int nAsked = 0;
            ConversionQuestions questions;
            questions.convertOverNewerTarget = [&](int64_t nSource, int64_t nTarget) {
                ++nAsked;
                EXPECT_EQ(nSource, nSourceTime);
                EXPECT_EQ(nTarget - nSource, c.nTargetLater);
                return bAnswer;
            };
            const ConversionResult result =
                ConvertSave(Wide(f.en), Wide(f.tc), ConversionDirection::EnToTc, questions);
            EXPECT_EQ(nAsked, c.bAsked ? 1 : 0);
            if (c.bAsked && !bAnswer) {
                EXPECT_EQ(result, ConversionResult::Declined);
                auto after = f.Files();
                EXPECT_EQ(after, before);
                EXPECT_TRUE(CBackupHistory().List(Wide(f.tc)).empty());
            } else {
                EXPECT_EQ(result, ConversionResult::Converted);
                EXPECT_EQ(CheckSaveFile(Wide(f.tc)).edition, CheckedEdition::Tc);
                ASSERT_EQ(CBackupHistory().List(Wide(f.tc)).size(), 1u);
                EXPECT_EQ(ReadFileBytes(CBackupHistory().List(Wide(f.tc))[0].strPath), f.tcSave);
            }
        }
    }
}

TEST(SaveSafety, NewerTargetWithoutAnAnswerIsDeclinedAndAMissingTargetAsksNothing) {
    SaveFolder f;
    fs::last_write_time(f.tc, fs::last_write_time(f.en) + std::chrono::hours(1));
    EXPECT_EQ(
        ConvertSave(Wide(f.en), Wide(f.tc), ConversionDirection::EnToTc, ConversionQuestions()),
        ConversionResult::Declined);
    EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);

    const fs::path fresh = f.dir / "fresh.dat";
    EXPECT_EQ(
        ConvertSave(Wide(f.en), Wide(fresh), ConversionDirection::EnToTc, ConversionQuestions()),
        ConversionResult::Converted);
    EXPECT_EQ(CheckSaveFile(Wide(fresh)).edition, CheckedEdition::Tc);
}

TEST(SaveSafety, PathsThatWouldLoseASaveAreRefusedBeforeAnythingChanges) {
    struct Case {
        const char* what;
        std::function<void(SaveFolder&, fs::path* source, fs::path* target)> arrange;
        Refusal refusal;
    };
    const Case cases[] = {
        {"the target's backup as source",
         [](SaveFolder& f, fs::path* s, fs::path*) { *s = f.dir / "tc.dat.bak"; },
         Refusal::SourceIsBackup},
        {"the target's temporary file as source",
         [](SaveFolder& f, fs::path* s, fs::path*) {
             PutFile(f.dir / "tc.dat.qordata", f.enSave);
             *s = f.dir / "tc.dat.qordata";
         },
         Refusal::SourceIsTemporary},
        {"the backup by another name (a second link to the same file)",
         [](SaveFolder& f, fs::path* s, fs::path*) {
             fs::create_hard_link(f.dir / "tc.dat.bak", f.dir / "other-name.dat");
             *s = f.dir / "other-name.dat";
         },
         Refusal::SourceIsBackup},
        {"an empty target", [](SaveFolder&, fs::path*, fs::path* t) { *t = fs::path(); },
         Refusal::EmptyPath},
        {"an empty source", [](SaveFolder&, fs::path* s, fs::path*) { *s = fs::path(); },
         Refusal::EmptyPath},
        {"a target in a folder that does not exist",
         [](SaveFolder& f, fs::path*, fs::path* t) { *t = f.dir / "no-such-folder" / "tc.dat"; },
         Refusal::NoTargetFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder f;
        fs::path source = f.en, target = f.tc;
        c.arrange(f, &source, &target);
        const auto before = f.Files();
        EXPECT_EQ(RefusalOf(source, target), c.refusal);
        auto after = f.Files();
        EXPECT_EQ(after, before);
    }
}

TEST(SaveSafety, EmptyTargetLeavesNoTemporaryFileInTheCurrentFolder) {
    SaveFolder f;
    const fs::path cwd = fs::current_path();
    fs::current_path(f.dir.path());
    EXPECT_EQ(RefusalOf(f.en, fs::path()), Refusal::EmptyPath);
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(f.dir / ".qordata"));
    EXPECT_FALSE(fs::exists(f.dir / ".bak"));
}

TEST(SaveSafety, ConvertingTwiceKeepsEveryReplacedSaveInTheHistory) {
    SaveFolder f;
    ASSERT_TRUE(test::Converted(Wide(f.en), Wide(f.tc), ConversionDirection::EnToTc));
    const Bytes firstResult = ReadFileBytes(f.tc);
    PutFile(f.en, MakeSave(EDITION_EN, 333, 0x0777, 9));  // more progress, converted again
    ASSERT_TRUE(test::Converted(Wide(f.en), Wide(f.tc), ConversionDirection::EnToTc));

    // The backup holds the first result now; the save from before the first run is kept.
    EXPECT_EQ(ReadFileBytes(f.dir / "tc.dat.bak"), firstResult);
    const std::vector<KeptSave> kept = CBackupHistory().List(Wide(f.tc));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(ReadFileBytes(kept[0].strPath), firstResult);  // newest first
    EXPECT_EQ(ReadFileBytes(kept[1].strPath), f.tcSave);
    EXPECT_EQ(kept[1].edition, CheckedEdition::Tc);
    EXPECT_EQ(kept[1].nSize, f.tcSave.size());
    EXPECT_EQ(kept[1].strCommand, u"en-to-tc");
    EXPECT_EQ(kept[1].strTarget, AbsoluteSavePath(Wide(f.tc)));
    // Each backup replaced was kept too, under the backup's name: the one from before Tessaly
    // ran first, then the first run's.
    const std::vector<KeptSave> keptBackups = CBackupHistory().List(Wide(f.dir / "tc.dat.bak"));
    ASSERT_EQ(keptBackups.size(), 2u);
    EXPECT_EQ(ReadFileBytes(keptBackups[1].strPath), f.earlierBackup);
    EXPECT_EQ(ReadFileBytes(keptBackups[0].strPath), f.tcSave);
}

TEST(SaveSafety, RestoringFromTheHistoryAndSwappingBackBringsEachSaveBack) {
    SaveFolder f;
    ASSERT_TRUE(test::Converted(Wide(f.en), Wide(f.tc), ConversionDirection::EnToTc));
    const Bytes converted = ReadFileBytes(f.tc);
    const std::vector<KeptSave> kept = CBackupHistory().List(Wide(f.tc));
    ASSERT_EQ(kept.size(), 1u);

    RestoreKeptSave(kept[0].strPath, Wide(f.tc));
    EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
    // The converted save it replaced went into the history first.
    const std::vector<KeptSave> after = CBackupHistory().List(Wide(f.tc));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].strCommand, u"restore");
    EXPECT_EQ(ReadFileBytes(after[0].strPath), converted);

    RestoreKeptSave(after[0].strPath, Wide(f.tc));
    EXPECT_EQ(ReadFileBytes(f.tc), converted);
    // The undo takes the save the last restore replaced; the backup holds it, and the two trade
    // places.
    EXPECT_TRUE(RestoreLastSave(Wide(f.tc)).bSwappedWithBackup);
    EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
    EXPECT_EQ(ReadFileBytes(f.dir / "tc.dat.bak"), converted);
}

TEST(SaveSafety, IdenticalContentIsStoredOnceAndUniqueContentIsNeverPruned) {
    TempDir history;
    CBackupHistory h(Wide(history.path()));
    const Bytes same = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 30; ++i)
        test::KeepBytes(h, u"/saves/a.dat", same, u"en-to-tc");
    for (int i = 0; i < 25; ++i) {
        const Bytes unique = {static_cast<unsigned char>(i), 9, 9, 9, 9, 9};
        test::KeepBytes(h, u"/saves/b.dat", unique, u"tc-to-en");
    }
    // Duplicates beyond the newest 20 go; every one of the 25 different saves stays.
    EXPECT_EQ(h.List(u"/saves/a.dat").size(), CBackupHistory::kKeptPerTarget);
    const std::vector<KeptSave> b = h.List(u"/saves/b.dat");
    EXPECT_EQ(b.size(), 25u);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(history.path()))
        files += entry.path().extension() == ".sav";
    EXPECT_EQ(files, 26u);
    EXPECT_EQ(ReadFileBytes(b.back().strPath), (Bytes{0, 9, 9, 9, 9, 9}));
}

TEST(SaveSafety, BackupIsTheProgramsOwnWritableFileEvenOfAReadOnlyTarget) {
    SaveFolder f;
    fs::permissions(f.dir / "tc.dat.bak", fs::perms::owner_read);
    ASSERT_TRUE(test::Converted(Wide(f.en), Wide(f.tc), ConversionDirection::EnToTc));
    EXPECT_EQ(ReadFileBytes(f.dir / "tc.dat.bak"), f.tcSave);
    EXPECT_NE(fs::status(f.dir / "tc.dat.bak").permissions() & fs::perms::owner_write,
              fs::perms::none);
}

TEST(SaveSafety, SameFileForBothSavesConvertsInPlaceWithItsBackup) {
    SaveFolder f;
    ASSERT_TRUE(test::Converted(Wide(f.en), Wide(f.en), ConversionDirection::EnToTc));
    EXPECT_EQ(ReadFileBytes(f.dir / "en.dat.bak"), f.enSave);
    SaveCheck check = CheckSaveFile(Wide(f.en));
    EXPECT_EQ(check.edition, CheckedEdition::Tc);
    EXPECT_EQ(Text(ReadFileBytes(CBackupHistory().List(Wide(f.en)).at(0).strPath)), Text(f.enSave));
}

// A program (the game) rewriting the target in place while the player answers a question.
TEST(SaveSafety, TargetRewrittenDuringTheRunIsNotReplacedAndNothingIsLeft) {
    SaveFolder f;
    fs::last_write_time(f.tc, fs::last_write_time(f.en) + std::chrono::hours(1));
    const Bytes gameWrote = MakeSave(EDITION_TC, 280, 0x7777, 4);  // the same length
    auto expected = f.Files();
    expected["tc.dat"] = Text(gameWrote);
    ConversionQuestions questions = test::AnswerYes();
    questions.convertOverNewerTarget = [&](int64_t, int64_t) {
        std::fstream rewrite(f.tc, std::ios::in | std::ios::out | std::ios::binary);
        rewrite.write(reinterpret_cast<const char*>(gameWrote.data()),
                      static_cast<std::streamsize>(gameWrote.size()));
        return true;
    };
    try {
        ConvertSave(Wide(f.en), Wide(f.tc), ConversionDirection::EnToTc, questions);
        ADD_FAILURE() << "a target that changed was replaced";
    } catch (const SaveRefused& refusal) {
        EXPECT_EQ(refusal.m_reason, Refusal::TargetChanged);
        EXPECT_EQ(refusal.m_strPath, Wide(f.tc));
    }
    EXPECT_EQ(ReadFileBytes(f.tc), gameWrote);
    EXPECT_EQ(f.Files(), expected);
    EXPECT_TRUE(CBackupHistory().List(Wide(f.tc)).empty());
}

// After each way a run can end, the folder holds the saves and their backup only.
TEST(SaveSafety, NoFileOfTheRunsStaysInTheSavesFolder) {
    struct Case {
        const char* what;
        std::function<void(const SaveFolder&, ConversionQuestions*)> arrange;
    };
    const Case cases[] = {
        {"converted", [](const SaveFolder&, ConversionQuestions*) {}},
        {"answered no",
         [](const SaveFolder& f, ConversionQuestions* q) {
             PutFile(f.en, f.tcSave);
             q->convertDoubtfulSource = nullptr;
         }},
        {"failed: the source is empty",
         [](const SaveFolder& f, ConversionQuestions*) { PutFile(f.en, Bytes{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder f;
        ConversionQuestions questions = test::AnswerYes();
        c.arrange(f, &questions);
        try {
            ConvertSave(Wide(f.en), Wide(f.tc), ConversionDirection::EnToTc, questions);
        } catch (const std::exception&) {
        }
        std::set<std::string> names;
        for (const auto& file : f.Files())
            names.insert(file.first);
        EXPECT_EQ(names, (std::set<std::string>{"en.dat", "tc.dat", "tc.dat.bak"}));
    }
}

}  // namespace
}  // namespace tessaly
