// tessaly-cli meeting each failure as it happens on a disk: a preloaded library (fault_shim.c)
// counts its file system calls and kills it at one, or makes one fail with the system's error.
// Each case runs the program itself, in a folder of its own with a backup history of its own.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/save_fixtures.h"
#include "tests/test_support.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::MakeSave;
using test::ProgramRun;
using test::PutFile;
using test::ReadFileBytes;
using test::TempDir;
namespace fs = std::filesystem;

// The shim's settings for one run ("TESSALY_FAULT_CALLS=write", ...).
using Faults = std::vector<std::string>;

// One player's folder: an EN save to convert over a TC save, and the history beside them.
struct Scene {
    TempDir dir;
    Bytes source = MakeSave(EDITION_EN, 96 * 1024 + 3, 0x2468, 7);
    Bytes oldSave = MakeSave(EDITION_TC, 80 * 1024 + 1, 0x1357, 8);

    Scene() {
        PutFile(dir / "en.dat", source);
        PutFile(dir / "saves" / "tc.dat", oldSave);
    }
    fs::path Target() const { return dir / "saves" / "tc.dat"; }
    fs::path History() const { return dir / "state" / "tessaly" / "backups"; }

    // tessaly-cli with args, the shim set by faults.
    ProgramRun Run(const std::vector<std::string>& args, const Faults& faults = {}) const {
        std::vector<std::string> env = {
            "LANG=C", "HOME=" + dir.path().string(), "XDG_STATE_HOME=" + (dir / "state").string(),
            std::string("LD_PRELOAD=") + TESSALY_FAULT_SHIM,
            // follow's record of the saves' common point, written after a conversion by hand:
            // no part of the conversion, which has ended when it is written.
            "TESSALY_FAULT_SKIP=/tessaly/follow",
            // A program built with AddressSanitizer wants its runtime first; the shim comes first.
            "ASAN_OPTIONS=verify_asan_link_order=0"};
        env.insert(env.end(), faults.begin(), faults.end());
        return test::RunProgram(TESSALY_CLI, args, &env);
    }
    ProgramRun Convert(const Faults& faults = {}) const {
        return Run({"en-to-tc", (dir / "en.dat").string(), Target().string()}, faults);
    }

    // How many calls of the classes a run of args makes, the shim only counting.
    long CountCalls(const std::vector<std::string>& args, const std::string& classes) const {
        const fs::path count = dir / "count";
        const ProgramRun run =
            Run(args, {"TESSALY_FAULT_CALLS=" + classes, "TESSALY_FAULT_COUNT=" + count.string()});
        EXPECT_EQ(run.nExitCode, 0) << run.strErr;
        const Bytes text = ReadFileBytes(count);
        fs::remove(count);
        return std::stol(std::string(text.begin(), text.end()));
    }

    // The names in the save's folder and in the history that are not saves or the index.
    std::set<std::string> Leftovers() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "saves")) {
            const std::string name = entry.path().filename().string();
            if (name != "tc.dat" && name != "tc.dat.bak")
                names.insert(name);
        }
        if (fs::exists(History())) {
            for (const auto& entry : fs::directory_iterator(History())) {
                const std::string name = entry.path().filename().string();
                if (name != "index.tsv" && entry.path().extension() != ".sav")
                    names.insert("history/" + name);
            }
        }
        return names;
    }

    // The kept files in the history that no line of its index names.
    std::set<std::string> Unindexed() const {
        std::set<std::string> named;
        if (fs::exists(History() / "index.tsv")) {
            const Bytes index = ReadFileBytes(History() / "index.tsv");
            std::istringstream lines(std::string(index.begin(), index.end()));
            for (std::string line; std::getline(lines, line);) {
                // time, edition, size, command, target, kept file, file time
                std::istringstream fields(line);
                std::string field;
                for (int i = 0; i < 6 && std::getline(fields, field, '\t'); ++i) {
                }
                named.insert(field);
            }
        }
        std::set<std::string> unindexed;
        if (fs::exists(History())) {
            for (const auto& entry : fs::directory_iterator(History())) {
                const std::string name = entry.path().filename().string();
                if (entry.path().extension() == ".sav" && !named.count(name))
                    unindexed.insert(name);
            }
        }
        return unindexed;
    }

    // True when bytes are kept in the history under their own digest, or as the backup.
    bool Kept(const Bytes& bytes) const {
        const fs::path backup = dir / "saves" / "tc.dat.bak";
        if (fs::exists(backup) && ReadFileBytes(backup) == bytes)
            return true;
        const fs::path kept = History() / test::KeptFileName(bytes);
        return fs::exists(kept) && ReadFileBytes(kept) == bytes;
    }
};

// The save that a whole conversion of the scene's source writes.
Bytes ConvertedSave() {
    static const Bytes converted = [] {
        Scene scene;
        EXPECT_EQ(scene.Convert().nExitCode, 0);
        return ReadFileBytes(scene.Target());
    }();
    return converted;
}

