#include "platform/win32/windows_support.h"

#include <vector>

namespace tessaly::win32 {

WString ModuleFileName(HMODULE hModule) {
    // A long path comes back cut to the buffer's size; grow until the whole path fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD nLength =
            ::GetModuleFileNameW(hModule, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (nLength == 0)
            return {};
        if (nLength < buffer.size())
            return FromWide(buffer.data(), nLength);
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<FileState> StateOfHandle(HANDLE hFile) {
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandle(hFile, &info) ||
        !::GetFileInformationByHandleEx(hFile, FileBasicInfo, &basic, sizeof basic))
        return std::nullopt;
    FileState state;
    state.identity =
        FileIdentity{info.dwVolumeSerialNumber,
                     (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    state.nSize = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // The change time moves with every write, as POSIX's ctime; FAT keeps none, only the last
    // write's.
    state.nChangeTime =
        basic.ChangeTime.QuadPart != 0 ? basic.ChangeTime.QuadPart : basic.LastWriteTime.QuadPart;
    return state;
}

}  // namespace tessaly::win32
