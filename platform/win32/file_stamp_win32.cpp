#include <windows.h>

#include "platform/file_stamp.h"
#include "platform/win32/windows_support.h"

namespace tessaly {

namespace {

HANDLE Handle(const CFile& file) {
    return reinterpret_cast<HANDLE>(file.NativeHandle());
}

}  // namespace

std::optional<FileStamp> QueryFileStamp(const CFile& file) {
    FILETIME written{};
    if (!::GetFileTime(Handle(file), nullptr, nullptr, &written))
        return std::nullopt;
    const uint64_t nTicks =
        (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    FileStamp stamp;
    stamp.nModifiedSeconds = win32::UnixSecondsFromFileTime(written);
    stamp.nModifiedNanos = static_cast<uint32_t>(nTicks % win32::kFileTimeTicksPerSecond) * 100;
    return stamp;
}

bool GiveOwnership(CFile&, const FileStamp&) {
    // A new file beside the save inherits the folder's rights, as the save did, and belongs to
    // the user who runs the program, as a save the game writes anew would.
    return true;
}

bool GiveModifiedTime(CFile& file, const FileStamp& stamp) {
    const std::optional<FILETIME> seconds = win32::FileTimeFromUnixSeconds(stamp.nModifiedSeconds);
    if (!seconds)
        return false;
    const uint64_t nTicks =
        ((static_cast<uint64_t>(seconds->dwHighDateTime) << 32) | seconds->dwLowDateTime) +
        stamp.nModifiedNanos / 100;
    FILETIME written{static_cast<DWORD>(nTicks), static_cast<DWORD>(nTicks >> 32)};
    return ::SetFileTime(Handle(file), nullptr, nullptr, &written) != FALSE;
}

}  // namespace tessaly