std::vector<std::string> ConvertArgs(const Scene& s) {
    return {"en-to-tc", (s.dir / "en.dat").string(), s.Target().string()};
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(FaultInjection, EachFaultIsToldForWhatItIsAndLeavesTheSavesAsTheyShouldBe) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> arrange;  // may be empty
        std::function<Faults(Scene&)> faults;
        int nExitCode;
        const char* szSays;  // in the error output
        bool bTargetConverted;
    };
    const Case cases[] = {
        {"the folder cannot be flushed after the rename", nullptr,
         [](Scene&) {
             // The last folder flush is the one after the new save's rename.
             Scene other;
             const long n = other.CountCalls(
                 {"en-to-tc", (other.dir / "en.dat").string(), other.Target().string()},
                 "flushdir");
             return Faults{"TESSALY_FAULT_CALLS=flushdir", "TESSALY_FAULT_AT=" + std::to_string(n),
                           "TESSALY_FAULT_ACTION=EIO"};
         },
         1, "did not confirm that it reached the disk", true},
        {"the history's folder cannot be flushed after the record names the kept save", nullptr,
         [](Scene&) {
             return Faults{"TESSALY_FAULT_CALLS=flushdir", "TESSALY_FAULT_PATH=tessaly/backups",
                           "TESSALY_FAULT_AT=1", "TESSALY_FAULT_ACTION=EIO",
                           "TESSALY_FAULT_EVERY=1"};
         },
         0, "the replaced save was kept in the backup history", true},
        {"the temporary file cannot be removed", nullptr,
         [](Scene&) {
             return Faults{"TESSALY_FAULT_CALLS=unlink", "TESSALY_FAULT_PATH=.qordata",
                           "TESSALY_FAULT_AT=1", "TESSALY_FAULT_ACTION=EIO",
                           "TESSALY_FAULT_EVERY=1"};
         },
         0, "the temporary file", true},
        {"the file system keeps no locks", nullptr,
         [](Scene&) {
             return Faults{"TESSALY_FAULT_CALLS=lock", "TESSALY_FAULT_AT=1",
                           "TESSALY_FAULT_ACTION=ENOLCK", "TESSALY_FAULT_EVERY=1"};
         },
         0, "has no file locks", true},
        {"the history lies on a read-only file system", nullptr,
         [](Scene&) {
             return Faults{"TESSALY_FAULT_CALLS=mkdir", "TESSALY_FAULT_PATH=state",
                           "TESSALY_FAULT_AT=1", "TESSALY_FAULT_ACTION=EROFS",
                           "TESSALY_FAULT_EVERY=1"};
         },
         1, "state is on a read-only disk or file system", false},
        {"the save lies on a read-only file system", nullptr,
         [](Scene&) {
             return Faults{"TESSALY_FAULT_CALLS=open", "TESSALY_FAULT_PATH=tc.dat.lock",
                           "TESSALY_FAULT_AT=1", "TESSALY_FAULT_ACTION=EROFS",
                           "TESSALY_FAULT_EVERY=1"};
         },
         1, "/saves/tc.dat is on a read-only disk or file system", false},
        {"the disk is full for the backup", nullptr,
         [](Scene&) {
             return Faults{"TESSALY_FAULT_CALLS=reserve", "TESSALY_FAULT_PATH=saves/tc.dat.~",
                           "TESSALY_FAULT_AT=1", "TESSALY_FAULT_ACTION=ENOSPC"};
         },
         1, "/saves/tc.dat.bak.\n", false},
        {"the disk is full for the kept copy in the history", nullptr,
         [](Scene&) {
             return Faults{"TESSALY_FAULT_CALLS=reserve", "TESSALY_FAULT_PATH=backups/incoming.~",
                           "TESSALY_FAULT_AT=1", "TESSALY_FAULT_ACTION=ENOSPC"};
         },
         1, "/tessaly/backups.\n", false},
        {"the target is 4 GiB or larger",
         [](Scene& s) { fs::resize_file(s.Target(), uint64_t{1} << 32); },
         [](Scene&) { return Faults{}; }, 1, "tc.dat is not a valid save: the file is 4 GiB",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        if (c.arrange)
            c.arrange(scene);
        const Faults faults = c.faults(scene);
        const auto targetBefore = fs::file_size(scene.Target());
        const ProgramRun run = scene.Convert(faults);
        EXPECT_EQ(run.nExitCode, c.nExitCode) << run.strErr;
        EXPECT_TRUE(Contains(run.strErr, c.szSays)) << run.strErr;
        if (c.bTargetConverted) {
            EXPECT_EQ(ReadFileBytes(scene.Target()), ConvertedSave());
            EXPECT_TRUE(scene.Kept(scene.oldSave));
        } else {
            EXPECT_EQ(fs::file_size(scene.Target()), targetBefore);
            EXPECT_FALSE(fs::exists(scene.dir / "saves" / "tc.dat.bak"));
        }
        // Only the temporary file that could not be removed stays, and the note names it.
        std::set<std::string> expected;
        if (Contains(run.strErr, "the temporary file")) {
            expected.insert("tc.dat.qordata");
            EXPECT_TRUE(Contains(run.strErr, (scene.Target().string() + ".qordata")));
        }
        EXPECT_EQ(scene.Leftovers(), expected);
    }
}

