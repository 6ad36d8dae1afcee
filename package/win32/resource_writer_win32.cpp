// The embedded package's resource and the hidden file it is written to, through Win32.
#include <windows.h>

#include "package/resource_writer.h"

namespace tessaly {

namespace {

constexpr WORD kPackageResourceId = 131;

}  // namespace

int WriteBytesToHiddenFile(const WString& strPath, const void* pBytes, uint32_t dwSize) {
    const HANDLE hFile =
        ::CreateFileW(reinterpret_cast<const wchar_t*>(strPath.c_str()), GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    const BOOL bWritten = ::WriteFile(hFile, pBytes, dwSize, &written, nullptr);
    const BOOL bClosed = ::CloseHandle(hFile);
    return bWritten && written == dwSize && bClosed ? 1 : 0;
}

int WriteResourceToFile(const WString& strPath) {
    const HMODULE hModule = ::GetModuleHandleW(nullptr);
    const HRSRC hResource = ::FindResourceW(hModule, MAKEINTRESOURCEW(kPackageResourceId), L"DATA");
    if (!hResource)
        return 0;
    const HGLOBAL hData = ::LoadResource(hModule, hResource);
    const void* pBytes = hData ? ::LockResource(hData) : nullptr;
    const DWORD dwSize = ::SizeofResource(hModule, hResource);
    if (!pBytes)
        return 0;
    return WriteBytesToHiddenFile(strPath, pBytes, dwSize);
}

}  // namespace tessaly
