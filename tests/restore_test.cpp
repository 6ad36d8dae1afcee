// Restoring: the last change undone, a kept save brought back only when it is proven, and the
// target replaced in one step.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "convert/history/backup_history.h"
#include "convert/restore.h"
#include "platform/file.h"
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

// A TC save and an EN save to convert over it, with a history of their own.
struct RestoreFolder {
    TempDir dir;
    TempDir historyDir;
    fs::path en = dir / "en.dat";
    fs::path tc = dir / "tc.dat";
    fs::path backup = dir / "tc.dat.bak";
    Bytes enSave = MakeSave(EDITION_EN, 300, 0x1234, 1);
    Bytes tcSave = MakeSave(EDITION_TC, 280, 0x4321, 2);
    ConversionSettings settings;

    RestoreFolder() {
        PutFile(en, enSave);
        PutFile(tc, tcSave);
        settings.strHistoryFolder = Wide(historyDir.path());
    }
    void ConvertEnToTc() {
        ASSERT_EQ(ConvertSave(Wide(en), Wide(tc), ConversionDirection::EnToTc, test::AnswerYes(),
                              settings),
                  ConversionResult::Converted);
    }
    std::vector<KeptSave> Kept() const {
        return CBackupHistory(settings.strHistoryFolder).List(Wide(tc));
    }
    SaveRefused Refusal(const std::function<void()>& restore) {
        try {
            restore();
        } catch (const SaveRefused& refusal) {
            return refusal;
        }
        ADD_FAILURE() << "the restore was not refused";
        return SaveRefused(Refusal::NothingToRestore, WString());
    }
};

// Two conversions of the same save in a row leave the first's output in the backup: the undo
// brings back the save from before both, not that identical file.
TEST(RestoreLastSave, AfterTwoConversionsInARowBringsBackThePlayersSave) {
    RestoreFolder f;
    f.ConvertEnToTc();
    const Bytes converted = ReadFileBytes(f.tc);
    f.ConvertEnToTc();
    ASSERT_EQ(ReadFileBytes(f.backup), converted);

    const RestoreReport r = RestoreLastSave(Wide(f.tc), f.settings);
    EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
    EXPECT_EQ(r.from, RestoredFrom::History);
    EXPECT_EQ(r.strCommand, u"en-to-tc");
    EXPECT_EQ(ReadFileBytes(r.strFrom), f.tcSave);
    EXPECT_TRUE(r.bTargetExisted);
    // The converted save it replaced is kept, so that the undo can be undone.
    EXPECT_EQ(f.Kept().front().strCommand, u"restore");
    EXPECT_EQ(ReadFileBytes(f.Kept().front().strPath), converted);
    RestoreLastSave(Wide(f.tc), f.settings);
    EXPECT_EQ(ReadFileBytes(f.tc), converted);
}

// Without a history (a backup from before it existed), the backup comes back, and a second run
// takes back from the history what the first replaced.
TEST(RestoreLastSave, BackupWhereTheHistoryHasNoneAndTheSecondRunGoesBack) {
    RestoreFolder f;
    const Bytes older = MakeSave(EDITION_TC, 270, 0x1111, 5);
    PutFile(f.backup, older);
    RestoreReport r = RestoreLastSave(Wide(f.tc), f.settings);
    EXPECT_EQ(r.from, RestoredFrom::Backup);
    EXPECT_EQ(r.strFrom, Wide(f.backup));
    EXPECT_EQ(ReadFileBytes(f.tc), older);
    // The two traded places: the backup holds the save it replaced.
    EXPECT_TRUE(r.bSwappedWithBackup);
    EXPECT_EQ(ReadFileBytes(f.backup), f.tcSave);

    r = RestoreLastSave(Wide(f.tc), f.settings);
    EXPECT_EQ(r.from, RestoredFrom::History);
    EXPECT_EQ(r.strCommand, u"restore");
    EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
    // The history's record named the save, but the backup gave its bytes in the exchange.
    EXPECT_TRUE(r.bSwappedWithBackup);
    EXPECT_EQ(r.strFrom, Wide(f.backup));
}

