#include "platform/win32/open_file_holders_win32.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <optional>

#include "platform/file_system.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

namespace win32 {

std::vector<FileHolder> HoldersFromProcessList(DWORD dwStatus,
                                               const std::vector<RM_PROCESS_INFO>& processes,
                                               UINT nFilled, DWORD dwOwnProcessId) {
    std::vector<FileHolder> holders;
    if (dwStatus != ERROR_SUCCESS)
        return holders;
    const size_t nCount = std::min<size_t>(nFilled, processes.size());
    for (size_t i = 0; i < nCount; ++i) {
        const RM_PROCESS_INFO& process = processes[i];
        if (process.Process.dwProcessId == dwOwnProcessId)
            continue;
        const size_t nNameLength = ::wcsnlen(process.strAppName, std::size(process.strAppName));
        holders.push_back(FileHolder{static_cast<uint32_t>(process.Process.dwProcessId),
                                     FromWide(process.strAppName, nNameLength)});
    }
    return holders;
}

}  // namespace win32

namespace {

// The list may grow between two calls; after this many answers of "more", nothing is found.
constexpr int kListAttempts = 4;
// Far more processes than hold one save; a larger count asked for is taken for a broken answer.
constexpr UINT kMostProcesses = 1024;

// Ends a Restart Manager session when it goes.
class CRestartSession {
  public:
    CRestartSession() {
        WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
        m_bStarted = ::RmStartSession(&m_dwHandle, 0, key) == ERROR_SUCCESS;
    }
    ~CRestartSession() {
        if (m_bStarted)
            ::RmEndSession(m_dwHandle);
    }
    CRestartSession(const CRestartSession&) = delete;
    CRestartSession& operator=(const CRestartSession&) = delete;

    bool IsStarted() const { return m_bStarted; }
    DWORD Handle() const { return m_dwHandle; }

  private:
    DWORD m_dwHandle = 0;
    bool m_bStarted = false;
};

}  // namespace

std::vector<FileHolder> FindOtherProcessesHolding(const WString& strPath) {
    // The Restart Manager takes full paths only.
    const std::optional<WString> strFullPath = ResolvePath(strPath);
    if (!strFullPath)
        return {};
    CRestartSession session;
    if (!session.IsStarted())
        return {};
    LPCWSTR files[] = {win32::AsWide(*strFullPath)};
    if (::RmRegisterResources(session.Handle(), 1, files, 0, nullptr, 0, nullptr) != ERROR_SUCCESS)
        return {};
    std::vector<RM_PROCESS_INFO> processes;
    DWORD dwStatus = ERROR_MORE_DATA;
    UINT nFilled = 0;
    for (int attempt = 0; attempt < kListAttempts && dwStatus == ERROR_MORE_DATA; ++attempt) {
        UINT nNeeded = 0;
        nFilled = static_cast<UINT>(processes.size());
        DWORD dwRebootReasons = 0;
        dwStatus = ::RmGetList(session.Handle(), &nNeeded, &nFilled,
                               processes.empty() ? nullptr : processes.data(), &dwRebootReasons);
        if (dwStatus == ERROR_MORE_DATA) {
            if (nNeeded > kMostProcesses)
                return {};
            // Room for a few more, in case others open the file before the next call.
            processes.resize(nNeeded + 4);
        }
    }
    return win32::HoldersFromProcessList(dwStatus, processes, nFilled, ::GetCurrentProcessId());
}

}  // namespace tessaly
