// The Win32 file layer under Win32 rules: files held by another process, backups over earlier
// backups, the names of the backup and the temporary file, paths beyond ASCII, folders where files
// are expected, and read-only files (suite Win32ReadOnly; Wine lets root write through read-only
// attributes, so those cases need an unprivileged user there).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "platform/file.h"
#include "platform/file_exception.h"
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

// Another process holding a file open with no sharing for as long as this object lives.
class HeldByOtherProcess {
  public:
    explicit HeldByOtherProcess(const fs::path& path) : m_helper(StartHelper(L"hold", path)) {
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

TEST(Win32ReadOnly, ReadOnlyTargetStopsInTheEncodeStepAndKeepsTheTemporaryFile) {
    SaveFolder folder;
    WritableOnExit writable{folder.dir.path()};
    MakeReadOnly(folder.tc);
    const CFileException e = ConversionError(folder.en, folder.tc);
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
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
