// The same promise where only Linux can break it: processes killed half-way or running at once,
// special files and links in a save's place, a game under Wine holding its save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "convert/history/backup_history.h"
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

// Exit codes of a conversion run in a child.
constexpr int kChildConverted = 0;
constexpr int kChildFileError = 1;
constexpr int kChildRefused = 2;
constexpr int kChildDeclined = 3;
constexpr int kChildHung = 4;

// Converts in a child, so that it can be killed or run beside another; a watchdog turns a
// conversion that blocks into a failure instead of a hung test.
pid_t StartConversion(const fs::path& source, const fs::path& target) {
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGALRM, [](int) { _exit(kChildHung); });
        alarm(20);
        try {
            _exit(test::Converted(Wide(source), Wide(target), ConversionDirection::EnToTc)
                      ? kChildConverted
                      : kChildDeclined);
        } catch (const SaveRefused&) {
            _exit(kChildRefused);
        } catch (const CFileException&) {
            _exit(kChildFileError);
        } catch (...) {
            _exit(99);
        }
    }
    return pid;
}

int ExitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(SaveSafetyPosix, KilledAtAnyPointTheTargetIsTheOldSaveOrTheNewOneWhole) {
    TempDir dir;
    const Bytes oldSave = MakeSave(EDITION_TC, 8u << 20, 0x2222, 5);
    const Bytes source = MakeSave(EDITION_EN, 8u << 20, 0x3333, 6);
    PutFile(dir / "en.dat", source);
    PutFile(dir / "tc.dat", oldSave);
    // Converted once beforehand, to know the new save byte for byte.
    TempDir reference;
    PutFile(reference / "en.dat", source);
    ASSERT_TRUE(test::Converted(Wide(reference / "en.dat"), Wide(reference / "tc.dat"),
                                ConversionDirection::EnToTc));
    const Bytes newSave = ReadFileBytes(reference / "tc.dat");

    std::mt19937 random(12345);
    int whole = 0;
    for (int run = 0; run < 15; ++run) {
        PutFile(dir / "tc.dat", oldSave);
        const pid_t pid = StartConversion(dir / "en.dat", dir / "tc.dat");
        usleep(std::uniform_int_distribution<useconds_t>(0, 150000)(random));
        kill(pid, SIGKILL);
        ExitCodeOf(pid);
        const Bytes target = ReadFileBytes(dir / "tc.dat");
        ASSERT_TRUE(target == oldSave || target == newSave) << "run " << run;
        whole += target == newSave;
        // A run after the kill ends well, whatever the kill left behind.
        ASSERT_EQ(ExitCodeOf(StartConversion(dir / "en.dat", dir / "tc.dat")), kChildConverted);
        ASSERT_EQ(ReadFileBytes(dir / "tc.dat"), newSave);
    }
    // The save from before every run is still in the history.
    bool oldKept = false;
    for (const KeptSave& k : CBackupHistory().List(Wide(dir / "tc.dat")))
        oldKept = oldKept || ReadFileBytes(k.strPath) == oldSave;
    EXPECT_TRUE(oldKept);
    RecordProperty("runs that finished before the kill", whole);
}

TEST(SaveSafetyPosix, TwoConversionsOntoOneTargetTakeTurns) {
    TempDir dir;
    const Bytes first = MakeSave(EDITION_EN, 4u << 20, 0x1111, 1);
    const Bytes second = MakeSave(EDITION_EN, 4u << 20, 0x2222, 2);
    PutFile(dir / "a.dat", first);
    PutFile(dir / "b.dat", second);
    PutFile(dir / "tc.dat", MakeSave(EDITION_TC, 1000, 0x3333, 3));
    for (int round = 0; round < 6; ++round) {
        const pid_t a = StartConversion(dir / "a.dat", dir / "tc.dat");
        const pid_t b = StartConversion(dir / "b.dat", dir / "tc.dat");
        const int codeA = ExitCodeOf(a), codeB = ExitCodeOf(b);
        ASSERT_TRUE(codeA == kChildConverted || codeA == kChildRefused) << codeA;
        ASSERT_TRUE(codeB == kChildConverted || codeB == kChildRefused) << codeB;
        // The target is one whole conversion; the backup one whole target.
        const SaveCheck target = CheckSaveFile(Wide(dir / "tc.dat"));
        EXPECT_EQ(target.edition, CheckedEdition::Tc);
        EXPECT_EQ(CheckSaveFile(Wide(dir / "tc.dat.bak")).edition, CheckedEdition::Tc);
        const uint16_t key = target.wKey;
        EXPECT_TRUE(key == 0x1111 || key == 0x2222);
    }
}

