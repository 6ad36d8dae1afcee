// The backup history: a kept save trusted only when its content proves it, and an index that
// never loses a record.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "convert/conversion.h"
#include "convert/history/backup_history.h"
#include "convert/restore.h"
#include "convert/save_length_exception.h"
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

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string NameOf(const Bytes& content) {
    return test::KeptFileName(content);
}

// A history folder of a test's own.
struct History {
    TempDir dir;
    CBackupHistory history{Wide(dir.path())};

    KeptSave Keep(const std::string& target, const Bytes& bytes,
                  const WString& command = u"en-to-tc") {
        return test::KeepBytes(history, WideFromUtf8(target), bytes, command);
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
    // A file too long for a save is told as such, not as a file of no use.
    const fs::path huge = dir / NameOf(BytesOf("4 GiB"));
    PutFile(huge, save);
    fs::resize_file(huge, uint64_t{1} << 32);
    proof = ProveKeptSave(Wide(huge));
    EXPECT_EQ(proof.state, KeptFileState::Unreadable);
    const auto* pLength = dynamic_cast<const CSaveLengthException*>(proof.error.get());
    ASSERT_NE(pLength, nullptr);
    EXPECT_EQ(pLength->m_fault, CSaveLengthException::Fault::tooLarge);
    PutFile(dir / "save.dat", save);
    EXPECT_EQ(ProveKeptSave(Wide(dir / "save.dat")).state, KeptFileState::Unnamed);
    EXPECT_TRUE(IsKeptSaveName(WideFromUtf8(NameOf(save))));
    EXPECT_FALSE(IsKeptSaveName(u"save.dat"));
    EXPECT_FALSE(IsKeptSaveName(WideFromUtf8(test::KeptFileName(save, ".bak"))));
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

// The index cannot be read or written (a folder has its name): the keeping fails, and the copy it
// had put in place goes with it, so that no kept file is left that no record names.
TEST(BackupHistory, AKeepingWhoseIndexCannotBeWrittenLeavesNoKeptFileBehind) {
    History h;
    fs::create_directory(h.Index());
    const Bytes save = MakeSave(EDITION_TC, 300, 0x1111, 1);
    EXPECT_THROW(h.Keep("/saves/tc.dat", save), CFileException);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(h.dir.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"index.tsv"}));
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

// An index as other versions, editors and cut-short writes leave it, and the saves it names.
struct OddIndex : History {
    Bytes oldSave = MakeSave(EDITION_TC, 300, 0x0101, 1);
    Bytes crlfSave = MakeSave(EDITION_EN, 310, 0x0202, 2);
    Bytes futureSave = MakeSave(EDITION_TC, 320, 0x0303, 3);
    Bytes badTimeSave = MakeSave(EDITION_EN, 330, 0x0404, 4);
    Bytes cutSave = MakeSave(EDITION_TC, 340, 0x0505, 5);
    // A version before the file time, a line ended as Windows' Notepad ends it, and a later
    // version's line with a field more.
    std::string oldLine = "1700000000\ttc\t300\ten-to-tc\t/s/tc.dat\t" + NameOf(oldSave);
    std::string crlfLine =
        "1700000100\ten\t310\ttc-to-en\t/s/en.dat\t" + NameOf(crlfSave) + "\t1690000000\r";
    std::string futureLine = "1700000200\ttc\t320\ten-to-tc\t/s/tc.dat\t" + NameOf(futureSave) +
                             "\t1690000100\tsomething new";
    // A time no version writes, and the last line cut short in its kept file's name.
    std::string badTimeLine =
        "17000003OO\ten\t330\ttc-to-en\t/s/en.dat\t" + NameOf(badTimeSave) + "\t0";
    std::string cutLine =
        "1700000400\ttc\t340\ten-to-tc\t/s/tc.dat\t" + NameOf(cutSave).substr(0, 30);

