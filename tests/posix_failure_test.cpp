// Failures that need the system's help to provoke: an unwritable target, a full disk, a huge
// source. Each provoking step runs in a child process so the test runner keeps its rights.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "convert/conversion.h"
#include "convert/save_length_exception.h"
#include "platform/file_exception.h"
#include "tests/codec_vectors.h"
#include "tests/conversion_error.h"
#include "tests/test_support.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::ReadFileBytes;
using test::TempDir;
using test::Wide;
using test::WriteFileBytes;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Runs the conversion in a child after prepare(); the child's exit code is the file error's
// cause (or 100 for success, 101 for an unexpected exception).
int CauseInChild(const std::function<void()>& prepare, const fs::path& source,
                 const fs::path& target) {
    const pid_t pid = fork();
    if (pid == 0) {
        prepare();
        try {
            test::Converted(Wide(source), Wide(target), ConversionDirection::EnToTc);
            _exit(100);
        } catch (const CFileException& e) {
            _exit(static_cast<int>(e.m_cause));
        } catch (...) {
            _exit(101);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Bytes Pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(i * 7 + 3);
    return b;
}

TEST(ConversionFailurePosix, ReadOnlyTargetIsUnchangedAndTemporaryFileStays) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    WriteFileBytes(dir / "en.dat", test::kVectors[3].storedEn);
    WriteFileBytes(dir / "tc.dat", {1, 2, 3, 4, 5, 6});
    fs::permissions(dir / "tc.dat",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path state = dir / "state";
    const int cause = CauseInChild(
        [&state] {
            // Root writes through read-only bits; an ordinary user does not.
            if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
                _exit(102);
            setenv("XDG_STATE_HOME", state.c_str(), 1);
        },
        dir / "en.dat", dir / "tc.dat");
    EXPECT_EQ(cause, CFileException::accessDenied);
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat.bak"), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat.qordata"), test::kVectors[3].plain);
}

TEST(ConversionFailurePosix, FileSizeLimitStopsInTheTemporaryFile) {
    TempDir dir;
    const Bytes source = Pattern(64 * 1024);
    WriteFileBytes(dir / "en.dat", source);
    WriteFileBytes(dir / "tc.dat", {1, 2, 3, 4, 5, 6});
    const int cause = CauseInChild(
        [] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{16 * 1024, 16 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
        },
        dir / "en.dat", dir / "tc.dat");
    EXPECT_EQ(cause, CFileException::diskFull);
    EXPECT_EQ(ReadFileBytes(dir / "en.dat"), source);
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat.bak"), (Bytes{1, 2, 3, 4, 5, 6}));
    // The temporary file, cut short, is gone with every other file of the command's own.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"en.dat", "tc.dat", "tc.dat.bak"}));
}

TEST(ConversionFailurePosix, FullDiskPartWayThroughTargetKeepsFormerContentInBackup) {
    TempDir dir;
    const fs::path disk = dir / "disk";
    fs::create_directory(disk);
    if (mount("tessaly-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
    struct Unmount {
        const fs::path& at;
        ~Unmount() { umount(at.c_str()); }
    } unmount{disk};
    // 16 pages: the backup and the temporary file fit, the target's second copy does not.
    const Bytes former = Pattern(100);
    const Bytes source = Pattern(36 * 1024);
    WriteFileBytes(dir / "en.dat", source);
    WriteFileBytes(disk / "tc.dat", former);
    const int cause = CauseInChild([] {}, dir / "en.dat", disk / "tc.dat");
    EXPECT_EQ(cause, CFileException::diskFull);
    EXPECT_EQ(ReadFileBytes(disk / "tc.dat"), former);
    EXPECT_EQ(ReadFileBytes(disk / "tc.dat.bak"), former);
    EXPECT_EQ(ReadFileBytes(dir / "en.dat"), source);
    EXPECT_EQ(fs::file_size(disk / "tc.dat.qordata"), source.size());
}

TEST(ConversionFailurePosix, SourceOfFourGibibytesIsRefusedBeforeTheBackup) {
    TempDir dir;
    WriteFileBytes(dir / "tc.dat", {1, 2, 3, 4, 5, 6});
    {
        std::error_code ec;
        WriteFileBytes(dir / "en.dat", {});
        fs::resize_file(dir / "en.dat", uint64_t{1} << 32, ec);  // sparse: no space taken
        if (ec)
            GTEST_SKIP() << "cannot make a sparse 4 GiB file: " << ec.message();
    }
    try {
        test::Converted(Wide(dir / "en.dat"), Wide(dir / "tc.dat"), ConversionDirection::EnToTc);
        FAIL() << "a 4 GiB source was converted";
    } catch (const CSaveLengthException& e) {
        EXPECT_EQ(e.m_fault, CSaveLengthException::Fault::tooLarge);
        EXPECT_EQ(e.m_strFileName, Wide(dir / "en.dat"));
    }
    EXPECT_FALSE(fs::exists(dir / "tc.dat.bak"));
    EXPECT_FALSE(fs::exists(dir / "tc.dat.qordata"));
}

}  // namespace
}  // namespace tessaly