TEST(SaveSafetyPosix, SpecialFilesAndLinksAreRefusedWithoutBlockingOrWritingThroughThem) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&, fs::path* source, fs::path* target)> arrange;
        CFileException::Cause cause;
        const char* named;  // the file the error names, beside the target, or "" for the source
    };
    const Case cases[] = {
        {"a FIFO as source",
         [](const TempDir& d, fs::path* s, fs::path*) {
             mkfifo((d / "fifo").c_str(), 0600);
             *s = d / "fifo";
         },
         CFileException::notAFile, ""},
        {"/dev/zero as source", [](const TempDir&, fs::path* s, fs::path*) { *s = "/dev/zero"; },
         CFileException::notAFile, ""},
        {"/dev/urandom as source",
         [](const TempDir&, fs::path* s, fs::path*) { *s = "/dev/urandom"; },
         CFileException::notAFile, ""},
        {"a FIFO as target",
         [](const TempDir& d, fs::path*, fs::path* t) {
             mkfifo((d / "tc.dat").c_str(), 0600);
             *t = d / "tc.dat";
         },
         CFileException::notAFile, "tc.dat"},
        {"the backup a link to another file",
         [](const TempDir& d, fs::path*, fs::path*) {
             fs::create_symlink(d / "precious.dat", d / "tc.dat.bak");
         },
         CFileException::linkRefused, "tc.dat.bak"},
        {"the temporary file a link to another file",
         [](const TempDir& d, fs::path*, fs::path*) {
             fs::create_symlink(d / "precious.dat", d / "tc.dat.qordata");
         },
         CFileException::linkRefused, "tc.dat.qordata"},
        {"the lock a link to another file",
         [](const TempDir& d, fs::path*, fs::path*) {
             fs::create_symlink(d / "precious.dat", d / "tc.dat.lock");
         },
         CFileException::linkRefused, "tc.dat.lock"},
    };
    const Bytes precious = {'k', 'e', 'e', 'p'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        PutFile(dir / "en.dat", MakeSave(EDITION_EN, 100, 0x1234, 1));
        PutFile(dir / "tc.dat", MakeSave(EDITION_TC, 100, 0x4321, 2));
        PutFile(dir / "precious.dat", precious);
        fs::path source = dir / "en.dat", target = dir / "tc.dat";
        if (fs::exists(target) && std::string(c.what).find("target") != std::string::npos)
            fs::remove(target);
        c.arrange(dir, &source, &target);
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(10);  // a blocked open ends the child by SIGALRM, failing the test
            const CFileException e = test::ConversionError(source, target);
            const fs::path named = *c.named ? dir / c.named : source;
            _exit(e.m_cause == c.cause && e.m_strFileName == Wide(named) ? 0 : 1);
        }
        EXPECT_EQ(ExitCodeOf(pid), 0);
        EXPECT_EQ(ReadFileBytes(dir / "precious.dat"), precious);
        EXPECT_FALSE(fs::exists(dir / "tc.dat.qordata") && !fs::is_symlink(dir / "tc.dat.qordata"));
    }
}

TEST(SaveSafetyPosix, ProcessHoldingTheTargetIsNamedAndNothingChangesWithoutAYes) {
    TempDir dir;
    const Bytes target = MakeSave(EDITION_TC, 100, 0x4321, 2);
    PutFile(dir / "en.dat", MakeSave(EDITION_EN, 100, 0x1234, 1));
    PutFile(dir / "tc.dat", target);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        // Stands in for the game under Wine: its save open, waiting.
        const int fd = open((dir / "tc.dat").c_str(), O_RDONLY);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(fd >= 0 ? 0 : 1);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ConversionQuestions questions;  // no answer given: no
    try {
        ConvertSave(Wide(dir / "en.dat"), Wide(dir / "tc.dat"), ConversionDirection::EnToTc,
                    questions);
        ADD_FAILURE() << "converted while another process held the target";
    } catch (const SaveRefused& refusal) {
        EXPECT_EQ(refusal.m_reason, Refusal::HeldOpen);
        EXPECT_EQ(refusal.m_strPath, Wide(dir / "tc.dat"));
        ASSERT_EQ(refusal.m_holders.size(), 1u);
        EXPECT_EQ(refusal.m_holders[0].nProcessId, static_cast<uint32_t>(holder));
        EXPECT_FALSE(refusal.m_holders[0].strName.empty());
    }
    EXPECT_EQ(ReadFileBytes(dir / "tc.dat"), target);
    EXPECT_FALSE(fs::exists(dir / "tc.dat.bak"));
    // --force: the player's yes.
    EXPECT_TRUE(
        test::Converted(Wide(dir / "en.dat"), Wide(dir / "tc.dat"), ConversionDirection::EnToTc));
    kill(holder, SIGKILL);
    ExitCodeOf(holder);
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// Runs tessaly-cli with raw byte arguments; its exit code.
int RunCliBinary(const std::vector<std::string>& args) {
    return test::RunProgram(TESSALY_CLI, args).nExitCode;
}

TEST(SaveSafetyPosix, PathThatIsNotUtf8IsRefusedNotMangled) {
    TempDir dir;
    const std::string latin1 = (dir / "").string() + "sp\xE9l.dat";  // "spél" in Latin-1
    const Bytes save = MakeSave(EDITION_EN, 100, 0x1234, 1);
    {
        const int fd = open(latin1.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, save.data(), save.size()), static_cast<ssize_t>(save.size()));
        close(fd);
    }
    EXPECT_EQ(RunCliBinary({"en-to-tc", latin1, (dir / "tc.dat").string()}), 2);
    EXPECT_EQ(RunCliBinary({"en-to-tc", (dir / "").string() + "sp\xE9l.dat", latin1 + "x"}), 2);
    // Nothing was written, under a mangled name or any other.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST(SaveSafetyPosix, FreshFilesOfRunsCutShortGoUnlessARunStillHoldsThem) {
    TempDir dir;
    const fs::path history = dir / "state" / "tessaly" / "backups";
    const test::ScopedEnv state("XDG_STATE_HOME", (dir / "state").c_str());
    PutFile(dir / "en.dat", MakeSave(EDITION_EN, 100, 0x1234, 1));
    PutFile(dir / "tc.dat", MakeSave(EDITION_TC, 100, 0x4321, 2));
    const Bytes junk = {'j', 'u', 'n', 'k'};
    // Names a run of this version or an earlier one makes, and names of others.
    const std::vector<fs::path> ours = {dir / "tc.dat.0123abcd.new",
                                        dir / "tc.dat.bak.89abcdef.new",
                                        dir / "tc.dat.~a1b2c3",
                                        history / "incoming.~0f0f0f",
                                        history / "incoming.deadbeef.new",
                                        history / "index.tsv.~123456"};
    const std::vector<fs::path> others = {dir / "tc.dat.0123abcd.old", dir / "tc.dat.~a1b2c",
                                          dir / "tc.dat.~A1B2C3", dir / "other.dat.~a1b2c3",
                                          history / "notes.txt"};
    for (const fs::path& path : ours)
        PutFile(path, junk);
    for (const fs::path& path : others)
        PutFile(path, junk);
    // One that a run under way has open and holds.
    const fs::path held = dir / "tc.dat.~fedcba";
    PutFile(held, junk);
    const int fd = open(held.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);

    ASSERT_TRUE(
        test::Converted(Wide(dir / "en.dat"), Wide(dir / "tc.dat"), ConversionDirection::EnToTc));
    close(fd);
    for (const fs::path& path : ours)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const fs::path& path : others)
        EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(held));
}