// A file of the run's own that cannot be removed at its end (the save's lock, the history's
// index lock, the room set aside for the index's rewrite) is told as a note naming it; the run
// ends well, and the next run removes it.
TEST(FaultInjection, CleanUpThatFailsIsToldAndTheNextRunRemovesWhatItLeft) {
    const struct {
        const char* path;  // in the note, and what the unlink fails for
    } cases[] = {{"saves/tc.dat.lock"}, {"backups/index.lock"}, {"backups/index.tsv.~"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Scene scene;
        const ProgramRun run = scene.Convert(
            {"TESSALY_FAULT_CALLS=unlink", std::string("TESSALY_FAULT_PATH=") + c.path,
             "TESSALY_FAULT_AT=1", "TESSALY_FAULT_ACTION=EIO", "TESSALY_FAULT_EVERY=1"});
        EXPECT_EQ(run.nExitCode, 0) << run.strErr;
        EXPECT_TRUE(Contains(run.strErr, "note: ")) << run.strErr;
        EXPECT_TRUE(Contains(run.strErr, c.path)) << run.strErr;
        EXPECT_TRUE(Contains(run.strErr, "could not be removed")) << run.strErr;
        EXPECT_EQ(ReadFileBytes(scene.Target()), ConvertedSave());
        EXPECT_EQ(scene.Leftovers().size(), 1u);
        const ProgramRun again = scene.Convert();
        EXPECT_EQ(again.nExitCode, 0) << again.strErr;
        EXPECT_EQ(scene.Leftovers(), std::set<std::string>());
    }
}

// A disk with little room left: whatever its size, the step named is the one that would have met
// the full disk had the steps run one after another (the backup beside the save, the history's
// copy, the history's index, the temporary file, the converted save), though they run side by
// side; each step before it is done, and nothing of a step after it, or half made, is left.
TEST(SmallDisk, FullDiskIsMetByTheStepThatWouldMeetItOneAfterAnother) {
    const Scene sizes;
    const uint64_t nTarget = sizes.oldSave.size();
    const uint64_t nConverted = sizes.source.size();
    // More than an index of one line takes, less than any save.
    const uint64_t nIndex = 1000;
    struct Case {
        const char* what;
        uint64_t nRoom;
        const char* szNamed;  // the path's end, in the error output
        bool bBackupError;
        bool bKept;           // the backup and the history's copy are made
        bool bTemporaryLeft;  // the converted save is left as the temporary file
    };
    const Case cases[] = {
        {"room for half the backup", nTarget / 2, "/saves/tc.dat.bak.", true, false, false},
        {"room for the backup and half the history's copy", nTarget + nTarget / 2,
         "/tessaly/backups.", true, false, false},
        {"room for both copies of the save but not its index line", 2 * nTarget + 10,
         "/backups/index.tsv.", true, false, false},
        {"room for the keeping and just under the temporary file", 2 * nTarget + nConverted + 10,
         "/saves/tc.dat.qordata.", false, true, false},
        {"room for all but half the converted save",
         2 * nTarget + nIndex + nConverted + nConverted / 2, "/saves/tc.dat.", false, true, true},
        {"room for everything", 2 * nTarget + nIndex + 2 * nConverted + nIndex, nullptr, false,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + std::to_string(c.nRoom) + " bytes");
        Scene scene;
        const ProgramRun run = scene.Convert({"TESSALY_FAULT_ROOM=" + std::to_string(c.nRoom)});
        if (!c.szNamed) {
            EXPECT_EQ(run.nExitCode, 0) << run.strErr;
            EXPECT_EQ(ReadFileBytes(scene.Target()), ConvertedSave());
        } else {
            EXPECT_EQ(run.nExitCode, 1) << run.strErr;
            EXPECT_TRUE(Contains(run.strErr, std::string("The disk was full while accessing ")))
                << run.strErr;
            EXPECT_TRUE(Contains(run.strErr, c.szNamed)) << run.strErr;
            EXPECT_EQ(Contains(run.strErr, "The backup could not be made"), c.bBackupError)
                << run.strErr;
            EXPECT_EQ(ReadFileBytes(scene.Target()), scene.oldSave);
        }
        EXPECT_EQ(fs::exists(scene.dir / "saves" / "tc.dat.bak"), c.bKept);
        EXPECT_EQ(fs::exists(scene.History() / test::KeptFileName(scene.oldSave)), c.bKept);
        EXPECT_EQ(scene.Unindexed(), std::set<std::string>());
        std::set<std::string> left;
        if (c.bTemporaryLeft)
            left.insert("tc.dat.qordata");
        EXPECT_EQ(scene.Leftovers(), left);
    }
}

// A restore where the file system keeps no locks goes on, and says that nothing kept another run
// of the save out, as the conversion does.
TEST(FaultInjection, RestoreWhereTheFileSystemKeepsNoLocksSaysSo) {
    Scene scene;
    const Bytes kept = MakeSave(EDITION_TC, 5000, 0x4444, 4);
    PutFile(scene.dir / "kept.sav", kept);
    const ProgramRun run =
        scene.Run({"restore", scene.Target().string(), "--from", (scene.dir / "kept.sav").string()},
                  {"TESSALY_FAULT_CALLS=lock", "TESSALY_FAULT_AT=1", "TESSALY_FAULT_ACTION=ENOLCK",
                   "TESSALY_FAULT_EVERY=1"});
    EXPECT_EQ(run.nExitCode, 0) << run.strErr;
    EXPECT_TRUE(Contains(run.strErr, "tc.dat has no file locks")) << run.strErr;
    EXPECT_TRUE(ReadFileBytes(scene.Target()) == kept);
}

// The converted save cannot be put in place (the second rename beside the save; the first puts
// the backup): the save is as it was, and the player is told where the converted content stays.
TEST(FaultInjection, ConversionThatCannotPutItsSaveInPlaceNamesTheTemporaryFileLeft) {
    Scene scene;
    const ProgramRun run =
        scene.Convert({"TESSALY_FAULT_CALLS=rename", "TESSALY_FAULT_PATH=saves/tc.dat.~",
                       "TESSALY_FAULT_AT=2", "TESSALY_FAULT_ACTION=EIO"});
    EXPECT_EQ(run.nExitCode, 1) << run.strErr;
    EXPECT_TRUE(ReadFileBytes(scene.Target()) == scene.oldSave);
    EXPECT_TRUE(Contains(run.strErr,
                         "tessaly-cli: note: the converted content was left in the "
                         "temporary file " +
                             scene.Target().string() + ".qordata (not a save the game can load)"))
        << run.strErr;
    EXPECT_EQ(scene.Leftovers(), (std::set<std::string>{"tc.dat.qordata"}));
}

// Where the file system keeps no locks, no lock tells a run's fresh files from those of a run cut
// short: the ones unchanged for an hour go, beside the save, beside its backup and in the history.
// (One that a run under way changed a moment ago stays: RunWithoutLocksNeverSweepsTheFreshFileOfA
// RunUnderWay.)
TEST(FaultInjection, WithoutLocksStraysLongUnchangedAreSwept) {
    Scene scene;
    const fs::path saves = scene.dir / "saves";
    fs::create_directories(scene.History());
    for (const fs::path& stray : {saves / "tc.dat.~0a1b2c", saves / "tc.dat.bak.~3d4e5f",
                                  scene.History() / "incoming.~6a7b8c"})
        PutFile(stray, scene.oldSave);
    const ProgramRun run = scene.Convert({"TESSALY_FAULT_CALLS=lock", "TESSALY_FAULT_AT=1",
                                          "TESSALY_FAULT_ACTION=ENOLCK", "TESSALY_FAULT_EVERY=1",
                                          "TESSALY_FAULT_LATER=" + std::to_string(60 * 60)});
    EXPECT_EQ(run.nExitCode, 0) << run.strErr;
    EXPECT_EQ(scene.Leftovers(), std::set<std::string>());
}

// The restore's last folder flush, the one after the save is put back, fails: the save is back,
// and the player is told that the system did not confirm it.
TEST(FaultInjection, RestoreWhoseFolderCannotBeFlushedSaysSoAndExitsOne) {
    const auto restore = [](const Scene& s) {
        return std::vector<std::string>{"restore", s.Target().string()};
    };
    long calls = 0;
    {
        Scene counting;
        ASSERT_EQ(counting.Convert().nExitCode, 0);
        calls = counting.CountCalls(restore(counting), "flushdir");
    }
    ASSERT_GT(calls, 0);
    Scene scene;
    ASSERT_EQ(scene.Convert().nExitCode, 0);
    const ProgramRun run = scene.Run(
        restore(scene), {"TESSALY_FAULT_CALLS=flushdir",
                         "TESSALY_FAULT_AT=" + std::to_string(calls), "TESSALY_FAULT_ACTION=EIO"});
    EXPECT_EQ(run.nExitCode, 1) << run.strErr;
    EXPECT_TRUE(Contains(run.strErr, "did not confirm that it reached the disk")) << run.strErr;
    EXPECT_EQ(ReadFileBytes(scene.Target()), scene.oldSave);
    EXPECT_TRUE(scene.Kept(ConvertedSave()));
}

TEST(FaultInjection, FolderGivenAsTheSaveIsNamedAsAFolderAndNothingIsMadeInIt) {
    Scene scene;
    fs::create_directory(scene.dir / "folder");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"en-to-tc", (scene.dir / "folder").string() + "/", scene.Target().string()},
             {"en-to-tc", (scene.dir / "en.dat").string(), (scene.dir / "folder").string() + "/"},
         }) {
        const ProgramRun run = scene.Run(args);
        EXPECT_EQ(run.nExitCode, 1);
        EXPECT_TRUE(Contains(run.strErr, "folder/ is a folder, not a file.")) << run.strErr;
        EXPECT_TRUE(fs::is_empty(scene.dir / "folder"));
    }
    EXPECT_EQ(ReadFileBytes(scene.Target()), scene.oldSave);
}

