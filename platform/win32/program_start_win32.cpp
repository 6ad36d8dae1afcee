#include <algorithm>
#include <vector>

#include "platform/program_start.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

namespace {

// The standard handles as the child's own, passed on explicitly: a redirected stream (a pipe, a
// file) reaches the child only through an inheritable handle. Returns the distinct handles to
// inherit.
std::vector<HANDLE> PassStandardHandles(STARTUPINFOW* pStartup) {
    const DWORD ids[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE* targets[] = {&pStartup->hStdInput, &pStartup->hStdOutput, &pStartup->hStdError};
    std::vector<HANDLE> inherited;
    for (size_t i = 0; i < 3; ++i) {
        const HANDLE h = ::GetStdHandle(ids[i]);
        if (h && h != INVALID_HANDLE_VALUE &&
            ::SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) &&
            std::find(inherited.begin(), inherited.end(), h) == inherited.end())
            inherited.push_back(h);
        *targets[i] = h;
    }
    pStartup->dwFlags |= STARTF_USESTDHANDLES;
    return inherited;
}

// The attribute list that limits what the child inherits to the handles given, which must outlive
// the list.
class InheritOnly {
  public:
    explicit InheritOnly(std::vector<HANDLE>& handles) {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        m_buffer.resize(size);
        const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_buffer.data());
        if (!handles.empty() && ::InitializeProcThreadAttributeList(list, 1, 0, &size)) {
            m_list = list;
            if (!::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                             handles.data(), handles.size() * sizeof(HANDLE),
                                             nullptr, nullptr))
                Release();
        }
    }
    ~InheritOnly() { Release(); }
    InheritOnly(const InheritOnly&) = delete;
    InheritOnly& operator=(const InheritOnly&) = delete;

    // None when there is nothing to inherit, or the system could not make the list.
    LPPROC_THREAD_ATTRIBUTE_LIST List() const { return m_list; }

  private:
    void Release() {
        if (m_list)
            ::DeleteProcThreadAttributeList(m_list);
        m_list = nullptr;
    }

    std::vector<unsigned char> m_buffer;
    LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
};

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
    // Only the standard handles: an inheritable handle follow holds (a file of its own, one it
    // inherited from the launcher) is not the game's.
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    std::vector<HANDLE> handles = PassStandardHandles(&startup.StartupInfo);
    const InheritOnly inherit(handles);
    startup.lpAttributeList = inherit.List();
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, inherit.List() != nullptr,
                          inherit.List() ? EXTENDED_STARTUPINFO_PRESENT : 0, nullptr, nullptr,
                          &startup.StartupInfo, &info)) {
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
    return win32::ModuleFileName();
}

void CloseOwnConsoleWindow() {
    // Only this process on the console: it was made for it, and nobody reads it.
    DWORD processes[2];
    if (::GetConsoleProcessList(processes, 2) == 1)
        ::FreeConsole();
}

}  // namespace tessaly