// The system's longest name for the temporary file: every name the conversion makes fits too.
TEST(SaveSafetyPosix, TargetWhoseTemporaryFileHasTheLongestNameConverts) {
    TempDir dir;
    const long nameMax = pathconf(dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 16);
    const std::string name(static_cast<size_t>(nameMax) - std::string(".qordata").size(), 't');
    const Bytes oldSave = MakeSave(EDITION_TC, 100, 0x4321, 2);
    PutFile(dir / "en.dat", MakeSave(EDITION_EN, 100, 0x1234, 1));
    PutFile(dir / name, oldSave);
    ASSERT_TRUE(
        test::Converted(Wide(dir / "en.dat"), Wide(dir / name), ConversionDirection::EnToTc));
    EXPECT_EQ(CheckSaveFile(Wide(dir / name)).edition, CheckedEdition::Tc);
    EXPECT_EQ(ReadFileBytes(dir / (name + ".bak")), oldSave);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"en.dat", name, name + ".bak"}));
}

// Wine carries Tessaly.exe's LockFileEx over as a record lock, and removes the file when its last
// handle closes: a conversion waits its turn, and no lock file stays after either.
TEST(SaveSafetyPosix, LockHeldAsTessalyUnderWineHoldsItKeepsAConversionOut) {
    TempDir dir;
    PutFile(dir / "en.dat", MakeSave(EDITION_EN, 100, 0x1234, 1));
    PutFile(dir / "tc.dat", MakeSave(EDITION_TC, 100, 0x4321, 2));
    const fs::path lockPath = dir / "tc.dat.lock";
    int locked[2], release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_len = 1;
        if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0)
            _exit(1);
        char c = 'x';
        if (write(locked[1], &c, 1) != 1 || read(release[0], &c, 1) != 1)
            _exit(2);
        unlink(lockPath.c_str());
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(locked[0], &c, 1), 1);
    ConversionSettings noWait;
    noWait.nLockWaitMillis = 0;
    try {
        ConvertSave(Wide(dir / "en.dat"), Wide(dir / "tc.dat"), ConversionDirection::EnToTc,
                    test::AnswerYes(), noWait);
        ADD_FAILURE() << "converted while another held the lock";
    } catch (const SaveRefused& refusal) {
        EXPECT_EQ(refusal.m_reason, Refusal::Busy);
    }
    ASSERT_EQ(write(release[1], &c, 1), 1);
    EXPECT_EQ(ExitCodeOf(pid), 0);
    EXPECT_TRUE(
        test::Converted(Wide(dir / "en.dat"), Wide(dir / "tc.dat"), ConversionDirection::EnToTc));
    EXPECT_FALSE(fs::exists(lockPath));
    for (const int fd : {locked[0], locked[1], release[0], release[1]})
        close(fd);
}

}  // namespace
}  // namespace tessaly
