// The turn-taking of two commands on one save, and that the lock's file goes with its holder.
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace tessaly {
namespace {

using test::TempDir;
using test::Wide;
namespace fs = std::filesystem;

TEST(FileLock, HolderKeepsOthersOutAndTakesTheFileAwayWhenItLetsGo) {
    TempDir dir;
    const fs::path path = dir / "save.dat.lock";
    CFileLock first, second;
    ASSERT_EQ(first.Acquire(Wide(path), 0), CFileLock::Result::Locked);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(second.Acquire(Wide(path), 0), CFileLock::Result::Busy);
    first.Release();
    EXPECT_FALSE(fs::exists(path));
    ASSERT_EQ(second.Acquire(Wide(path), 0), CFileLock::Result::Locked);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(first.Acquire(Wide(path), 0), CFileLock::Result::Busy);
    second.Release();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace tessaly
