// The embedded package's resource and the hidden file it is written to, through Win32.
#include "package/package_resource.h"
#include "package/resource_writer.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

bool WriteBytesToHiddenFile(const WString& strPath, const void* pBytes, uint32_t dwSize) {
    win32::CHandle file(::CreateFileW(win32::AsWide(strPath), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!file.IsValid())
        return false;
    DWORD written = 0;
    const BOOL bWritten = ::WriteFile(file.Get(), pBytes, dwSize, &written, nullptr);
    // Closed here rather than by the owner, so that a failing close counts as a failed write.
    const BOOL bClosed = ::CloseHandle(file.Release());
    return bWritten && written == dwSize && bClosed;
}

int WriteResourceToFile(const WString& strPath) {
    const HMODULE hModule = ::GetModuleHandleW(nullptr);
    const HRSRC hResource = ::FindResourceW(hModule, MAKEINTRESOURCEW(IDR_INFO_PACKAGE), L"DATA");
    if (!hResource)
        return 0;
    // A module's resources stay mapped as long as the module: nothing to release.
    const HGLOBAL hData = ::LoadResource(hModule, hResource);
    const void* pBytes = hData ? ::LockResource(hData) : nullptr;
    const DWORD dwSize = ::SizeofResource(hModule, hResource);
    if (!pBytes)
        return 0;
    return WriteBytesToHiddenFile(strPath, pBytes, dwSize) ? 1 : 0;
}

}  // namespace tessaly
