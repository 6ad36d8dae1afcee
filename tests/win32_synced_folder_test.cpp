// tessaly-cli.exe on saves in a folder that a sync client keeps (OneDrive's Documents): every
// file there is a cloud placeholder, a reparse point that is no link, and what a run makes is a
// plain file until the client has seen it. The stand-in is a hook on the program's file calls
// (synced_folder_hook.cpp, in the copy of the program in synced/).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/save_fixtures.h"

namespace tessaly::test {
namespace {

fs::path SyncedCli() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return fs::path(self).parent_path() / L"synced" / L"tessaly-cli.exe";
}

struct CliRun {
    DWORD nExitCode;
    std::string strOutput;  // stdout and stderr
};

// Starts tessaly-cli.exe ARGS with its output into a file; the process, not waited for.
PROCESS_INFORMATION Start(const std::wstring& strArgs, const fs::path& output) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE file = ::CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = file;
    startup.hStdError = file;
    std::wstring line = L"\"" + SyncedCli().wstring() + L"\" " + strArgs;
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &startup, &info));
    ::CloseHandle(file);
    return info;
}

// Runs it to its end, which must come within a minute: a run that tries without end fails here.
CliRun RunSynced(const std::wstring& strArgs, const fs::path& folder) {
    const fs::path output = folder.parent_path() / L"output.txt";
    const PROCESS_INFORMATION info = Start(strArgs, output);
    DWORD code = 0xBAD;
    if (::WaitForSingleObject(info.hProcess, 60000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "still running after a minute";
        ::TerminateProcess(info.hProcess, code);
        ::WaitForSingleObject(info.hProcess, INFINITE);
    }
    ::GetExitCodeProcess(info.hProcess, &code);
    ::CloseHandle(info.hProcess);
    ::CloseHandle(info.hThread);
    return {code, Content(output)};
}

std::wstring Quoted(const fs::path& path) {
    return L"\"" + path.wstring() + L"\"";
}

// The names in the folder that no command leaves behind: fresh files, temporary files, locks.
std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().u8string();
        if (name.find(".~") != std::string::npos || name.find(".qordata") != std::string::npos ||
            name.find(".lock") != std::string::npos)
            found.push_back(entry.path().u8string());
    }
    return found;
}

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A synced Documents folder with both saves and a kept save in it, and a history folder apart.
struct SyncedSaves {
    TempDir dir;
    fs::path documents = dir / "Documents";
    fs::path en = documents / "en.dat";
    fs::path tc = documents / "tc.dat";
    ScopedEnv history{"LOCALAPPDATA", (dir / "AppData").string().c_str()};
    ScopedEnv root{"TESSALY_SYNCED_ROOT", documents.string().c_str()};

    SyncedSaves() {
        PutFile(en, MakeSave(EDITION_EN, 900, 0x1234, 1));
        PutFile(tc, MakeSave(EDITION_TC, 900, 0x4321, 2));
        PutFile(documents / "kept.dat", MakeSave(EDITION_TC, 900, 0x5555, 3));
        fs::create_directories(dir / "AppData");
    }
};

TEST(SyncedFolder, ConversionsRestoresAndFollowWorkOnPlaceholders) {
    SyncedSaves saves;
    // Each run starts anew: what the one before made is a placeholder for the next.
    CliRun r =
        RunSynced(L"en-to-tc " + Quoted(saves.en) + L" " + Quoted(saves.tc), saves.documents);
    EXPECT_EQ(r.nExitCode, 0u) << r.strOutput;
    const Bytes first = MakeSave(EDITION_TC, 900, 0x1234, 1);
    EXPECT_EQ(Content(saves.tc), Text(first));
    PutFile(saves.en, MakeSave(EDITION_EN, 900, 0x6666, 4));
    r = RunSynced(L"en-to-tc " + Quoted(saves.en) + L" " + Quoted(saves.tc), saves.documents);
    EXPECT_EQ(r.nExitCode, 0u) << r.strOutput;
    EXPECT_EQ(Content(saves.tc), Text(MakeSave(EDITION_TC, 900, 0x6666, 4)));
    EXPECT_EQ(Content(saves.documents / "tc.dat.bak"), Text(first));
    // Undone: the save before the second conversion.
    r = RunSynced(L"restore " + Quoted(saves.tc), saves.documents);
    EXPECT_EQ(r.nExitCode, 0u) << r.strOutput;
    EXPECT_EQ(Content(saves.tc), Text(first));
    r = RunSynced(
        L"restore " + Quoted(saves.tc) + L" --from " + Quoted(saves.documents / "kept.dat"),
        saves.documents);
    EXPECT_EQ(r.nExitCode, 0u) << r.strOutput;
    EXPECT_EQ(Content(saves.tc), Text(MakeSave(EDITION_TC, 900, 0x5555, 3)));
    // follow: the TC save, newer, brought along to the EN edition before the game starts.
    fs::last_write_time(saves.en, fs::last_write_time(saves.tc) - std::chrono::hours(1));
    const fs::path game = SyncedCli().parent_path().parent_path() / L"tessaly_stand_in_game.exe";
    const ScopedEnv record("STAND_IN_RECORD", (saves.dir / "record").string().c_str());
    r = RunSynced(L"follow en --quiet --save " + Quoted(saves.en) + L" --other " +
                      Quoted(saves.tc) + L" -- " + Quoted(game),
                  saves.documents);
    EXPECT_EQ(r.nExitCode, 0u) << r.strOutput;
    EXPECT_EQ(Content(saves.en), Text(MakeSave(EDITION_EN, 900, 0x5555, 3)));
    EXPECT_EQ(Leftovers(saves.documents), std::vector<std::string>{});
    EXPECT_EQ(Leftovers(saves.dir / "AppData"), std::vector<std::string>{});
}

