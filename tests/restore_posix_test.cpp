// Restores that the system makes fail half-way. Root renames past every permission, so the
// restore runs in a child process as the unprivileged user nobody.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "convert/restore.h"
#include "tests/save_fixtures.h"

namespace tessaly {
namespace {

using test::Content;
using test::TempDir;
using test::Wide;
using test::WriteFileBytes;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Runs the restore as nobody; the child's exit code is the outcome (100 + the enumerator), or
// 90 when it could not become nobody.
int OutcomeAsNobody(const fs::path& target) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(90);
        _exit(100 + static_cast<int>(RestoreBackup(Wide(target)).outcome));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Code(RestoreOutcome outcome) {
    return 100 + static_cast<int>(outcome);
}

class RestoreAsNobody : public testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to hand files to another user";
        fs::permissions(dir.path(), fs::perms::all);  // nobody may pass through
        fs::create_directory(game);
        WriteFileBytes(target, {'t'});
        WriteFileBytes(backup, {'b'});
    }
    std::vector<std::string> Files() const {
        return {Content(target), Content(backup), Content(game / "save.dat.swap")};
    }

    TempDir dir;
    fs::path game = dir / "game";
    fs::path target = game / "save.dat";
    fs::path backup = game / "save.dat.bak";
};

TEST_F(RestoreAsNobody, FolderWithoutWriteRightFailsTheFirstRename) {
    fs::permissions(game, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(OutcomeAsNobody(target), Code(RestoreOutcome::FailedUnchanged));
    EXPECT_EQ(Files(), (std::vector<std::string>{"t", "b", "absent"}));
}

// In a sticky folder owned by root, nobody may rename its own target but not root's backup:
// the second rename fails after the first has moved the target aside, and the target comes back.
TEST_F(RestoreAsNobody, BackupThatMayNotBeMovedRollsTheTargetBack) {
    fs::permissions(game, fs::perms::all | fs::perms::sticky_bit);
    ASSERT_EQ(chown(target.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(OutcomeAsNobody(target), Code(RestoreOutcome::FailedUnchanged));
    EXPECT_EQ(Files(), (std::vector<std::string>{"t", "b", "absent"}));
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);  // the same file, back under its name
}

}  // namespace
}  // namespace tessaly
