// The Win32 file layer under Win32 rules: files held by another process, backups over earlier
// backups, the names of the backup and the temporary file, paths beyond ASCII, folders where files
// are expected, and read-only files (suite Win32ReadOnly; Wine lets root write through read-only
// attributes, so those cases need an unprivileged user there).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "platform/open_file_holders.h"
#include "platform/win32/open_file_holders_win32.h"
#include "tests/codec_vectors.h"
#include "tests/conversion_error.h"
#include "tests/test_support.h"

namespace tessaly {
namespace {

using test::Bytes;
using test::ConversionError;
using test::ReadFileBytes;
using test::TempDir;
using test::Wide;
using test::WriteFileBytes;
namespace fs = std::filesystem;

const wchar_t* AsWide(const fs::path& path) {
    return path.c_str();
}

fs::path operator+(fs::path path, const char* suffix) {
    return path += suffix;
}

// The helper program that stands in for another process, built beside this test program.
fs::path HelperPath() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return fs::path(self).parent_path() / L"tessaly_hold_file.exe";
}

// Starts the helper with a verb and a path; the returned process has its standard input and
// output on pipes whose parent ends are returned too.
struct Helper {
    PROCESS_INFORMATION process{};
    HANDLE hInput = nullptr;   // write end of the helper's standard input
    HANDLE hOutput = nullptr;  // read end of the helper's standard output
};

Helper StartHelper(const wchar_t* verb, const fs::path& path) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE childIn = nullptr, childOut = nullptr;
    Helper helper;
    if (!::CreatePipe(&childIn, &helper.hInput, &inherit, 0) ||
        !::CreatePipe(&helper.hOutput, &childOut, &inherit, 0)) {
        ADD_FAILURE() << "CreatePipe failed: " << ::GetLastError();
        return helper;
    }
    ::SetHandleInformation(helper.hInput, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(helper.hOutput, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    const fs::path program = HelperPath();
    std::wstring command =
        L"\"" + program.wstring() + L"\" " + verb + L" \"" + path.wstring() + L"\"";
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          nullptr, &startup, &helper.process))
        ADD_FAILURE() << "cannot start " << program << ": " << ::GetLastError();
    ::CloseHandle(childIn);
    ::CloseHandle(childOut);
    return helper;
}