// A client that turns what a run makes into something else at once: a placeholder (a fast
// client), or a link. The run ends, whole or with the folder named and why, and leaves nothing.
TEST(SyncedFolder, FreshFilesTurnedIntoSomethingElseEndTheRunWithinABound) {
    const struct {
        const char* mode;
        DWORD nExitCode;
        const char* said;
    } cases[] = {
        {"all", 0, "Conversion complete!"},
        {"links", 1, "No new file could be made in the folder "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SyncedSaves saves;
        const ScopedEnv mode("TESSALY_SYNCED_MODE", c.mode);
        const std::string tcBefore = Content(saves.tc);
        const CliRun r =
            RunSynced(L"en-to-tc " + Quoted(saves.en) + L" " + Quoted(saves.tc), saves.documents);
        EXPECT_EQ(r.nExitCode, c.nExitCode) << r.strOutput;
        EXPECT_NE(r.strOutput.find(c.said), std::string::npos) << r.strOutput;
        if (c.nExitCode != 0) {
            EXPECT_NE(r.strOutput.find(saves.documents.u8string()), std::string::npos);
            EXPECT_EQ(Content(saves.tc), tcBefore);
        }
        EXPECT_EQ(Leftovers(saves.documents), std::vector<std::string>{});
    }
}

// A save only in the cloud that its client cannot fetch now: said so, with what to do, and
// nothing changed.
TEST(SyncedFolder, ASaveThatCannotBeFetchedIsSaidToBeOnlyInTheCloud) {
    SyncedSaves saves;
    const ScopedEnv mode("TESSALY_SYNCED_MODE", "offline");
    const std::string tcBefore = Content(saves.tc);
    const CliRun r =
        RunSynced(L"en-to-tc " + Quoted(saves.en) + L" " + Quoted(saves.tc), saves.documents);
    EXPECT_EQ(r.nExitCode, 1u);
    EXPECT_NE(r.strOutput.find(saves.en.u8string() +
                               " is kept only in the cloud, and its sync program (such as "
                               "OneDrive) cannot fetch it now. Connect to the internet and let the "
                               "sync program run, or right-click it and choose \"Always keep on "
                               "this device\", then try again."),
              std::string::npos)
        << r.strOutput;
    EXPECT_EQ(Content(saves.tc), tcBefore);
    EXPECT_EQ(Leftovers(saves.documents), std::vector<std::string>{});
}

// A link among the placeholders (the backup's name, a symbolic link: a name surrogate) is still
// not written through, and says so.
TEST(SyncedFolder, ALinkAmongPlaceholdersIsNotWrittenThrough) {
    SyncedSaves saves;
    const fs::path backup = saves.documents / "tc.dat.bak";
    PutFile(backup, MakeSave(EDITION_TC, 900, 0x7777, 5));
    const ScopedEnv link("TESSALY_SYNCED_LINK", backup.string().c_str());
    const std::string tcBefore = Content(saves.tc);
    const CliRun r =
        RunSynced(L"en-to-tc " + Quoted(saves.en) + L" " + Quoted(saves.tc), saves.documents);
    EXPECT_EQ(r.nExitCode, 1u);
    EXPECT_NE(r.strOutput.find("The backup could not be made; the target save was not changed. " +
                               backup.u8string() + " is a symbolic link;"),
              std::string::npos)
        << r.strOutput;
    EXPECT_EQ(Content(saves.tc), tcBefore);
    EXPECT_EQ(Content(backup), Text(MakeSave(EDITION_TC, 900, 0x7777, 5)));
    EXPECT_EQ(Leftovers(saves.documents), std::vector<std::string>{});
}

// Killed as the first file the run made is about to be kept: nothing of the run is left but its
// lock, which the next run takes, and the saves are as they were.
TEST(SyncedFolder, RunKilledBeforeARenameLeavesNoFreshFile) {
    SyncedSaves saves;
    const std::string tcBefore = Content(saves.tc);
    const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, L"TessalyTestPauseAtRename");
    ASSERT_NE(event, nullptr);
    {
        const ScopedEnv pause("TESSALY_PAUSE_AT_RENAME", "TessalyTestPauseAtRename");
        const PROCESS_INFORMATION info = Start(
            L"en-to-tc " + Quoted(saves.en) + L" " + Quoted(saves.tc), saves.dir / "output.txt");
        const HANDLE waits[] = {event, info.hProcess};
        EXPECT_EQ(::WaitForMultipleObjects(2, waits, FALSE, 60000), WAIT_OBJECT_0)
            << Content(saves.dir / "output.txt");
        ::TerminateProcess(info.hProcess, 9);
        ::WaitForSingleObject(info.hProcess, INFINITE);
        ::CloseHandle(info.hProcess);
        ::CloseHandle(info.hThread);
    }
    ::CloseHandle(event);
    EXPECT_EQ(Content(saves.tc), tcBefore);
    std::vector<std::string> left = Leftovers(saves.documents);
    left.erase(
        std::remove_if(left.begin(), left.end(),
                       [](const std::string& s) { return s.find(".lock") != std::string::npos; }),
        left.end());
    EXPECT_EQ(left, std::vector<std::string>{});
    EXPECT_EQ(Leftovers(saves.dir / "AppData"), std::vector<std::string>{});
    const CliRun r =
        RunSynced(L"en-to-tc " + Quoted(saves.en) + L" " + Quoted(saves.tc), saves.documents);
    EXPECT_EQ(r.nExitCode, 0u) << r.strOutput;
}

}  // namespace
}  // namespace tessaly::test
