// Restores and conversions where only POSIX can break them: a reader beside the restore, a run as
// root over a player's save, a run as another user, a target that is a symbolic link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "convert/history/backup_history.h"
#include "convert/restore.h"
#include "platform/file_lock.h"
#include "tests/conversion_error.h"
#include "tests/save_fixtures.h"
#include "tools/cli/cli.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::MakeSave;
using test::PutFile;
using test::ReadFileBytes;
using test::TempDir;
using test::Wide;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr int64_t kOldTime = 1600000000;  // 2020-09-13, when the player last saved

struct stat StatOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Runs work in a child as the user nobody; its exit code, or 90 when it could not become nobody.
int AsNobody(const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(90);
        try {
            _exit(work());
        } catch (...) {
            _exit(91);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A game folder with a TC save and an EN save, and a history of their own.
struct GameFolder {
    TempDir dir;
    fs::path game = dir / "game";
    fs::path en = game / "en.dat";
    fs::path tc = game / "tc.dat";
    fs::path backup = game / "tc.dat.bak";
    Bytes enSave = MakeSave(EDITION_EN, 300, 0x1234, 1);
    Bytes tcSave = MakeSave(EDITION_TC, 280, 0x4321, 2);
    ConversionSettings settings;

    GameFolder() {
        PutFile(en, enSave);
        PutFile(tc, tcSave);
        fs::create_directory(dir / "history");
        settings.strHistoryFolder = Wide(dir / "history");
    }
    ConversionResult Convert(const fs::path& target, ConversionQuestions questions = {}) {
        const ConversionQuestions yes = test::AnswerYes();
        questions.convertDoubtfulSource = yes.convertDoubtfulSource;
        questions.convertWhileHeld = yes.convertWhileHeld;
        questions.convertOverNewerTarget = yes.convertOverNewerTarget;
        return ConvertSave(Wide(en), Wide(target), ConversionDirection::EnToTc, questions,
                           settings);
    }
};

// A reader that opens the target over and over while restores go back and forth (by the
// backup, traded in one step, and by copies from the history): it never finds the name empty,
// nor a save that is not one of the two whole.
TEST(RestorePosix, ReaderBesideRestoresAlwaysFindsAWholeSave) {
    GameFolder f;
    ASSERT_EQ(f.Convert(f.tc), ConversionResult::Converted);
    const Bytes converted = ReadFileBytes(f.tc);
    std::atomic<bool> bDone{false};
    std::atomic<int> nReads{0}, nMissing{0}, nTorn{0};
    std::thread reader([&] {
        while (!bDone) {
            std::ifstream in(f.tc, std::ios::binary);
            if (!in) {
                ++nMissing;
                continue;
            }
            const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (bytes != converted && bytes != f.tcSave)
                ++nTorn;
            ++nReads;
        }
    });
    for (int i = 0; i < 150; ++i) {
        if (i % 3 == 2)
            RestoreKeptSave(CBackupHistory(f.settings.strHistoryFolder).List(Wide(f.tc))[1].strPath,
                            Wide(f.tc), f.settings);
        else
            RestoreLastSave(Wide(f.tc), f.settings);
    }
    bDone = true;
    reader.join();
    EXPECT_GT(nReads, 0);
    EXPECT_EQ(nMissing, 0);
    EXPECT_EQ(nTorn, 0);
}

class AsRoot : public testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to hand files to another user";
        fs::permissions(f.dir.path(), fs::perms::all);  // nobody may pass through
        for (const fs::path& path : {f.game, f.en, f.tc})
            ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(chmod(f.tc.c_str(), 0600), 0);
        const struct timespec times[2] = {{kOldTime, 0}, {kOldTime, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, f.tc.c_str(), times, 0), 0);
    }
    void ExpectPlayers(const fs::path& path) {
        const struct stat st = StatOf(path);
        EXPECT_EQ(st.st_uid, kNobody) << path;
        EXPECT_EQ(st.st_gid, kNobody) << path;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << path;
    }

    GameFolder f;
};

// Run by root (sudo) over the player's 0600 save: the game run by the player can still write the
// new save, and the backup is the player's save as it was, its time included.
TEST_F(AsRoot, NewSaveBackupAndRestoredSaveStayThePlayers) {
    std::vector<WString> told;
    ConversionQuestions questions;
    questions.ownershipNotKept = [&told](const WString& strPath) { told.push_back(strPath); };
    ASSERT_EQ(f.Convert(f.tc, questions), ConversionResult::Converted);
    EXPECT_TRUE(told.empty());
    ExpectPlayers(f.tc);
    ExpectPlayers(f.backup);
    EXPECT_EQ(StatOf(f.backup).st_mtim.tv_sec, kOldTime);

    const RestoreReport r = RestoreLastSave(Wide(f.tc), f.settings);
    EXPECT_TRUE(r.bOwnershipKept);
    EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
    ExpectPlayers(f.tc);
    RestoreKeptSave(r.strFrom, Wide(f.tc), f.settings);  // a copy this time, not a trade
    ExpectPlayers(f.tc);
    EXPECT_EQ(AsNobody([&] {
                  std::ofstream out(f.tc, std::ios::binary | std::ios::app);
                  return out ? 0 : 1;
              }),
              0);
}