    OddIndex() {
        for (const Bytes* save : {&oldSave, &crlfSave, &futureSave, &badTimeSave, &cutSave})
            PutFile(dir / NameOf(*save), *save);
        // A blank line and one of a lone "\r" (an editor's) among them.
        PutFile(Index(), BytesOf(oldLine + "\n" + crlfLine + "\n" + futureLine + "\n\n" +
                                 badTimeLine + "\n\r\n" + cutLine));
    }
};

TEST(BackupHistory, LinesItDoesNotUnderstandAreKeptByteForByteThroughEveryRewrite) {
    OddIndex h;
    const Bytes another = MakeSave(EDITION_EN, 350, 0x0606, 6);
    h.Keep("/s/en.dat", another);
    h.Keep("/s/tc.dat", another);
    const std::string index = Text(ReadFileBytes(h.Index()));
    EXPECT_NE(index.find(h.futureLine + "\n\n" + h.badTimeLine + "\n\r\n" + h.cutLine + "\n"),
              std::string::npos)
        << index;
    // Lines it understands stay too, each on a line of its own.
    EXPECT_NE(index.find(h.oldLine + "\n"), std::string::npos);
    EXPECT_NE(index.find(h.crlfLine.substr(0, h.crlfLine.size() - 1) + "\n"), std::string::npos);
}

TEST(BackupHistory, ACrLfLineALaterVersionsLineAndALineCutShortAreReadAsRecords) {
    OddIndex h;
    std::vector<KeptSave> list = h.history.List();
    ProveEach(&list);
    ASSERT_EQ(list.size(), 4u);
    // The line cut short names no kept save's name: a damaged record.
    EXPECT_EQ(list[0].nTime, 1700000400);
    EXPECT_EQ(list[0].state, KeptFileState::Damaged);
    EXPECT_EQ(list[1].strPath, Wide(h.dir / NameOf(h.futureSave)));
    EXPECT_EQ(list[1].nFileTime, 1690000100);
    EXPECT_EQ(list[1].state, KeptFileState::Proven);
    EXPECT_EQ(list[2].strPath, Wide(h.dir / NameOf(h.crlfSave)));
    EXPECT_EQ(list[2].nTime, 1700000100);
    EXPECT_EQ(list[2].nFileTime, 1690000000);
    EXPECT_EQ(list[2].strCommand, u"tc-to-en");
    EXPECT_EQ(list[2].state, KeptFileState::Proven);
    EXPECT_EQ(list[3].strPath, Wide(h.dir / NameOf(h.oldSave)));
}

TEST(BackupHistory, ALaterVersionsLineIsNeverPrunedAway) {
    OddIndex h;
    for (int i = 0; i < 25; ++i)
        h.Keep("/s/tc.dat", h.futureSave);
    EXPECT_NE(Text(ReadFileBytes(h.Index())).find(h.futureLine + "\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(h.dir / NameOf(h.futureSave)));
}

TEST(BackupHistory, AKeptFileThatNoReadableLineNamesIsListedAsOfUnknownOrigin) {
    OddIndex h;
    Bytes damaged = h.cutSave;
    damaged[7] ^= 1;
    PutFile(h.dir / NameOf(h.cutSave), damaged);
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(h.dir / NameOf(h.badTimeSave), now - std::chrono::hours(3));
    fs::last_write_time(h.dir / NameOf(h.cutSave), now - std::chrono::hours(4));
    PutFile(h.dir / "index.tsv.bak", BytesOf("not a kept save"));

    const std::vector<KeptSave> list = h.history.ListUnknownOrigin();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].strPath, Wide(h.dir / NameOf(h.badTimeSave)));
    EXPECT_TRUE(list[0].bUnknownOrigin);
    EXPECT_EQ(list[0].edition, CheckedEdition::En);
    EXPECT_EQ(list[0].nSize, 330u);
    EXPECT_EQ(list[0].nTime, *QueryFileModifiedTime(Wide(h.dir / NameOf(h.badTimeSave))));
    EXPECT_EQ(list[0].state, KeptFileState::Proven);
    EXPECT_TRUE(list[0].strTarget.empty());
    EXPECT_EQ(list[1].strPath, Wide(h.dir / NameOf(h.cutSave)));
    EXPECT_EQ(list[1].state, KeptFileState::Damaged);
    EXPECT_EQ(list[1].nSize, 340u);
}

TEST(BackupHistory, ProvingTheListTellsDamagedAndMissingKeptFiles) {
    OddIndex h;
    Bytes damaged = h.oldSave;
    damaged[20] ^= 1;
    PutFile(h.dir / NameOf(h.oldSave), damaged);
    fs::remove(h.dir / NameOf(h.futureSave));
    std::vector<KeptSave> list = h.history.List();
    ProveEach(&list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].state, KeptFileState::Missing);
    EXPECT_EQ(list[2].state, KeptFileState::Proven);
    EXPECT_EQ(list[3].state, KeptFileState::Damaged);
}