TEST(RestoreLastSave, NothingThatDiffersFromTheTargetChangesNothing) {
    const struct {
        const char* what;
        bool bBackupSame;  // a backup with the target's own content, else none
    } cases[] = {{"no backup, no history", false}, {"backup identical", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreFolder f;
        if (c.bBackupSame)
            PutFile(f.backup, f.tcSave);
        const SaveRefused refusal = f.Refusal([&] { RestoreLastSave(Wide(f.tc), f.settings); });
        EXPECT_EQ(refusal.m_reason, Refusal::NothingToRestore);
        EXPECT_EQ(refusal.m_strPath, Wide(f.tc));
        EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
        EXPECT_TRUE(f.Kept().empty());
    }
}

// An index line whose file field names anything but a kept save's own name (a path that leads
// out of the history) is a damaged record: listed as such, and refused by the undo, which does not
// bring back the older record in its place.
TEST(RestoreLastSave, RecordNamingAPathIsDamagedAndNothingOlderComesBackInItsPlace) {
    for (const std::string file : {"../../../../g/other.sav", "/g/other.sav"}) {
        SCOPED_TRACE(file);
        RestoreFolder f;
        f.ConvertEnToTc();
        const Bytes converted = ReadFileBytes(f.tc);
        fs::remove(f.backup);
        PutFile(f.dir / "other.sav", f.tcSave);
        const fs::path index = f.historyDir / "index.tsv";
        const Bytes text = ReadFileBytes(index);
        std::string line(text.begin(), text.end());
        // The same record a second later, naming the file by a path.
        std::vector<std::string> fields;
        std::istringstream split(line.substr(0, line.find('\n')));
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        ASSERT_EQ(fields.size(), 7u);
        fields[0] = std::to_string(std::stoll(fields[0]) + 1);
        fields[5] = file;
        for (size_t i = 0; i < fields.size(); ++i)
            line += fields[i] + (i + 1 < fields.size() ? "\t" : "\n");
        PutFile(index, Bytes(line.begin(), line.end()));

        const std::vector<KeptSave> kept = f.Kept();
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].state, KeptFileState::Damaged);
        const SaveRefused refusal = f.Refusal([&] { RestoreLastSave(Wide(f.tc), f.settings); });
        EXPECT_EQ(refusal.m_reason, Refusal::DamagedKeptSave);
        EXPECT_EQ(ReadFileBytes(f.tc), converted);
    }
}

// A kept save whose content is no longer what its name says is refused, by the undo and by a
// restore of that file, naming it; the target stays, and nothing is recorded.
TEST(RestoreKeptSave, DamagedKeptSaveIsRefusedNamingIt) {
    RestoreFolder f;
    f.ConvertEnToTc();
    const Bytes converted = ReadFileBytes(f.tc);
    const std::vector<KeptSave> kept = f.Kept();
    ASSERT_EQ(kept.size(), 1u);
    Bytes damaged = f.tcSave;
    for (size_t i = 100; i < 104; ++i)
        damaged[i] ^= 0x5a;
    PutFile(fs::path(kept[0].strPath), damaged);
    fs::remove(f.backup);

    for (const RestoreCheck check : {RestoreCheck::Whole, RestoreCheck::ProofOnly}) {
        const SaveRefused refusal =
            f.Refusal([&] { RestoreKeptSave(kept[0].strPath, Wide(f.tc), f.settings, check); });
        EXPECT_EQ(refusal.m_reason, Refusal::DamagedKeptSave);
        EXPECT_EQ(refusal.m_strPath, kept[0].strPath);
    }
    const SaveRefused refusal = f.Refusal([&] { RestoreLastSave(Wide(f.tc), f.settings); });
    EXPECT_EQ(refusal.m_reason, Refusal::DamagedKeptSave);
    EXPECT_EQ(refusal.m_strPath, kept[0].strPath);
    EXPECT_EQ(ReadFileBytes(f.tc), converted);
    EXPECT_EQ(f.Kept().size(), 1u);
    // No fresh copy is left beside the target.
    for (const auto& entry : fs::directory_iterator(f.dir.path()))
        EXPECT_EQ(entry.path().extension(),
                  entry.path() == f.en || entry.path() == f.tc ? ".dat" : ".lock")
            << entry.path();

    // Forced, the player gets what the file holds.
    RestoreKeptSave(kept[0].strPath, Wide(f.tc), f.settings, RestoreCheck::None);
    EXPECT_EQ(ReadFileBytes(f.tc), damaged);
}

