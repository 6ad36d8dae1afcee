// The backup history: a kept save trusted only when its content proves it, and an index that
// never loses a record.
#include <gtest/gtest.h>

#include <string>

#include "convert/backup_history.h"
#include "convert/conversion.h"
#include "convert/sha256.h"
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

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string NameOf(const Bytes& content) {
    return Sha256Hex(content.data(), content.size()) + ".sav";
}

// A history folder of a test's own.
struct History {
    TempDir dir;
    CBackupHistory history{Wide(dir.path())};

    KeptSave Keep(const std::string& target, const Bytes& bytes,
                  const WString& command = u"en-to-tc") {
        return history.Keep(WideFromUtf8(target), bytes.data(), static_cast<uint32_t>(bytes.size()),
                            command);
    }
    fs::path Index() const { return dir / "index.tsv"; }
};

TEST(BackupHistory, RecordsTheReplacedSavesOwnFileTime) {
    TempDir saves;
    History h;
    const Bytes save = MakeSave(EDITION_TC, 300, 0x1111, 1);
    PutFile(saves / "tc.dat", save);
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(50);
    fs::last_write_time(saves / "tc.dat", written);
    const int64_t nWritten = *QueryFileModifiedTime(Wide(saves / "tc.dat"));

    const KeptSave kept = h.Keep((saves / "tc.dat").u8string(), save);
    EXPECT_EQ(kept.nFileTime, nWritten);
    const std::vector<KeptSave> list = h.history.List(Wide(saves / "tc.dat"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].nFileTime, nWritten);
    EXPECT_NE(list[0].nTime, nWritten);
}

TEST(BackupHistory, ALineOfAnOlderVersionWithoutTheFileTimeStillReads) {
    History h;
    const Bytes save = BytesOf("an old kept save");
    PutFile(h.dir / NameOf(save), save);
    PutFile(h.Index(),
            BytesOf("1700000000\ttc\t16\ten-to-tc\t/saves/tc.dat\t" + NameOf(save) + "\n"));
    const std::vector<KeptSave> list = h.history.List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].nTime, 1700000000);
    EXPECT_EQ(list[0].nFileTime, 0);
    EXPECT_EQ(list[0].strTarget, u"/saves/tc.dat");
    EXPECT_EQ(list[0].edition, CheckedEdition::Tc);
}

TEST(BackupHistory, ProvesAKeptFileByItsContent) {
    TempDir dir;
    const Bytes save = MakeSave(EDITION_EN, 300, 0x1234, 1);
    const fs::path kept = dir / NameOf(save);
    PutFile(kept, save);
    KeptFileProof proof = ProveKeptSave(Wide(kept), save.size());
    EXPECT_EQ(proof.state, KeptFileState::Proven);
    EXPECT_EQ(proof.content.edition, CheckedEdition::En);
    EXPECT_EQ(proof.content.nSize, save.size());
    EXPECT_EQ(ProveKeptSave(Wide(kept)).state, KeptFileState::Proven);
    // The right content but another length asked for: not what the record says.
    EXPECT_EQ(ProveKeptSave(Wide(kept), save.size() + 1).state, KeptFileState::Damaged);

    Bytes changed = save;
    changed[100] ^= 0xFF;  // the same length, but no longer its name's content
    PutFile(kept, changed);
    proof = ProveKeptSave(Wide(kept), save.size());
    EXPECT_EQ(proof.state, KeptFileState::Damaged);
    EXPECT_FALSE(proof.Proven());

    EXPECT_EQ(ProveKeptSave(Wide(dir / NameOf(BytesOf("none")))).state, KeptFileState::Missing);
    fs::create_directory(dir / NameOf(BytesOf("a folder")));
    EXPECT_EQ(ProveKeptSave(Wide(dir / NameOf(BytesOf("a folder")))).state,
              KeptFileState::NotAFile);
    PutFile(dir / "save.dat", save);
    EXPECT_EQ(ProveKeptSave(Wide(dir / "save.dat")).state, KeptFileState::Unnamed);
    EXPECT_TRUE(IsKeptSaveName(WideFromUtf8(NameOf(save))));
    EXPECT_FALSE(IsKeptSaveName(u"save.dat"));
    EXPECT_FALSE(IsKeptSaveName(WideFromUtf8(Sha256Hex(save.data(), save.size()) + ".bak")));
}

// Four bytes of a kept save overwritten, then that content kept again: the history does not take
// the damaged file for it, but puts a good copy in its place.
TEST(BackupHistory, ADamagedKeptFileIsReplacedByAGoodCopyWhenItsContentIsKeptAgain) {
    History h;
    const Bytes save = MakeSave(EDITION_TC, 300, 0x1111, 1);
    const KeptSave first = h.Keep("/saves/tc.dat", save);
    Bytes damaged = save;
    for (size_t i = 40; i < 44; ++i)
        damaged[i] ^= 0x5A;
    PutFile(fs::path(Utf8FromWide(first.strPath)), damaged);

    const KeptSave again = h.Keep("/saves/tc.dat", save);
    EXPECT_EQ(again.strPath, first.strPath);
    EXPECT_EQ(ReadFileBytes(fs::path(Utf8FromWide(again.strPath))), save);
    EXPECT_EQ(ProveKeptSave(again.strPath, save.size()).state, KeptFileState::Proven);
}

// The conversion's own path: the target kept by reading it, and the earlier backup recorded as
// held only when the history's file proves to hold it.
TEST(BackupHistory, AConversionDoesNotTrustADamagedKeptFileOfTheTargetOrOfItsBackup) {
    TempDir dir;
    const Bytes enSave = MakeSave(EDITION_EN, 300, 0x1234, 1);
    const Bytes tcSave = MakeSave(EDITION_TC, 280, 0x4321, 2);
    const Bytes earlier = MakeSave(EDITION_TC, 260, 0x5555, 3);
    PutFile(dir / "en.dat", enSave);
    PutFile(dir / "tc.dat", tcSave);
    PutFile(dir / "tc.dat.bak", earlier);
    TempDir historyDir;
    ConversionSettings settings;
    settings.strHistoryFolder = Wide(historyDir.path());
    // Both contents already "kept", under their names, with the right lengths: damaged copies.
    Bytes damagedTc = tcSave;
    damagedTc[50] ^= 1;
    Bytes damagedEarlier = earlier;
    damagedEarlier[60] ^= 1;
    PutFile(historyDir / NameOf(tcSave), damagedTc);
    PutFile(historyDir / NameOf(earlier), damagedEarlier);

    ASSERT_EQ(ConvertSave(Wide(dir / "en.dat"), Wide(dir / "tc.dat"), ConversionDirection::EnToTc,
                          test::AnswerYes(), settings),
              ConversionResult::Converted);
    EXPECT_EQ(ReadFileBytes(historyDir / NameOf(tcSave)), tcSave);
    EXPECT_EQ(ReadFileBytes(historyDir / NameOf(earlier)), earlier);
}

}  // namespace
}  // namespace tessaly
