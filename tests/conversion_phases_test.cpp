// The phases of a conversion one at a time: what each leaves, and what the next one checks.
#include "convert/conversion_phases.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/file_system.h"
#include "tests/conversion_error.h"
#include "tests/save_fixtures.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::MakeSave;
using test::PutFile;
using test::ReadFileBytes;
using test::TempDir;
using test::Wide;
namespace fs = std::filesystem;

struct Folder {
    TempDir dir;
    fs::path en = dir / "en.dat", tc = dir / "tc.dat";
    Bytes enSave = MakeSave(EDITION_EN, 5000, 0x1234, 1);
    Bytes tcSave = MakeSave(EDITION_TC, 4000, 0x4321, 2);
    CBackupHistory history{Wide(dir / "history")};

    Folder() {
        PutFile(en, enSave);
        PutFile(tc, tcSave);
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST(ConversionPhases, ReadingAndAskingWritesNothingAndNotesWhatTheTargetIs) {
    Folder f;
    ConversionQuestions no;
    EXPECT_FALSE(ReadAndAsk(Wide(f.en), SaveNamesOf(Wide(f.tc)), ConversionDirection::TcToEn, no));
    const std::optional<ConversionPlan> plan = ReadAndAsk(
        Wide(f.en), SaveNamesOf(Wide(f.tc)), ConversionDirection::EnToTc, test::AnswerYes());
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->targetState, QueryFileState(Wide(f.tc)));
    EXPECT_EQ(Bytes(plan->save.data(), plan->save.data() + plan->save.dwLength), f.enSave);
    EXPECT_EQ(f.Names(), (std::set<std::string>{"en.dat", "tc.dat"}));
}

TEST(ConversionPhases, NewFilesNotPutInPlaceLeaveTheTargetAsItWasAndItsBackupMade) {
    Folder f;
    const std::optional<ConversionPlan> plan = ReadAndAsk(
        Wide(f.en), SaveNamesOf(Wide(f.tc)), ConversionDirection::EnToTc, test::AnswerYes());
    ASSERT_TRUE(plan);
    MakeNewFiles(*plan, f.history).reset();
    EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
    EXPECT_EQ(ReadFileBytes(f.dir / "tc.dat.bak"), f.tcSave);
    ASSERT_EQ(f.history.List(Wide(f.tc)).size(), 1u);
    // The temporary file stays, as after a failed encoding; the converted save is gone.
    EXPECT_EQ(f.Names(), (std::set<std::string>{"en.dat", "tc.dat", "tc.dat.bak", "tc.dat.qordata",
                                                "history"}));
}

TEST(ConversionPhases, TargetWrittenBetweenTheNewFilesAndTheirPlacingIsNotReplaced) {
    Folder f;
    const Bytes gameWrote = MakeSave(EDITION_TC, 4000, 0x7777, 3);
    {
        ConversionSettings settings;
        settings.strHistoryFolder = Wide(f.dir / "history");
        const CSaveTransaction transaction(Wide(f.tc), settings);
        const std::optional<ConversionPlan> plan = ReadAndAsk(
            Wide(f.en), transaction.Names(), ConversionDirection::EnToTc, test::AnswerYes());
        ASSERT_TRUE(plan);
        std::unique_ptr<CTargetWriter> converted = MakeNewFiles(*plan, f.history);
        {
            std::fstream rewrite(f.tc, std::ios::in | std::ios::out | std::ios::binary);
            rewrite.write(reinterpret_cast<const char*>(gameWrote.data()),
                          static_cast<std::streamsize>(gameWrote.size()));
        }
        try {
            PutInPlace(transaction, *plan, std::move(converted), ConversionQuestions());
            ADD_FAILURE() << "a target that changed was replaced";
        } catch (const SaveRefused& refusal) {
            EXPECT_EQ(refusal.m_reason, Refusal::TargetChanged);
        }
    }
    EXPECT_EQ(ReadFileBytes(f.tc), gameWrote);
    EXPECT_EQ(f.Names(), (std::set<std::string>{"en.dat", "tc.dat", "tc.dat.bak", "history"}));
}

}  // namespace
}  // namespace tessaly
