#include "platform/program_start.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

namespace {

// The standard handles as the child's own, passed on explicitly: a redirected stream (a pipe, a
// file) reaches the child only through an inheritable handle.
void PassStandardHandles(STARTUPINFOW* pStartup) {
    const DWORD ids[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE* targets[] = {&pStartup->hStdInput, &pStartup->hStdOutput, &pStartup->hStdError};
    for (size_t i = 0; i < 3; ++i) {
        const HANDLE h = ::GetStdHandle(ids[i]);
        if (h && h != INVALID_HANDLE_VALUE)
            ::SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        *targets[i] = h;
    }
    pStartup->dwFlags |= STARTF_USESTDHANDLES;
}

}  // namespace

std::optional<int> RunProgramInPlace(const std::vector<NativeArgument>& args, int32_t* pOsError) {
    if (args.empty()) {
        *pOsError = ERROR_FILE_NOT_FOUND;
        return std::nullopt;
    }
    // CreateProcessW may write into the command line: a copy of its own.
    WString line = WindowsCommandLine(args);
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PassStandardHandles(&startup);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &info)) {
        *pOsError = static_cast<int32_t>(::GetLastError());
        return std::nullopt;
    }
    const win32::CHandle process(info.hProcess);
    const win32::CHandle thread(info.hThread);
    ::WaitForSingleObject(process.Get(), INFINITE);
    DWORD dwCode = 0;
    if (!::GetExitCodeProcess(process.Get(), &dwCode)) {
        *pOsError = static_cast<int32_t>(::GetLastError());
        return std::nullopt;
    }
    return static_cast<int>(dwCode);
}

WString OwnProgramPath() {
    return ModuleFileName();
}

void CloseOwnConsoleWindow() {
    // Only this process on the console: it was made for it, and nobody reads it.
    DWORD processes[2];
    if (::GetConsoleProcessList(processes, 2) == 1)
        ::FreeConsole();
}

}  // namespace tessaly