// Waits for the helper to end and returns its exit code.
DWORD FinishHelper(Helper& helper) {
    ::CloseHandle(helper.hInput);
    ::CloseHandle(helper.hOutput);
    DWORD code = 0xFFFFFFFF;
    if (helper.process.hProcess) {
        if (::WaitForSingleObject(helper.process.hProcess, 60000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the helper did not end";
            ::TerminateProcess(helper.process.hProcess, 1);
        }
        ::GetExitCodeProcess(helper.process.hProcess, &code);
        ::CloseHandle(helper.process.hProcess);
        ::CloseHandle(helper.process.hThread);
    }
    helper = Helper{};
    return code;
}

// The system error with which another process fails to read the file while allowing every kind
// of sharing; 0 when it can.
DWORD OtherProcessOpenError(const fs::path& path) {
    Helper helper = StartHelper(L"probe", path);
    return FinishHelper(helper);
}

// Another process holding a file open for as long as this object lives: with no sharing (verb
// "hold"), or sharing it with every other process ("share").
class HeldByOtherProcess {
  public:
    explicit HeldByOtherProcess(const fs::path& path, const wchar_t* verb = L"hold")
        : m_helper(StartHelper(verb, path)) {
        char ready = 0;
        DWORD n = 0;
        if (!::ReadFile(m_helper.hOutput, &ready, 1, &n, nullptr) || n != 1)
            ADD_FAILURE() << "the helper could not hold " << path
                          << "; exit code: " << FinishHelper(m_helper);
    }
    ~HeldByOtherProcess() { Release(); }
    HeldByOtherProcess(const HeldByOtherProcess&) = delete;
    HeldByOtherProcess& operator=(const HeldByOtherProcess&) = delete;

    void Release() {
        if (m_helper.process.hProcess) {
            EXPECT_EQ(FinishHelper(m_helper), 0u);
        }
    }

    DWORD ProcessId() const { return m_helper.process.dwProcessId; }

  private:
    Helper m_helper;
};

// Runs the conversion and returns the file error it raised; fails the test when none was raised.
// The names in a folder, sorted, as the system lists them.
std::vector<std::wstring> FolderNames(const fs::path& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((folder / L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// The English save to convert, the Traditional Chinese save it replaces, and the files that a
// conversion puts beside the latter.
struct SaveFolder {
    TempDir dir;
    fs::path en = dir / "en.dat";
    fs::path tc = dir / "tc.dat";
    fs::path backup = tc + ".bak";
    fs::path temporary = tc + ".qordata";

    const Bytes target{1, 2, 3, 4, 5, 6};
    const Bytes earlierBackup{9, 9, 9};

    SaveFolder() {
        WriteFileBytes(en, test::LongestVector().storedEn);
        WriteFileBytes(tc, target);
        WriteFileBytes(backup, earlierBackup);
    }
};

TEST(Win32Sharing, OpenFileKeepsOtherProcessesOut) {
    SaveFolder folder;
    for (unsigned mode : {unsigned{CFile::modeRead}, CFile::modeWrite | CFile::modeCreate}) {
        SCOPED_TRACE(mode);
        CFile file;
        file.OpenOrThrow(Wide(folder.tc), mode);
        EXPECT_EQ(OtherProcessOpenError(folder.tc), DWORD{ERROR_SHARING_VIOLATION});
        file.Close();
        EXPECT_EQ(OtherProcessOpenError(folder.tc), 0u);
    }
}

// A file that another process holds with no sharing stops the conversion with a sharing
// violation naming that file; what is on disk then depends on the step that met it. Once the
// other process lets go, the same conversion succeeds: the failed one left nothing open.
TEST(Win32Sharing, FileHeldByAnotherProcessIsNamedAndNothingIsLost) {
    enum Held { source, target, backup, temporary };
    const struct {
        const char* name;
        Held held;
        bool backupMade;  // the backup holds the target, not the earlier backup
    } cases[] = {
        {"source", source, false},
        {"target", target, false},
        {"earlier backup", backup, false},
        {"temporary file", temporary, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolder folder;
        const Bytes strayTemporary{7, 7};
        if (c.held == temporary)
            WriteFileBytes(folder.temporary, strayTemporary);
        const fs::path held[] = {folder.en, folder.tc, folder.backup, folder.temporary};
        {
            HeldByOtherProcess other(held[c.held]);
            const CFileException e = ConversionError(folder.en, folder.tc);
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
            EXPECT_EQ(e.m_lOsError, ERROR_SHARING_VIOLATION);
            EXPECT_EQ(e.m_strFileName, Wide(held[c.held]));
            EXPECT_NE(std::string(e.what()).find(Utf8FromWide(Wide(held[c.held]))),
                      std::string::npos);
        }
        EXPECT_EQ(ReadFileBytes(folder.en), test::LongestVector().storedEn);
        EXPECT_EQ(ReadFileBytes(folder.tc), folder.target);
        EXPECT_EQ(ReadFileBytes(folder.backup),
                  c.backupMade ? folder.target : folder.earlierBackup);
        if (c.held == temporary)
            EXPECT_EQ(ReadFileBytes(folder.temporary), strayTemporary);
        else
            EXPECT_FALSE(fs::exists(folder.temporary));

        EXPECT_TRUE(test::Converted(Wide(folder.en), Wide(folder.tc), ConversionDirection::EnToTc));
        EXPECT_EQ(ReadFileBytes(folder.tc), test::LongestVector().storedTc);
        EXPECT_EQ(ReadFileBytes(folder.backup), folder.target);
        EXPECT_FALSE(fs::exists(folder.temporary));
    }
}

// An entry of the Restart Manager's list, as RmGetList fills one in.
RM_PROCESS_INFO ListedProcess(DWORD dwProcessId, const wchar_t* szName) {
    RM_PROCESS_INFO process{};
    process.Process.dwProcessId = dwProcessId;
    ::wcsncpy(process.strAppName, szName, CCH_RM_MAX_APP_NAME);
    process.ApplicationType = RmMainWindow;
    return process;
}

struct ExpectedHolder {
    uint32_t nProcessId;
    WString strName;
};

// What the system answered, turned into the holders to name: every other process by its name and
// id, never this one, nothing from an answer that is not a success, and nothing past the list.
TEST(Win32Holders, ProcessListBecomesTheOtherHolders) {
    constexpr DWORD kSelf = 4242;
    RM_PROCESS_INFO unended = ListedProcess(77, L"");
    std::fill(std::begin(unended.strAppName), std::end(unended.strAppName), L'x');
    const std::vector<RM_PROCESS_INFO> gameAndSelf = {ListedProcess(1200, L"Vantarra TC"),
                                                      ListedProcess(kSelf, L"tessaly-cli.exe"),
                                                      ListedProcess(3300, L"Microsoft OneDrive")};
    const struct {
        const char* name;
        DWORD dwStatus;
        std::vector<RM_PROCESS_INFO> processes;
        UINT nFilled;
        std::vector<ExpectedHolder> expected;
    } cases[] = {
        {"the game and a sync program beside this process",
         ERROR_SUCCESS,
         gameAndSelf,
         3,
         {{1200, u"Vantarra TC"}, {3300, u"Microsoft OneDrive"}}},
        {"only this process", ERROR_SUCCESS, {ListedProcess(kSelf, L"Tessaly.exe")}, 1, {}},
        {"nobody", ERROR_SUCCESS, {}, 0, {}},
        {"fewer filled in than the list holds",
         ERROR_SUCCESS,
         gameAndSelf,
         1,
         {{1200, u"Vantarra TC"}}},
        {"more filled in than the list holds",
         ERROR_SUCCESS,
         {ListedProcess(1200, L"Game")},
         9,
         {{1200, u"Game"}}},
        {"a name that fills its whole array",
         ERROR_SUCCESS,
         {unended},
         1,
         {{77, WString(CCH_RM_MAX_APP_NAME + 1, u'x')}}},
        {"the list grew once more than asked for", ERROR_MORE_DATA, gameAndSelf, 3, {}},
        {"a system that cannot tell", ERROR_CALL_NOT_IMPLEMENTED, gameAndSelf, 3, {}},
        {"a session that failed", ERROR_INVALID_HANDLE, gameAndSelf, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FileHolder> holders =
            win32::HoldersFromProcessList(c.dwStatus, c.processes, c.nFilled, kSelf);
        ASSERT_EQ(holders.size(), c.expected.size());
        for (size_t i = 0; i < holders.size(); ++i) {
            EXPECT_EQ(holders[i].nProcessId, c.expected[i].nProcessId);
            EXPECT_EQ(holders[i].strName, c.expected[i].strName);
        }
    }
}

// A game that keeps its save open and shares it. Where the system tells (Windows), the game is
// named, never this process, and a conversion that does not go on past it is refused naming it;
// where it cannot (Wine), nothing is found and the conversion meets the open save as it always
// did. Once the game lets go, nobody is found and the save converts.
TEST(Win32Holders, GameSharingItsSaveIsNamedWhereTheSystemTells) {
    SaveFolder folder;
    {
        // This process holds it too, as the conversion itself may.
        const HANDLE own = ::CreateFileW(AsWide(folder.tc), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(own, INVALID_HANDLE_VALUE);
        HeldByOtherProcess game(folder.tc, L"share");
        const std::vector<FileHolder> holders = FindOtherProcessesHolding(Wide(folder.tc));
        for (const FileHolder& holder : holders) {
            EXPECT_EQ(holder.nProcessId, game.ProcessId());
            EXPECT_FALSE(holder.strName.empty());
        }
        EXPECT_LE(holders.size(), 1u);
        EXPECT_TRUE(FindOtherProcessesHolding(Wide(folder.dir / "missing.dat")).empty());

        ConversionQuestions questions = test::AnswerYes();
        questions.convertWhileHeld = nullptr;
        try {
            ConvertSave(Wide(folder.en), Wide(folder.tc), ConversionDirection::EnToTc, questions);
            ADD_FAILURE() << "converted over a save that another process holds";
        } catch (const SaveRefused& refusal) {
            EXPECT_FALSE(holders.empty());
            EXPECT_EQ(refusal.m_reason, Refusal::HeldOpen);
            EXPECT_EQ(refusal.m_strPath, Wide(folder.tc));
            ASSERT_EQ(refusal.m_holders.size(), 1u);
            EXPECT_EQ(refusal.m_holders[0].nProcessId, game.ProcessId());
        } catch (const CFileException& e) {
            EXPECT_TRUE(holders.empty());
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
            EXPECT_EQ(e.m_strFileName, Wide(folder.tc));
        }
        ::CloseHandle(own);
        EXPECT_EQ(ReadFileBytes(folder.tc), folder.target);
    }
    EXPECT_TRUE(FindOtherProcessesHolding(Wide(folder.tc)).empty());
    EXPECT_TRUE(test::Converted(Wide(folder.en), Wide(folder.tc), ConversionDirection::EnToTc));
    EXPECT_EQ(ReadFileBytes(folder.tc), test::LongestVector().storedTc);
}

TEST(Win32Backup, LongerEarlierBackupIsReplacedWhole) {
    SaveFolder folder;
    WriteFileBytes(folder.backup, Bytes(5000, 0xAA));
    test::Converted(Wide(folder.en), Wide(folder.tc), ConversionDirection::EnToTc);
    EXPECT_EQ(ReadFileBytes(folder.backup), folder.target);
    EXPECT_EQ(ReadFileBytes(folder.tc), test::LongestVector().storedTc);
}

// The backup and the temporary file take the whole target name plus a suffix, in the target's
// folder, whatever the characters of the path; after a conversion only the backup is left.
TEST(Win32Paths, BackupBesideTargetUnderSpacesAndChineseNames) {
    const struct {
        const char* source;
        const char* targetFolder;
        const char* targetName;
    } cases[] = {
        {"Morkessa/Skyreach/Savedata/save.dat", "Morkessa/Vantarra TC/Savedata", "save.dat"},
        {"英文版 存档/save.dat", "繁體中文 存檔", "存档 副本"},
        {"en save", "with space", "save.dat.old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir dir;
        const fs::path source = dir / c.source;
        const fs::path folder = dir / c.targetFolder;
        const fs::path target = folder / fs::u8path(c.targetName);
        fs::create_directories(source.parent_path());
        fs::create_directories(folder);
        WriteFileBytes(source, test::LongestVector().storedEn);
        WriteFileBytes(target, {1, 2, 3, 4, 5, 6});
        WriteFileBytes(target + ".qordata",
                       {7, 7});  // a stray temporary file, replaced and deleted

        test::Converted(Wide(source), Wide(target), ConversionDirection::EnToTc);
        const std::wstring name = fs::u8path(c.targetName).wstring();
        // The lock file goes with its holder, who marks it for deletion while still holding it.
        EXPECT_EQ(FolderNames(folder), (std::vector<std::wstring>{name, name + L".bak"}));
        EXPECT_EQ(ReadFileBytes(target), test::LongestVector().storedTc);
        EXPECT_EQ(ReadFileBytes(target + ".bak"), (Bytes{1, 2, 3, 4, 5, 6}));
    }
}

// A folder where a save is expected is refused as a folder, naming it.
TEST(Win32Paths, FolderInPlaceOfASave) {
    {
        SaveFolder folder;
        fs::remove(folder.tc);
        fs::create_directory(folder.tc);
        const CFileException e = ConversionError(folder.en, folder.tc);
        EXPECT_EQ(e.m_cause, CFileException::isFolder);
        EXPECT_EQ(e.m_operation, CFileException::opBackup);
        EXPECT_EQ(e.m_strFileName, Wide(folder.tc));
        EXPECT_TRUE(fs::is_directory(folder.tc));
        EXPECT_EQ(ReadFileBytes(folder.backup), folder.earlierBackup);
        EXPECT_FALSE(fs::exists(folder.temporary));
    }
    {
        SaveFolder folder;
        fs::remove(folder.en);
        fs::create_directory(folder.en);
        const CFileException e = ConversionError(folder.en, folder.tc);
        EXPECT_EQ(e.m_cause, CFileException::isFolder);
        EXPECT_EQ(e.m_operation, CFileException::opOpen);
        EXPECT_EQ(e.m_strFileName, Wide(folder.en));
        EXPECT_EQ(ReadFileBytes(folder.tc), folder.target);
        EXPECT_EQ(ReadFileBytes(folder.backup), folder.earlierBackup);
        EXPECT_FALSE(fs::exists(folder.temporary));
    }
}

// Clears the read-only attribute of every file in the folder when it goes, so that the folder
// can be removed.
struct WritableOnExit {
    const fs::path& folder;
    ~WritableOnExit() {
        for (const auto& name : FolderNames(folder))
            ::SetFileAttributesW((folder / name).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
};

void MakeReadOnly(const fs::path& path) {
    ASSERT_TRUE(::SetFileAttributesW(AsWide(path), FILE_ATTRIBUTE_READONLY));
}

// Named read-only, by its attribute, not as a denial that Controlled folder access would bring.
TEST(Win32ReadOnly, ReadOnlyTargetStopsInTheEncodeStepAndKeepsTheTemporaryFile) {
    SaveFolder folder;
    WritableOnExit writable{folder.dir.path()};
    MakeReadOnly(folder.tc);
    const CFileException e = ConversionError(folder.en, folder.tc);
    EXPECT_EQ(e.m_cause, CFileException::readOnlyFile);
    EXPECT_EQ(e.m_lOsError, ERROR_ACCESS_DENIED);
    EXPECT_EQ(e.m_operation, CFileException::opOpen);
    EXPECT_EQ(e.m_strFileName, Wide(folder.tc));
    EXPECT_EQ(ReadFileBytes(folder.tc), folder.target);
    EXPECT_EQ(ReadFileBytes(folder.backup), folder.target);
    EXPECT_EQ(ReadFileBytes(folder.temporary), test::LongestVector().plain);
}

// The backup is the program's own file: a read-only one left by an earlier run (as CopyFileW
// used to copy the attribute of a read-only target) does not stop every later conversion.
TEST(Win32ReadOnly, ReadOnlyEarlierBackupIsReplacedAndLeftWritable) {
    SaveFolder folder;
    WritableOnExit writable{folder.dir.path()};
    MakeReadOnly(folder.backup);
    EXPECT_TRUE(test::Converted(Wide(folder.en), Wide(folder.tc), ConversionDirection::EnToTc));
    EXPECT_EQ(ReadFileBytes(folder.tc), test::LongestVector().storedTc);
    EXPECT_EQ(ReadFileBytes(folder.backup), folder.target);
    EXPECT_EQ(::GetFileAttributesW(AsWide(folder.backup)) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_FALSE(fs::exists(folder.temporary));
}

TEST(Win32ReadOnly, ReadOnlySourceConverts) {
    SaveFolder folder;
    WritableOnExit writable{folder.dir.path()};
    MakeReadOnly(folder.en);
    EXPECT_TRUE(test::Converted(Wide(folder.en), Wide(folder.tc), ConversionDirection::EnToTc));
    EXPECT_EQ(ReadFileBytes(folder.tc), test::LongestVector().storedTc);
    EXPECT_EQ(::GetFileAttributesW(AsWide(folder.en)) & FILE_ATTRIBUTE_READONLY,
              DWORD{FILE_ATTRIBUTE_READONLY});
}

}  // namespace
}  // namespace tessaly