// A record is only as good as its file: one that names a file the history did not make (a link,
// its own index) or gives another size than its kept save's is never put back by an undo.
TEST(BackupHistory, AnUndoRefusesARecordWhoseFileIsNotTheKeptSaveItNames) {
    const Bytes kept = MakeSave(EDITION_TC, 300, 0x0707, 7);
    struct Case {
        const char* what;
        std::string file;  // the record's file in the history
        size_t nSize;      // the record's size
        std::function<void(const fs::path& history)> arrange;
    };
    const Case cases[] = {
        {"a link to a text file (a text file where no link can be made)", "evil.sav", 14,
         [](const fs::path& history) {
#ifdef _WIN32
             PutFile(history / "evil.sav", BytesOf("not a save 123"));
#else
             PutFile(history.parent_path() / "notes.txt", BytesOf("not a save 123"));
             fs::create_symlink(history.parent_path() / "notes.txt", history / "evil.sav");
#endif
         }},
        {"the history's own index", "index.tsv", 0, nullptr},
        {"a kept save of another size", NameOf(kept), kept.size() + 1,
         [&](const fs::path& history) { PutFile(history / NameOf(kept), kept); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path history = dir / "history";
        fs::create_directories(history);
        const Bytes save = MakeSave(EDITION_TC, 400, 0x0808, 8);
        PutFile(dir / "tc.dat", save);
        if (c.arrange)
            c.arrange(history);
        // The index escapes a backslash (of a Windows path) as two.
        std::string target;
        for (const char ch : Utf8FromWide(AbsoluteSavePath(Wide(dir / "tc.dat"))))
            target += ch == '\\' ? std::string(2, ch) : std::string(1, ch);
        const std::string line = "1700000000\ttc\t" + std::to_string(c.nSize) + "\ttc-to-en\t" +
                                 target + "\t" + c.file + "\t1700000000\n";
        PutFile(history / "index.tsv", BytesOf(line));
        ConversionSettings settings;
        settings.strHistoryFolder = Wide(history);
        try {
            RestoreLastSave(Wide(dir / "tc.dat"), settings);
            ADD_FAILURE() << "restored";
        } catch (const SaveRefused& refusal) {
            EXPECT_EQ(refusal.m_reason, Refusal::DamagedKeptSave);
            EXPECT_EQ(refusal.m_strPath, Wide(history / c.file));
        }
        EXPECT_TRUE(ReadFileBytes(dir / "tc.dat") == save);
    }
}

// A kept save given as the target of a conversion or a restore, or any file in the history's
// folder or below it: refused before anything is read or written.
TEST(BackupHistory, ATargetInTheHistorysFolderIsRefusedByTheConversionAndTheRestores) {
    TempDir dir;
    TempDir historyDir;
    ConversionSettings settings;
    settings.strHistoryFolder = Wide(historyDir.path());
    const Bytes enSave = MakeSave(EDITION_EN, 300, 0x1234, 1);
    const Bytes tcSave = MakeSave(EDITION_TC, 300, 0x4321, 2);
    PutFile(dir / "en.dat", enSave);
    const fs::path kept = historyDir / NameOf(tcSave);
    PutFile(kept, tcSave);
    PutFile(historyDir / "below" / "tc.dat", tcSave);
    PutFile(historyDir / "below" / "tc.dat.bak", enSave);

    const std::function<void(const fs::path&)> commands[] = {
        [&](const fs::path& target) {
            ConvertSave(Wide(dir / "en.dat"), Wide(target), ConversionDirection::EnToTc,
                        test::AnswerYes(), settings);
        },
        [&](const fs::path& target) {
            RestoreKeptSave(Wide(dir / "en.dat"), Wide(target), settings);
        },
        [&](const fs::path& target) { RestoreLastSave(Wide(target), settings); },
    };
    for (const fs::path& target : {kept, historyDir / "below" / "tc.dat", historyDir / "new.sav"}) {
        for (size_t i = 0; i < std::size(commands); ++i) {
            try {
                commands[i](target);
                ADD_FAILURE() << "command " << i << " over " << target << " was not refused";
            } catch (const SaveRefused& refusal) {
                EXPECT_EQ(refusal.m_reason, Refusal::TargetInHistory) << i << " " << target;
                EXPECT_EQ(refusal.m_strPath, Wide(target));
            }
        }
    }
    EXPECT_EQ(ReadFileBytes(kept), tcSave);
    EXPECT_EQ(ReadFileBytes(historyDir / "below" / "tc.dat"), tcSave);
    EXPECT_EQ(ReadFileBytes(historyDir / "below" / "tc.dat.bak"), enSave);
    EXPECT_FALSE(fs::exists(historyDir / "new.sav"));
    EXPECT_FALSE(fs::exists(historyDir / "index.tsv"));
}

#ifndef _WIN32
// The kept file's name made a link to the live save: the link is never taken for the kept save,
// and it is replaced itself, never what it leads to.
TEST(BackupHistory, AKeptFileThatIsALinkIsReplacedByACopyAndTheFileItLeadsToIsLeftAlone) {
    TempDir dir;
    const Bytes enSave = MakeSave(EDITION_EN, 300, 0x1234, 1);
    const Bytes tcSave = MakeSave(EDITION_TC, 300, 0x4321, 2);
    PutFile(dir / "en.dat", enSave);
    PutFile(dir / "tc.dat", tcSave);
    TempDir historyDir;
    const fs::path kept = historyDir / NameOf(tcSave);
    fs::create_symlink(dir / "tc.dat", kept);
    EXPECT_EQ(ProveKeptSave(Wide(kept)).state, KeptFileState::NotAFile);

    ConversionSettings settings;
    settings.strHistoryFolder = Wide(historyDir.path());
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(ConvertSave(Wide(dir / "en.dat"), Wide(dir / "tc.dat"),
                              ConversionDirection::EnToTc, test::AnswerYes(), settings),
                  ConversionResult::Converted);
    EXPECT_FALSE(fs::is_symlink(kept));
    EXPECT_EQ(ReadFileBytes(kept), tcSave);
    EXPECT_EQ(ProveKeptSave(Wide(kept), tcSave.size()).state, KeptFileState::Proven);
    EXPECT_NE(ReadFileBytes(dir / "tc.dat"), tcSave);
}
#endif

}  // namespace
}  // namespace tessaly