// Run by a user who may not give files away, over a save of another user's: the new save and its
// backup are the runner's, and the player is told of each.
TEST_F(AsRoot, AnotherUserWhoCannotKeepTheOwnerIsTold) {
    ASSERT_EQ(chown(f.tc.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(f.tc.c_str(), 0666), 0);
    ASSERT_EQ(chown((f.dir / "history").c_str(), kNobody, kNobody), 0);
    const int code = AsNobody([&] {
        ::setenv("XDG_STATE_HOME", (f.dir / "history").c_str(), 1);
        std::ostringstream out, err;
        if (cli::Run({u"en-to-tc", Wide(f.en), Wide(f.tc)}, out, err, SearchRoots{}) != 0)
            return 10;
        const std::string note =
            " could not be given the owner, group and permissions of the save it replaced (only "
            "root may give a file to another user); the game may not be able to write it.\n";
        return err.str() == "tessaly-cli: note: " + f.tc.string() + note +
                                "tessaly-cli: note: " + f.backup.string() + note
                   ? 0
                   : 11;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(StatOf(f.tc).st_uid, kNobody);
    EXPECT_EQ(StatOf(f.tc).st_mode & 0777, 0666u);
    // The same for a restore over root's save.
    ASSERT_EQ(chown(f.tc.c_str(), 0, 0), 0);
    EXPECT_EQ(AsNobody([&] { return RestoreLastSave(Wide(f.tc), f.settings).bOwnershipKept; }), 0);
    EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
}

// One file has one lock, one backup and one history, whatever path names it; a link stays a link.
TEST(RestorePosix, LinkedTargetIsFollowedOnceForLockBackupHistoryAndRestore) {
    GameFolder f;
    const fs::path link = f.dir / "link.dat";
    fs::create_symlink(f.tc, link);

    CFileLock held;
    ASSERT_EQ(held.Acquire(Wide(f.tc) + kLockSuffix, 0), CFileLock::Result::Locked);
    f.settings.nLockWaitMillis = 0;
    try {
        f.Convert(link);
        ADD_FAILURE() << "a conversion through the link ran beside one on the file";
    } catch (const SaveRefused& refusal) {
        EXPECT_EQ(refusal.m_reason, Refusal::Busy);
    }
    held.Release();

    ASSERT_EQ(f.Convert(link), ConversionResult::Converted);
    const Bytes converted = ReadFileBytes(f.tc);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(f.backup), f.tcSave);
    EXPECT_FALSE(fs::exists(f.dir / "link.dat.bak"));
    EXPECT_EQ(CBackupHistory(f.settings.strHistoryFolder).List(Wide(link)).size(), 1u);

    const RestoreReport r = RestoreLastSave(Wide(link), f.settings);
    EXPECT_EQ(r.strTarget, Wide(fs::canonical(f.tc)));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
    RestoreKeptSave(CBackupHistory(f.settings.strHistoryFolder).List(Wide(f.tc)).front().strPath,
                    Wide(link), f.settings);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(f.tc), converted);
    // Nothing was made beside the link: not its backup, not its lock.
    for (const auto& entry : fs::directory_iterator(f.dir.path()))
        EXPECT_TRUE(entry.path() == link || entry.path() == f.game ||
                    entry.path() == f.dir / "history")
            << entry.path();
}

// In a folder the user may not write, the restore fails before anything changes.
TEST_F(AsRoot, FolderWithoutWriteRightLeavesEverythingAsItWas) {
    PutFile(f.backup, MakeSave(EDITION_TC, 260, 0x5555, 3));
    ASSERT_EQ(chown((f.dir / "history").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(f.game.c_str(), 0, 0), 0);
    fs::permissions(f.game, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const Bytes backup = ReadFileBytes(f.backup);
    const int code = AsNobody([&] {
        try {
            RestoreLastSave(Wide(f.tc), f.settings);
        } catch (const CFileException&) {
            return 0;
        } catch (const SaveRefused&) {
            return 0;  // the lock file cannot be made there either
        }
        return 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFileBytes(f.tc), f.tcSave);
    EXPECT_EQ(ReadFileBytes(f.backup), backup);
}

// A history folder that may not be read holds saves all the same: the listing is an error naming
// the folder, never an empty history.
TEST(RestorePosix, HistoryFolderThatCannotBeReadIsAnErrorNamingIt) {
    GameFolder f;
    fs::permissions(f.dir.path(), fs::perms::all);
    ASSERT_EQ(ConvertSave(Wide(f.en), Wide(f.tc), ConversionDirection::EnToTc, test::AnswerYes(),
                          f.settings),
              ConversionResult::Converted);
    const WString folder = f.settings.strHistoryFolder;
    ASSERT_EQ(chmod(Utf8FromWide(folder).c_str(), 0), 0);
    const CBackupHistory history(folder);
    const std::function<void()> listings[] = {[&] { history.List(); },
                                              [&] { history.ListUnknownOrigin(); }};
    for (const auto& list : listings) {
        // 0: refused naming the folder; 1: listed as if nothing were kept; 2: another error.
        const auto work = [&] {
            try {
                list();
            } catch (const CFileException& e) {
                return e.m_cause == CFileException::accessDenied && e.m_strFileName == folder ? 0
                                                                                              : 2;
            }
            return 1;
        };
        EXPECT_EQ(geteuid() == 0 ? AsNobody(work) : work(), 0);
    }
    chmod(Utf8FromWide(folder).c_str(), 0700);
}

}  // namespace
}  // namespace tessaly