// --from takes a whole save of the target's edition; anything else only when forced.
TEST(RestoreKeptSave, TakesOnlyAWholeSaveOfTheTargetsEditionUnlessForced) {
    Bytes damaged = MakeSave(EDITION_TC, 280, 0x2222, 7);
    damaged[0] ^= 1;  // the checksum no longer fits
    const struct {
        const char* what;
        Bytes content;
        CheckedEdition found;
    } cases[] = {
        {"an empty file", {}, CheckedEdition::Unknown},
        {"a save of the other edition", MakeSave(EDITION_EN, 280, 0x2222, 7), CheckedEdition::En},
        {"a damaged save", damaged, CheckedEdition::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreFolder f;
        const fs::path given = f.dir / "given.dat";
        PutFile(given, c.content);
        const SaveRefused refusal =
            f.Refusal([&] { RestoreKeptSave(Wide(given), Wide(f.tc), f.settings); });
        EXPECT_EQ(refusal.m_reason, Refusal::NotASaveOfTarget);
        EXPECT_EQ(refusal.m_strPath, Wide(given));
        EXPECT_EQ(refusal.m_found, c.found);
        EXPECT_EQ(refusal.m_wanted, std::optional<CheckedEdition>(CheckedEdition::Tc));
        EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
        EXPECT_TRUE(f.Kept().empty());

        RestoreKeptSave(Wide(given), Wide(f.tc), f.settings, RestoreCheck::None);
        EXPECT_EQ(ReadFileBytes(f.tc), c.content);
        EXPECT_EQ(f.Kept().size(), 1u);
    }
    // A whole save of the target's edition needs no force.
    RestoreFolder f;
    const Bytes other = MakeSave(EDITION_TC, 290, 0x3333, 8);
    PutFile(f.dir / "given.dat", other);
    const RestoreReport r = RestoreKeptSave(Wide(f.dir / "given.dat"), Wide(f.tc), f.settings);
    EXPECT_EQ(r.from, RestoredFrom::File);
    EXPECT_EQ(ReadFileBytes(f.tc), other);
}

// The backup is the replaced save as a copy of it would be: its content and its last write time.
TEST(ConvertSave, BackupKeepsTheReplacedSavesTime) {
    RestoreFolder f;
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(50);
    fs::last_write_time(f.tc, written);
    const std::optional<int64_t> nWritten = QueryFileModifiedTime(Wide(f.tc));
    ASSERT_TRUE(nWritten.has_value());
    f.ConvertEnToTc();
    EXPECT_EQ(ReadFileBytes(f.backup), f.tcSave);
    EXPECT_EQ(QueryFileModifiedTime(Wide(f.backup)), nWritten);
#ifndef _WIN32
    EXPECT_EQ(fs::last_write_time(f.backup), written);  // to the nanosecond
#endif
}

#ifdef _WIN32
// The running game holds its save open without sharing: nothing moves, and the error names it.
TEST(RestoreLastSave, TargetHeldOpenIsLeftAsItWas) {
    RestoreFolder f;
    const Bytes older = MakeSave(EDITION_TC, 270, 0x1111, 5);
    PutFile(f.backup, older);
    CFile held;
    held.OpenOrThrow(Wide(f.tc), CFile::modeRead);
    try {
        RestoreLastSave(Wide(f.tc), f.settings);
        ADD_FAILURE() << "a held save was restored";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
        EXPECT_EQ(e.m_strFileName, Wide(f.tc));
    }
    held.Close();
    EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
    EXPECT_EQ(ReadFileBytes(f.backup), older);
}
#endif

}  // namespace
}  // namespace tessaly
