// tessaly-cli.exe in a Windows console: its Chinese words on the screen whatever the console's
// code page, which it leaves as it found it; and Ctrl+C, which ends it as a kill would, with
// nothing of the run left behind. Wine makes a console only where it has a display: the tests
// run on their own under a virtual one.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/save_fixtures.h"

namespace tessaly::test {
namespace {

fs::path TestFolder() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return fs::path(self).parent_path();
}

// A console of the test's own, at the given code page, shared by the programs it starts; the one
// the test had before afterwards.
class TestConsole {
  public:
    explicit TestConsole(UINT nCodePage) {
        ::FreeConsole();
        m_bMade = ::AllocConsole() != FALSE && ::SetConsoleOutputCP(nCodePage) != FALSE;
    }
    ~TestConsole() { ::FreeConsole(); }
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

    bool Made() const { return m_bMade; }

    // What the screen shows, every row joined.
    static std::wstring Screen() {
        const HANDLE out =
            ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ::GetConsoleScreenBufferInfo(out, &info);
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        std::wstring text(cells, L' ');
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(out, text.data(), cells, COORD{0, 0}, &read);
        ::CloseHandle(out);
        text.resize(read);
        return text;
    }

  private:
    bool m_bMade = false;
};

// Starts the program on the test's console; flags as CreateProcessW takes them.
PROCESS_INFORMATION StartOnConsole(const fs::path& program, const std::wstring& strArgs,
                                   DWORD flags = 0) {
    std::wstring line = L"\"" + program.wstring() + L"\" " + strArgs;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr,
                                 nullptr, &startup, &info));
    return info;
}

DWORD WaitForEnd(const PROCESS_INFORMATION& info) {
    EXPECT_EQ(::WaitForSingleObject(info.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 0xBAD;
    ::GetExitCodeProcess(info.hProcess, &code);
    ::CloseHandle(info.hProcess);
    ::CloseHandle(info.hThread);
    return code;
}

TEST(Win32Console, ChineseWordsShowAtCodePage936WhichStays) {
    const TestConsole console(936);
    ASSERT_TRUE(console.Made());
    // A save's name in Chinese, in the message about it.
    const TempDir dir;
    const fs::path save = dir / "\xe7\xb9\x81\xe4\xb8\xad\xe5\xad\x98\xe6\xaa\x94.dat";
    const fs::path cli = TestFolder().parent_path() / L"tools" / L"cli" / L"tessaly-cli.exe";
    WaitForEnd(StartOnConsole(cli, L"check \"" + save.wstring() + L"\""));
    const std::wstring screen = TestConsole::Screen();
    EXPECT_NE(screen.find(save.wstring() + L" was not found."), std::wstring::npos)
        << Utf8FromWide(std::u16string(screen.begin(), screen.end()));
    EXPECT_EQ(::GetConsoleOutputCP(), 936u);
}

// The test's own stop: Ctrl+C goes to every program on the console, the test among them.
BOOL WINAPI IgnoreStop(DWORD) {
    return TRUE;
}

// Stopped as the first file it made is about to be kept: its fresh files, temporary file and lock
// go, and the saves are as they were.
TEST(Win32Console, CtrlCLeavesNothingOfTheRun) {
    const TestConsole console(437);
    ASSERT_TRUE(console.Made());
    ::SetConsoleCtrlHandler(IgnoreStop, TRUE);
    const TempDir dir;
    PutFile(dir / "en.dat", MakeSave(EDITION_EN, 900, 0x1234, 1));
    PutFile(dir / "tc.dat", MakeSave(EDITION_TC, 900, 0x4321, 2));
    const std::string tcBefore = Content(dir / "tc.dat");
    const ScopedEnv history("LOCALAPPDATA", (dir / "AppData").string().c_str());
    fs::create_directories(dir / "AppData");
    // The copy of the program with the hook that waits before a file is kept.
    const ScopedEnv hooked("TESSALY_SYNCED_ROOT", (dir / "elsewhere").string().c_str());
    const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, L"TessalyTestCtrlC");
    const ScopedEnv pause("TESSALY_PAUSE_AT_RENAME", "TessalyTestCtrlC");
    const PROCESS_INFORMATION info =
        StartOnConsole(TestFolder() / L"synced" / L"tessaly-cli.exe",
                       L"en-to-tc \"" + (dir / "en.dat").wstring() + L"\" \"" +
                           (dir / "tc.dat").wstring() + L"\"");
    const HANDLE waits[] = {event, info.hProcess};
    ASSERT_EQ(::WaitForMultipleObjects(2, waits, FALSE, 60000), WAIT_OBJECT_0);
    ::CloseHandle(event);
    EXPECT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    EXPECT_EQ(WaitForEnd(info), static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
    ::SetConsoleCtrlHandler(IgnoreStop, FALSE);
    EXPECT_EQ(Content(dir / "tc.dat"), tcBefore);
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().u8string();
        if (name.find(".~") != std::string::npos || name.find(".qordata") != std::string::npos ||
            name.find(".lock") != std::string::npos)
            left.push_back(entry.path().u8string());
    }
    EXPECT_EQ(left, std::vector<std::string>{});
}

}  // namespace
}  // namespace tessaly::test