// A save's name that is a link loop (tc.dat -> other -> tc.dat) leads to no file: every command
// refuses it as a link and leaves it a link, making nothing beside it.
TEST(Links, SaveThatIsALinkLoopIsRefusedAndStaysALink) {
    const std::function<std::vector<std::string>(const Scene&)> commands[] = {
        ConvertArgs,
        [](const Scene& s) {
            return std::vector<std::string>{"restore", s.Target().string(), "--from",
                                            (s.dir / "kept.sav").string()};
        },
        [](const Scene& s) {
            return std::vector<std::string>{"restore", s.Target().string()};
        },
    };
    for (const auto& args : commands) {
        Scene scene;
        SCOPED_TRACE(args(scene)[0] + " " + args(scene).back());
        PutFile(scene.dir / "kept.sav", scene.oldSave);
        fs::remove(scene.Target());
        fs::create_symlink("other", scene.Target());
        fs::create_symlink("tc.dat", scene.dir / "saves" / "other");
        const ProgramRun run = scene.Run(args(scene));
        EXPECT_EQ(run.nExitCode, 1) << run.strErr;
        EXPECT_TRUE(Contains(run.strErr, scene.Target().string() + " is a symbolic link"))
            << run.strErr;
        EXPECT_TRUE(fs::is_symlink(scene.Target()));
        EXPECT_EQ(fs::read_symlink(scene.Target()), fs::path("other"));
        EXPECT_EQ(scene.Leftovers(), (std::set<std::string>{"other"}));
    }
}

// A run of tessaly-cli that the shim pauses right after a chosen call, on a thread of the test,
// so that the test can run another command, or send a signal, at that very point.
class PausedRun {
  public:
    // faults name the call ("TESSALY_FAULT_CALLS=open", ...); the action is added here.
    PausedRun(const Scene& scene, const std::vector<std::string>& args, Faults faults)
        : m_release(scene.dir / "release") {
        faults.push_back("TESSALY_FAULT_ACTION=pause");
        faults.push_back("TESSALY_FAULT_PAUSE=" + m_release.string());
        m_thread = std::thread([this, &scene, args, faults] { m_run = scene.Run(args, faults); });
    }
    ~PausedRun() { Finish(); }

    // Waits until the run reaches the call; its process number, 0 when it never did.
    long WaitUntilPaused() {
        const fs::path reached = m_release.string() + ".reached";
        for (int i = 0; i < 6000 && !fs::exists(reached); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!fs::exists(reached))
            return 0;
        const Bytes text = ReadFileBytes(reached);
        return std::stol(std::string(text.begin(), text.end()));
    }
    // Lets the run go on and waits for its end.
    const ProgramRun& Finish() {
        if (m_thread.joinable()) {
            test::WriteFileBytes(m_release, {});
            m_thread.join();
        }
        return m_run;
    }

  private:
    fs::path m_release;
    std::thread m_thread;
    ProgramRun m_run{-1, {}};
};

