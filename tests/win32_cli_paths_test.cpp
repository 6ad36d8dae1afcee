// tessaly-cli.exe given paths as Windows players type and paste them: names beside the save come
// from the path as Windows resolves it, a device's name is named a device, and a path in quotes
// (Explorer's "Copy as path") is taken as the window takes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/save_fixtures.h"

namespace tessaly::test {
namespace {

fs::path Cli() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return fs::path(self).parent_path().parent_path() / L"tools" / L"cli" / L"tessaly-cli.exe";
}

struct Ran {
    DWORD nExitCode;
    std::string strOutput;
};

// Runs tessaly-cli.exe with the command line's arguments as given (quotes included).
Ran RunCli(const std::wstring& strArgs, const fs::path& folder) {
    const fs::path output = folder / L"output.txt";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE file = ::CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
    std::wstring line = L"\"" + Cli().wstring() + L"\" " + strArgs;
    PROCESS_INFORMATION info{};
    const bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &info);
    ::CloseHandle(file);
    EXPECT_TRUE(started);
    DWORD code = 0xBAD;
    if (started) {
        ::WaitForSingleObject(info.hProcess, INFINITE);
        ::GetExitCodeProcess(info.hProcess, &code);
        ::CloseHandle(info.hProcess);
        ::CloseHandle(info.hThread);
    }
    return {code, Content(output)};
}

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The target spelled in the ways Windows takes for one file: one save, one backup, one history.
TEST(Win32CliPaths, SpellingsOfOneSaveShareItsBackupAndHistory) {
    const struct {
        const char* name;
        std::wstring target;  // %D for the folder
    } cases[] = {
        {"a trailing dot", L"\"%D\\tc.dat.\""},
        {"a trailing space", L"\"%D\\tc.dat \""},
        {"forward slashes", L"\"%D/tc.dat\""},
        {"in quotes, as Explorer's Copy as path gives it", L"\"\\\"%D\\tc.dat\\\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const ScopedEnv history("LOCALAPPDATA", (dir / "AppData").string().c_str());
        fs::create_directories(dir / "AppData");
        PutFile(dir / "en.dat", MakeSave(EDITION_EN, 900, 0x1234, 1));
        const Bytes before = MakeSave(EDITION_TC, 900, 0x4321, 2);
        PutFile(dir / "tc.dat", before);
        std::wstring target = c.target;
        target.replace(target.find(L"%D"), 2, dir.path().wstring());
        const std::wstring source = L"\"" + (dir / "en.dat").wstring() + L"\"";
        Ran r = RunCli(L"en-to-tc " + source + L" " + target, dir.path());
        EXPECT_EQ(r.nExitCode, 0u) << r.strOutput;
        EXPECT_EQ(Content(dir / "tc.dat"), Text(MakeSave(EDITION_TC, 900, 0x1234, 1)));
        EXPECT_EQ(Content(dir / "tc.dat.bak"), Text(before));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().u8string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"AppData", "en.dat", "output.txt", "tc.dat",
                                                   "tc.dat.bak"}));
        // Undone by its plain name: the history kept it under that one.
        r = RunCli(L"restore \"" + (dir / "tc.dat").wstring() + L"\"", dir.path());
        EXPECT_EQ(r.nExitCode, 0u) << r.strOutput;
        EXPECT_EQ(Content(dir / "tc.dat"), Text(before));
    }
}

TEST(Win32CliPaths, DeviceNamesAreNamedDevices) {
    const TempDir dir;
    PutFile(dir / "en.dat", MakeSave(EDITION_EN, 900, 0x1234, 1));
    const std::wstring source = L"\"" + (dir / "en.dat").wstring() + L"\"";
    for (const std::wstring& target :
         {std::wstring(L"NUL"), std::wstring(L"COM1"), (dir / "con.dat").wstring()}) {
        SCOPED_TRACE(Utf8FromWide(std::u16string(target.begin(), target.end())));
        const Ran r = RunCli(L"en-to-tc " + source + L" \"" + target + L"\"", dir.path());
        EXPECT_EQ(r.nExitCode, 1u);
        EXPECT_NE(r.strOutput.find(" is a name Windows keeps for a device (such as NUL, CON or "
                                   "COM1); in no folder is it a file. Choose another path for "
                                   "the save."),
                  std::string::npos)
            << r.strOutput;
    }
}

}  // namespace
}  // namespace tessaly::test
