// Undoing a conversion: the target and its backup trade places, and no step loses a save.
#include <gtest/gtest.h>

#include <set>

#include "convert/restore.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "tests/save_fixtures.h"

namespace tessaly {
namespace {

using test::Content;
using test::TempDir;
using test::Wide;
using test::WriteFileBytes;
namespace fs = std::filesystem;

const test::Bytes kTargetSave = {'t', 'a', 'r', 'g', 'e', 't'};
const test::Bytes kBackupSave = {'b', 'a', 'c', 'k', 'u', 'p', '!'};
const std::string kT(kTargetSave.begin(), kTargetSave.end());
const std::string kB(kBackupSave.begin(), kBackupSave.end());

// A target save and its backup in a fresh folder.
struct SavePair {
    SavePair() {
        WriteFileBytes(target, kTargetSave);
        WriteFileBytes(backup, kBackupSave);
    }
    // Target, backup and swap name, in that order.
    std::vector<std::string> Files() const {
        return {Content(target), Content(backup), Content(swap)};
    }

    TempDir dir;
    fs::path target = dir / "save.dat";
    fs::path backup = dir / "save.dat.bak";
    fs::path swap = dir / "save.dat.swap";
};

TEST(Restore, SwapsAndTheSecondRunSwapsBack) {
    const SavePair p;
    RestoreResult r = RestoreBackup(Wide(p.target));
    EXPECT_EQ(r.outcome, RestoreOutcome::Swapped);
    EXPECT_FALSE(r.error.has_value());
    EXPECT_EQ(p.Files(), (std::vector<std::string>{kB, kT, "absent"}));
    r = RestoreBackup(Wide(p.target));
    EXPECT_EQ(r.outcome, RestoreOutcome::Swapped);
    EXPECT_EQ(p.Files(), (std::vector<std::string>{kT, kB, "absent"}));
    EXPECT_EQ(r.strBackup, Wide(p.backup));
    EXPECT_EQ(r.strSwap, Wide(p.swap));
}

TEST(Restore, RefusesAndChangesNothingWhenItCannotSwapWhole) {
    struct Case {
        const char* what;
        std::function<void(SavePair&)> prepare;
        RestoreOutcome outcome;
    } const cases[] = {
        {"no backup", [](SavePair& t) { fs::remove(t.backup); }, RestoreOutcome::NoBackup},
        {"backup is a folder",
         [](SavePair& t) {
             fs::remove(t.backup);
             fs::create_directory(t.backup);
         },
         RestoreOutcome::BackupNotAFile},
        {"target is a folder",
         [](SavePair& t) {
             fs::remove(t.target);
             fs::create_directory(t.target);
         },
         RestoreOutcome::TargetNotAFile},
        {"swap name taken", [](SavePair& t) { WriteFileBytes(t.swap, {'s'}); },
         RestoreOutcome::SwapNameTaken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavePair t;
        c.prepare(t);
        const auto before = t.Files();
        const RestoreResult r = RestoreBackup(Wide(t.target));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_FALSE(r.error.has_value());
        EXPECT_EQ(t.Files(), before);
    }
}

TEST(Restore, BackupWithoutTargetIsMovedAndThenThereIsNoBackup) {
    const SavePair p;
    fs::remove(p.target);
    RestoreResult r = RestoreBackup(Wide(p.target));
    EXPECT_EQ(r.outcome, RestoreOutcome::BackupMoved);
    EXPECT_EQ(p.Files(), (std::vector<std::string>{kB, "absent", "absent"}));
    r = RestoreBackup(Wide(p.target));
    EXPECT_EQ(r.outcome, RestoreOutcome::NoBackup);
    EXPECT_EQ(p.Files(), (std::vector<std::string>{kB, "absent", "absent"}));
}

// Renames through the system but fails the calls whose numbers (from 1) are in the set: the
// swap is target->swap, backup->target, swap->backup; the roll-backs follow the failing step.
struct FailingRename {
    std::set<int> failing;
    int calls = 0;

    void operator()(const WString& from, const WString& to) {
        if (failing.count(++calls))
            throw CFileException(CFileException::accessDenied, CFileException::opRename, from, 13);
        RenameFileNoReplace(from, to);
    }
};

TEST(Restore, FailureAtEveryStepLeavesBothSavesWholeAndSaysWhere) {
    struct Case {
        std::set<int> failing;
        RestoreOutcome outcome;
        const char* firstFailed;  // "target", "backup" or "swap": the file the error names
        std::vector<std::string> files;
    } const cases[] = {
        {{1}, RestoreOutcome::FailedUnchanged, "target", {kT, kB, "absent"}},
        {{2}, RestoreOutcome::FailedUnchanged, "backup", {kT, kB, "absent"}},
        {{2, 3}, RestoreOutcome::FailedTargetAside, "backup", {"absent", kB, kT}},
        {{3}, RestoreOutcome::FailedUnchanged, "swap", {kT, kB, "absent"}},
        {{3, 4}, RestoreOutcome::FailedBackupAside, "swap", {kB, "absent", kT}},
        {{3, 5}, RestoreOutcome::FailedTargetAside, "swap", {"absent", kB, kT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first failing call " << *c.failing.begin() << ", "
                                        << c.failing.size() << " failing");
        SavePair t;
        FailingRename rename{c.failing};
        const RestoreResult r =
            RestoreBackup(Wide(t.target), ConversionSettings(),
                          [&rename](const WString& f, const WString& to) { rename(f, to); });
        EXPECT_EQ(r.outcome, c.outcome);
        ASSERT_TRUE(r.error.has_value());
        const std::string first = c.firstFailed;
        EXPECT_EQ(r.error->m_strFileName, Wide(first == "target"   ? t.target
                                               : first == "backup" ? t.backup
                                                                   : t.swap));
        EXPECT_EQ(t.Files(), c.files);
    }
}

TEST(RenameFileNoReplace, NeverReplacesAFile) {
    TempDir dir;
    WriteFileBytes(dir / "a", {'a'});
    WriteFileBytes(dir / "b", {'b'});
    EXPECT_THROW(RenameFileNoReplace(Wide(dir / "a"), Wide(dir / "b")), CFileException);
    EXPECT_EQ(Content(dir / "a"), "a");
    EXPECT_EQ(Content(dir / "b"), "b");
    RenameFileNoReplace(Wide(dir / "a"), Wide(dir / "c"));
    EXPECT_EQ(Content(dir / "a"), "absent");
    EXPECT_EQ(Content(dir / "c"), "a");
    try {
        RenameFileNoReplace(Wide(dir / "missing"), Wide(dir / "d"));
        ADD_FAILURE() << "a missing file was renamed";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_operation, CFileException::opRename);
        EXPECT_EQ(e.m_strFileName, Wide(dir / "missing"));
    }
}

#ifdef _WIN32
// The running game holds its save open without sharing: the first rename fails, nothing moves.
TEST(Restore, TargetHeldOpenIsLeftAsItWas) {
    const SavePair p;
    CFile held;
    held.OpenOrThrow(Wide(p.target), CFile::modeRead);
    const RestoreResult r = RestoreBackup(Wide(p.target));
    EXPECT_EQ(r.outcome, RestoreOutcome::FailedUnchanged);
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->m_cause, CFileException::sharingViolation);
    EXPECT_EQ(r.error->m_strFileName, Wide(p.target));
    held.Close();
    EXPECT_EQ(p.Files(), (std::vector<std::string>{kT, kB, "absent"}));
}
#endif

}  // namespace
}  // namespace tessaly