// Two runs that share the history: the first is paused at a point of its keeping while the
// second keeps a save of its own; each ends well and each replaced save is kept.
TEST(Concurrency, RunsSharingTheHistoryEachKeepTheirSave) {
    struct Case {
        const char* what;
        Faults pauseAt;     // the first run's call
        bool bRestoreFrom;  // the second run: a restore of a file, else a conversion
    };
    const Case cases[] = {
        {"paused right after it creates its incoming copy",
         {"TESSALY_FAULT_CALLS=open", "TESSALY_FAULT_PATH=backups/incoming.~",
          "TESSALY_FAULT_AT=1"},
         false},
        {"paused while its flushed incoming copy waits for the index lock",
         {"TESSALY_FAULT_CALLS=open", "TESSALY_FAULT_PATH=backups/index.lock",
          "TESSALY_FAULT_AT=1"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        const Bytes otherOld = MakeSave(EDITION_TC, 50 * 1024 + 5, 0x7531, 13);
        const Bytes otherNew = MakeSave(EDITION_TC, 40 * 1024 + 7, 0x5317, 14);
        PutFile(scene.dir / "other" / "tc.dat", otherOld);
        PutFile(scene.dir / "other.dat", c.bRestoreFrom ? otherNew : scene.source);
        PausedRun first(scene,
                        {"en-to-tc", (scene.dir / "en.dat").string(), scene.Target().string()},
                        c.pauseAt);
        ASSERT_NE(first.WaitUntilPaused(), 0);
        const std::string other = (scene.dir / "other" / "tc.dat").string();
        const ProgramRun second =
            scene.Run(c.bRestoreFrom ? std::vector<std::string>{"restore", other, "--from",
                                                                (scene.dir / "other.dat").string()}
                                     : std::vector<std::string>{
                                           "en-to-tc", (scene.dir / "other.dat").string(), other});
        EXPECT_EQ(second.nExitCode, 0) << second.strErr;
        const ProgramRun& run = first.Finish();
        EXPECT_EQ(run.nExitCode, 0) << run.strErr;
        EXPECT_TRUE(ReadFileBytes(scene.Target()) == ConvertedSave());
        EXPECT_TRUE(scene.Kept(scene.oldSave));
        EXPECT_TRUE(fs::exists(scene.History() / test::KeptFileName(otherOld)));
        EXPECT_EQ(scene.Leftovers(), std::set<std::string>());
    }
}

// Where the file system keeps no locks, a second run on the save sweeps what it takes for runs
// cut short. The first run is paused right after it flushed the fresh copy that becomes the
// backup, a copy that carries the replaced save's time of an hour ago: the second run (a restore
// that finds nothing to undo) must not take it for a leftover, and the first ends well.
TEST(Concurrency, RunWithoutLocksNeverSweepsTheFreshFileOfARunUnderWay) {
    Scene scene;
    fs::last_write_time(scene.Target(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The converted save's own fresh file is flushed long after the backup's: the sweep's writes
    // of a large source are slowed, the target is small.
    const Bytes source = MakeSave(EDITION_EN, 24u << 20, 0x3579, 11);
    PutFile(scene.dir / "en.dat", source);
    PausedRun first(scene, ConvertArgs(scene),
                    {"TESSALY_FAULT_CALLS=flush", "TESSALY_FAULT_PATH=saves/tc.dat.~",
                     "TESSALY_FAULT_AT=1", "TESSALY_FAULT_SLOW=tc.dat.qordata"});
    ASSERT_NE(first.WaitUntilPaused(), 0);
    const ProgramRun second = scene.Run({"restore", scene.Target().string()},
                                        {"TESSALY_FAULT_CALLS=lock", "TESSALY_FAULT_AT=1",
                                         "TESSALY_FAULT_ACTION=ENOLCK", "TESSALY_FAULT_EVERY=1"});
    EXPECT_TRUE(Contains(second.strErr, "Nothing was changed")) << second.strErr;
    const ProgramRun& run = first.Finish();
    EXPECT_EQ(run.nExitCode, 0) << run.strErr;
    EXPECT_EQ(ReadFileBytes(scene.dir / "saves" / "tc.dat.bak"), scene.oldSave);
    EXPECT_EQ(scene.Leftovers(), std::set<std::string>());
}

// The game saves while a restore, paused right after it kept the target, waits to put its save in
// place: the game's save is not replaced, and the restore says so.
TEST(Concurrency, SaveWrittenDuringARestoreIsNeverReplaced) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> arrange;
        std::function<std::vector<std::string>(const Scene&)> args;
    };
    const Case cases[] = {
        {"a file given with --from",
         [](Scene& s) { PutFile(s.dir / "kept.sav", MakeSave(EDITION_TC, 70 * 1024, 0x0f0f, 9)); },
         [](const Scene& s) {
             return std::vector<std::string>{"restore", s.Target().string(), "--from",
                                             (s.dir / "kept.sav").string()};
         }},
        {"an undo from the history",
         [](Scene& s) {
             ASSERT_EQ(s.Convert().nExitCode, 0);
             fs::remove(s.dir / "saves" / "tc.dat.bak");
         },
         [](const Scene& s) {
             return std::vector<std::string>{"restore", s.Target().string()};
         }},
        {"an undo by exchange with the backup",
         [](Scene& s) { ASSERT_EQ(s.Convert().nExitCode, 0); },
         [](const Scene& s) {
             return std::vector<std::string>{"restore", s.Target().string()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        c.arrange(scene);
        PausedRun restore(scene, c.args(scene),
                          {"TESSALY_FAULT_CALLS=open", "TESSALY_FAULT_PATH=backups/index.lock",
                           "TESSALY_FAULT_AT=1"});
        ASSERT_NE(restore.WaitUntilPaused(), 0);
        const Bytes gameSave = MakeSave(EDITION_TC, 90 * 1024 + 1, 0x4242, 15);
        PutFile(scene.Target(), gameSave);
        const ProgramRun& run = restore.Finish();
        EXPECT_EQ(run.nExitCode, 1) << run.strErr;
        EXPECT_TRUE(Contains(run.strErr, "tc.dat changed while it was being restored"))
            << run.strErr;
        EXPECT_TRUE(ReadFileBytes(scene.Target()) == gameSave);
        EXPECT_EQ(scene.Leftovers(), std::set<std::string>());
    }
}

// Runs args paused right after the call that faults name, sends the signal there, and answers
// how the run ended.
ProgramRun StopAt(const Scene& scene, const std::vector<std::string>& args, const Faults& faults,
                  int nSignal) {
    PausedRun run(scene, args, faults);
    const long pid = run.WaitUntilPaused();
    EXPECT_NE(pid, 0) << "the run never reached the call";
    if (pid != 0) {
        EXPECT_EQ(kill(static_cast<pid_t>(pid), nSignal), 0);
    }
    return run.Finish();
}

// What a stopped run must leave: the saves each old or new and whole, a replaced save kept, and
// nothing of the run's own (no lock, temporary file, fresh file, index lock or unindexed copy).
void ExpectStoppedCleanly(const Scene& scene, const ProgramRun& run, int nSignal,
                          const Bytes& before, const Bytes& after) {
    EXPECT_EQ(run.nExitCode, -nSignal) << run.strErr;
    const Bytes target = ReadFileBytes(scene.Target());
    EXPECT_TRUE(target == before || target == after);
    if (target == after) {
        EXPECT_TRUE(scene.Kept(before));
    }
    EXPECT_EQ(scene.Leftovers(), std::set<std::string>());
    EXPECT_EQ(scene.Unindexed(), std::set<std::string>());
}

// The player stops a conversion (Ctrl+C, the system's stop, a closed terminal) right after each
// write of its temporary file's first block, each rename and each flush: it ends as a failure
// would, nothing of its own left, the save old or new.
TEST(Interruption, ConversionStoppedAtEachRenameAndFlushLeavesNothingOfItsOwn) {
    const Bytes converted = ConvertedSave();
    long calls = 0;
    {
        Scene counting;
        calls = counting.CountCalls(ConvertArgs(counting), "rename,flush,flushdir");
    }
    ASSERT_GT(calls, 5);
    std::vector<Faults> points = {
        {"TESSALY_FAULT_CALLS=write", "TESSALY_FAULT_PATH=tc.dat.qordata", "TESSALY_FAULT_AT=1"}};
    for (long at = 1; at <= calls; ++at)
        points.push_back({"TESSALY_FAULT_CALLS=rename,flush,flushdir",
                          "TESSALY_FAULT_AT=" + std::to_string(at)});
    for (const int nSignal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const Faults& point : points) {
            SCOPED_TRACE("signal " + std::to_string(nSignal) + " after " + point[0] + " " +
                         point.back());
            Scene scene;
            ExpectStoppedCleanly(scene, StopAt(scene, ConvertArgs(scene), point, nSignal), nSignal,
                                 scene.oldSave, converted);
            if (HasFailure())
                return;
        }
    }
}

// Conversions and both restores stopped at moments drawn at random (a seeded draw of the call
// and the signal, so that a failure comes back the same), each moment made certain by a pause.
TEST(Interruption, RunsStoppedAtRandomMomentsLeaveNothingOfTheirOwn) {
    const Bytes kept = MakeSave(EDITION_TC, 70 * 1024 + 2, 0x0f0f, 9);
    struct Command {
        const char* what;
        std::function<void(Scene&)> arrange;
        std::function<std::vector<std::string>(const Scene&)> args;
        Bytes before, after;  // the target's content before the command and after it
    };
    const Scene initial;
    const Command commands[] = {
        {"a conversion", [](Scene&) {}, ConvertArgs, initial.oldSave, ConvertedSave()},
        {"a restore of a file", [&](Scene& s) { PutFile(s.dir / "kept.sav", kept); },
         [](const Scene& s) {
             return std::vector<std::string>{"restore", s.Target().string(), "--from",
                                             (s.dir / "kept.sav").string()};
         },
         initial.oldSave, kept},
        {"an undo from the history",
         [](Scene& s) {
             ASSERT_EQ(s.Convert().nExitCode, 0);
             fs::remove(s.dir / "saves" / "tc.dat.bak");
         },
         [](const Scene& s) {
             return std::vector<std::string>{"restore", s.Target().string()};
         },
         ConvertedSave(), initial.oldSave},
    };
    std::mt19937 draw(20261218);
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (const Command& command : commands) {
        long calls = 0;
        {
            Scene counting;
            command.arrange(counting);
            calls = counting.CountCalls(command.args(counting), "all");
        }
        ASSERT_GT(calls, 10);
        for (int i = 0; i < 5; ++i) {
            const long at = std::uniform_int_distribution<long>(1, calls)(draw);
            const int nSignal = signals[std::uniform_int_distribution<int>(0, 2)(draw)];
            SCOPED_TRACE(std::string(command.what) + ": signal " + std::to_string(nSignal) +
                         " after call " + std::to_string(at) + " of " + std::to_string(calls));
            Scene scene;
            command.arrange(scene);
            const ProgramRun run = StopAt(
                scene, command.args(scene),
                {"TESSALY_FAULT_CALLS=all", "TESSALY_FAULT_AT=" + std::to_string(at)}, nSignal);
            ExpectStoppedCleanly(scene, run, nSignal, command.before, command.after);
            if (HasFailure())
                return;
        }
    }
}

// One call that the shim logged.
struct LoggedCall {
    std::string strClass;
    long nBytes = 0;
    std::string strPath;
};

std::vector<LoggedCall> ReadLog(const fs::path& log) {
    std::vector<LoggedCall> calls;
    const Bytes text = ReadFileBytes(log);
    std::istringstream lines(std::string(text.begin(), text.end()));
    LoggedCall call;
    while (lines >> call.strClass >> call.nBytes && std::getline(lines, call.strPath))
        calls.push_back(call);
    return calls;
}

// How many bytes the logged calls wrote to paths that hold part.
long BytesWrittenTo(const fs::path& log, const std::string& part) {
    long nBytes = 0;
    for (const LoggedCall& call : ReadLog(log)) {
        if (Contains(call.strPath, part))
            nBytes += call.nBytes;
    }
    return nBytes;
}

// The first logged call of the class on a path that holds part; calls.size() when none.
size_t FirstCall(const std::vector<LoggedCall>& calls, const std::string& strClass,
                 const std::string& part) {
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].strClass == strClass && Contains(calls[i].strPath, part))
            return i;
    }
    return calls.size();
}

TEST(StepOrder, HistorysCopyIsFlushedBeforeItsIndexIsLocked) {
    Scene scene;
    const fs::path log = scene.dir / "calls.log";
    const ProgramRun run =
        scene.Convert({"TESSALY_FAULT_CALLS=flush,lock", "TESSALY_FAULT_LOG=" + log.string()});
    ASSERT_EQ(run.nExitCode, 0) << run.strErr;
    const std::vector<LoggedCall> calls = ReadLog(log);
    const size_t flushed = FirstCall(calls, "flush", "backups/incoming.");
    const size_t locked = FirstCall(calls, "lock", "backups/index.lock");
    ASSERT_LT(flushed, calls.size());
    ASSERT_LT(locked, calls.size());
    EXPECT_LT(flushed, locked);
}

TEST(StepOrder, FailedKeepingStopsTheSweepBeforeItsEndAndLeavesNothingOfIt) {
    Scene scene;
    const Bytes source = MakeSave(EDITION_EN, 24u << 20, 0x3579, 11);
    PutFile(scene.dir / "en.dat", source);
    const fs::path log = scene.dir / "calls.log";
    const ProgramRun run = scene.Convert(
        {"TESSALY_FAULT_CALLS=write", "TESSALY_FAULT_PATH=backups/incoming.", "TESSALY_FAULT_AT=1",
         "TESSALY_FAULT_ACTION=EIO", "TESSALY_FAULT_LOG=" + log.string(),
         // The sweep's writes take long enough that the keeping's failure meets it on the way,
         // whatever the threads' timing.
         "TESSALY_FAULT_SLOW=tc.dat.qordata"});
    EXPECT_EQ(run.nExitCode, 1);
    EXPECT_TRUE(Contains(run.strErr, "The backup could not be made")) << run.strErr;
    EXPECT_TRUE(Contains(run.strErr, "hardware I/O error")) << run.strErr;
    EXPECT_LT(BytesWrittenTo(log, "tc.dat.qordata"), static_cast<long>(source.size()));
    EXPECT_EQ(ReadFileBytes(scene.Target()), scene.oldSave);
    EXPECT_EQ(scene.Leftovers(), std::set<std::string>());
}

TEST(StepOrder, FailedBackupStopsTheReadingOfTheTargetAtItsNextBlock) {
    Scene scene;
    const Bytes target = MakeSave(EDITION_TC, 24u << 20, 0x2468, 12);
    PutFile(scene.Target(), target);
    const fs::path log = scene.dir / "calls.log";
    // The first write of the backup's fresh file beside the target fails.
    const ProgramRun run = scene.Convert(
        {"TESSALY_FAULT_CALLS=write", "TESSALY_FAULT_PATH=saves/tc.dat.~", "TESSALY_FAULT_AT=1",
         "TESSALY_FAULT_ACTION=EIO", "TESSALY_FAULT_LOG=" + log.string(),
         // The history's copy takes long enough that the backup's failure meets it on the way.
         "TESSALY_FAULT_SLOW=backups/incoming."});
    EXPECT_EQ(run.nExitCode, 1);
    EXPECT_TRUE(Contains(run.strErr, "The backup could not be made")) << run.strErr;
    EXPECT_LT(BytesWrittenTo(log, "backups/incoming."), static_cast<long>(target.size()));
    EXPECT_EQ(ReadFileBytes(scene.Target()), target);
    EXPECT_EQ(scene.Leftovers(), std::set<std::string>());
}

// Every rename that puts a save, a backup, a kept save or the index in place renames a file that
// was flushed before it, and the folder it lands in is flushed after it, before the command ends
// well: what it reports done is on the disk, whatever the order the disk writes it in.
TEST(StepOrder, EveryFileIsFlushedBeforeItsRenameAndItsFolderAfter) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> arrange;
        std::function<std::vector<std::string>(const Scene&)> args;
    };
    const auto convert = [](const Scene& s) {
        return std::vector<std::string>{"en-to-tc", (s.dir / "en.dat").string(),
                                        s.Target().string()};
    };
    const auto undo = [](const Scene& s) {
        return std::vector<std::string>{"restore", s.Target().string()};
    };
    const Case cases[] = {
        {"a conversion", [](Scene&) {}, convert},
        {"a conversion over an earlier backup",
         [](Scene& s) {
             PutFile(s.dir / "saves" / "tc.dat.bak", MakeSave(EDITION_TC, 4000, 0x3333, 3));
         },
         convert},
        {"a restore of a file",
         [](Scene& s) { PutFile(s.dir / "kept.sav", MakeSave(EDITION_TC, 5000, 0x4444, 4)); },
         [](const Scene& s) {
             return std::vector<std::string>{"restore", s.Target().string(), "--from",
                                             (s.dir / "kept.sav").string()};
         }},
        {"an undo from the history",
         [](Scene& s) {
             ASSERT_EQ(s.Convert().nExitCode, 0);
             fs::remove(s.dir / "saves" / "tc.dat.bak");
         },
         undo},
        {"an undo by exchange with the backup",
         [](Scene& s) { ASSERT_EQ(s.Convert().nExitCode, 0); }, undo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        c.arrange(scene);
        const fs::path log = scene.dir / "calls.log";
        const ProgramRun run = scene.Run(
            c.args(scene),
            {"TESSALY_FAULT_CALLS=flush,flushdir,rename", "TESSALY_FAULT_LOG=" + log.string()});
        ASSERT_EQ(run.nExitCode, 0) << run.strErr;
        const std::vector<LoggedCall> calls = ReadLog(log);
        size_t renames = 0;
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].strClass != "rename")
                continue;
            ++renames;
            const std::string path = calls[i].strPath.substr(1);  // after the space
            const size_t arrow = path.find(" <- ");
            ASSERT_NE(arrow, std::string::npos) << path;
            const fs::path to = path.substr(0, arrow);
            const fs::path from = path.substr(arrow + 4);
            SCOPED_TRACE(to.string() + " <- " + from.string());
            // An exchange of two saves in place renames files that were flushed when written.
            const bool bExchange = fs::path(from).parent_path() == to.parent_path() &&
                                   from.filename().string().find(".~") == std::string::npos;
            bool bFlushedBefore = bExchange;
            for (size_t j = 0; j < i && !bFlushedBefore; ++j)
                bFlushedBefore =
                    calls[j].strClass == "flush" && calls[j].strPath == " " + from.string();
            EXPECT_TRUE(bFlushedBefore);
            bool bFolderAfter = false;
            for (size_t j = i + 1; j < calls.size() && !bFolderAfter; ++j)
                bFolderAfter = calls[j].strClass == "flushdir" &&
                               calls[j].strPath == " " + to.parent_path().string();
            EXPECT_TRUE(bFolderAfter);
        }
        EXPECT_GT(renames, 0u);
    }
}

// Kills the run of args at each call it makes in turn, then runs it again; check looks at the
// scene after each (bRerun: after the run again, which must end well).
void KillAtEveryCall(const std::function<void(Scene&)>& arrange,
                     const std::function<std::vector<std::string>(const Scene&)>& args,
                     const std::function<void(const Scene&, bool bRerun)>& check) {
    long calls = 0;
    {
        Scene scene;
        arrange(scene);
        calls = scene.CountCalls(args(scene), "all");
    }
    ASSERT_GT(calls, 10);
    for (long at = 1; at <= calls; ++at) {
        SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
        Scene scene;
        arrange(scene);
        const ProgramRun killed = scene.Run(
            args(scene), {"TESSALY_FAULT_CALLS=all", "TESSALY_FAULT_AT=" + std::to_string(at),
                          "TESSALY_FAULT_ACTION=kill"});
        ASSERT_EQ(killed.nExitCode, -9) << killed.strErr;
        check(scene, false);
        const ProgramRun rerun = scene.Run(args(scene));
        ASSERT_EQ(rerun.nExitCode, 0) << rerun.strErr;
        check(scene, true);
        ASSERT_EQ(scene.Leftovers(), std::set<std::string>());
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(CrashPoints, ConversionKilledAtEveryCallLeavesTheTargetWholeAndTheOldSaveKept) {
    const Bytes converted = ConvertedSave();
    KillAtEveryCall([](Scene&) {},
                    [](const Scene& s) {
                        return std::vector<std::string>{"en-to-tc", (s.dir / "en.dat").string(),
                                                        s.Target().string()};
                    },
                    [&](const Scene& s, bool bRerun) {
                        SCOPED_TRACE(bRerun ? "after the run again" : "after the kill");
                        const Bytes target = ReadFileBytes(s.Target());
                        ASSERT_TRUE(target == converted || (!bRerun && target == s.oldSave));
                        if (target == converted) {
                            ASSERT_TRUE(s.Kept(s.oldSave));
                        }
                        ASSERT_EQ(ReadFileBytes(s.dir / "en.dat"), s.source);
                    });
}

TEST(CrashPoints, RestoreOfAKeptSaveKilledAtEveryCallLeavesTheTargetWholeAndTheOldSaveKept) {
    const Bytes kept = MakeSave(EDITION_TC, 70 * 1024 + 2, 0x0f0f, 9);
    KillAtEveryCall([&](Scene& s) { PutFile(s.dir / "kept.sav", kept); },
                    [](const Scene& s) {
                        return std::vector<std::string>{"restore", s.Target().string(), "--from",
                                                        (s.dir / "kept.sav").string()};
                    },
                    [&](const Scene& s, bool bRerun) {
                        SCOPED_TRACE(bRerun ? "after the run again" : "after the kill");
                        const Bytes target = ReadFileBytes(s.Target());
                        ASSERT_TRUE(target == kept || (!bRerun && target == s.oldSave));
                        if (target == kept) {
                            ASSERT_TRUE(s.Kept(s.oldSave));
                        }
                    });
}

// Undoing a conversion: the target and its backup trade places, and at no call may either be
// missing or torn.
TEST(CrashPoints, RestoreOfTheBackupKilledAtEveryCallLeavesBothSavesWhole) {
    const Bytes backup = MakeSave(EDITION_TC, 60 * 1024 + 3, 0x0a0a, 10);
    KillAtEveryCall([&](Scene& s) { PutFile(s.dir / "saves" / "tc.dat.bak", backup); },
                    [](const Scene& s) {
                        return std::vector<std::string>{"restore", s.Target().string()};
                    },
                    [&](const Scene& s, bool) {
                        // Whichever way round they stand, both saves are there and whole.
                        const Bytes target = ReadFileBytes(s.Target());
                        ASSERT_TRUE(target == backup || target == s.oldSave);
                        ASSERT_TRUE(s.Kept(target == backup ? s.oldSave : backup));
                    });
}

// True when text names a fresh file (a name the player never saw) rather than what it is made for.
bool NamesAFreshFile(const std::string& text) {
    return Contains(text, "tc.dat.~") || Contains(text, "incoming.~") ||
           Contains(text, "index.tsv.~");
}

// Each write, flush and rename of a conversion and of a restore in turn failing with EIO, then
// with ENOSPC: the player is told which file (the save, its backup, the history, its index) and
// why, never a fresh file's name, and the save is as it was.
TEST(CrashPoints, CommandMeetingAnErrorAtEveryWriteFlushAndRenameSaysSoAndKeepsTheTarget) {
    const Bytes kept = MakeSave(EDITION_TC, 70 * 1024 + 2, 0x0f0f, 9);
    struct Command {
        const char* what;
        std::function<std::vector<std::string>(const Scene&)> args;
        Bytes after;
    };
    const Command commands[] = {
        {"a conversion", ConvertArgs, ConvertedSave()},
        {"a restore of a file",
         [](const Scene& s) {
             return std::vector<std::string>{"restore", s.Target().string(), "--from",
                                             (s.dir / "kept.sav").string()};
         },
         kept},
    };
    const struct {
        const char* name;
        const char* says;
    } errors[] = {{"EIO", "hardware I/O error"}, {"ENOSPC", "disk was full"}};
    const std::string classes = "write,flush,flushdir,rename,reserve";
    for (const Command& command : commands) {
        long calls = 0;
        {
            Scene scene;
            PutFile(scene.dir / "kept.sav", kept);
            calls = scene.CountCalls(command.args(scene), classes);
        }
        ASSERT_GT(calls, 5);
        for (const auto& error : errors) {
            for (long at = 1; at <= calls; ++at) {
                SCOPED_TRACE(std::string(command.what) + ": " + error.name + " at call " +
                             std::to_string(at));
                Scene scene;
                PutFile(scene.dir / "kept.sav", kept);
                const ProgramRun run = scene.Run(
                    command.args(scene),
                    {"TESSALY_FAULT_CALLS=" + classes, "TESSALY_FAULT_AT=" + std::to_string(at),
                     std::string("TESSALY_FAULT_ACTION=") + error.name});
                ASSERT_FALSE(NamesAFreshFile(run.strErr)) << run.strErr;
                const Bytes target = ReadFileBytes(scene.Target());
                // The history's flush after its record: the save was kept, the command goes on.
                const bool bHistoryUnconfirmed =
                    Contains(run.strErr, "did not confirm that the history reached the disk");
                ASSERT_EQ(run.nExitCode, bHistoryUnconfirmed ? 0 : 1) << run.strErr;
                if (bHistoryUnconfirmed) {
                    ASSERT_EQ(target, command.after);
                    ASSERT_TRUE(scene.Kept(scene.oldSave));
                } else if (Contains(run.strErr, "did not confirm")) {
                    // Only the flush after the rename can fail so; the new save is in place.
                    ASSERT_EQ(target, command.after);
                    ASSERT_TRUE(scene.Kept(scene.oldSave));
                } else {
                    ASSERT_TRUE(Contains(run.strErr, error.says)) << run.strErr;
                    ASSERT_EQ(target, scene.oldSave);
                }
                if (HasFailure())
                    return;
            }
        }
    }
}

}  // namespace
}  // namespace tessaly
