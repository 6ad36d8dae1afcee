// What every Win32 file of the program needs: the UTF-16 casts, the module's file name, FILETIME,
// and owners for the kernel's handles, each released in its destructor (CUniqueResource, on which
// winui/window_owners.h builds the window code's). Private to the Win32 code: nothing portable
// includes it.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <shlobj.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/file_identity.h"
#include "platform/wide_string.h"

namespace tessaly::win32 {

// The identity, size and change time of an open file; none when the system cannot tell them.
std::optional<FileState> StateOfHandle(HANDLE hFile);

// WString and the system's wchar_t are both UTF-16 on Windows; only the C++ types differ.
inline const wchar_t* AsWide(const WString& strText) {
    return reinterpret_cast<const wchar_t*>(strText.c_str());
}
inline WString FromWide(const wchar_t* pszText) {
    return pszText ? WString(reinterpret_cast<const char16_t*>(pszText)) : WString();
}
inline WString FromWide(const wchar_t* pText, size_t nLength) {
    return WString(reinterpret_cast<const char16_t*>(pText), nLength);
}

// The full path of a module's file (null: the program's own), however long; empty on failure.
WString ModuleFileName(HMODULE hModule = nullptr);

// FILETIME counts 100 ns steps from 1601-01-01 UTC; these seconds lie between that and 1970.
constexpr int64_t kFileTimeSecondsTo1970 = INT64_C(11644473600);
constexpr uint64_t kFileTimeTicksPerSecond = 10000000u;

// A FILETIME as whole seconds since 1970-01-01 00:00 UTC.
inline int64_t UnixSecondsFromFileTime(const FILETIME& ft) {
    const uint64_t nTicks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return static_cast<int64_t>(nTicks / kFileTimeTicksPerSecond) - kFileTimeSecondsTo1970;
}

// Seconds since 1970 as a FILETIME; none for a moment before 1601 or beyond what FILETIME holds.
inline std::optional<FILETIME> FileTimeFromUnixSeconds(int64_t nSeconds) {
    if (nSeconds < -kFileTimeSecondsTo1970 ||
        nSeconds >
            INT64_MAX / static_cast<int64_t>(kFileTimeTicksPerSecond) - kFileTimeSecondsTo1970)
        return std::nullopt;
    const uint64_t nTicks =
        static_cast<uint64_t>(nSeconds + kFileTimeSecondsTo1970) * kFileTimeTicksPerSecond;
    return FILETIME{static_cast<DWORD>(nTicks & 0xFFFFFFFFu), static_cast<DWORD>(nTicks >> 32)};
}

// Owns one handle of the kind Traits describes (its type, its invalid values, how it is
// released) and releases it in its destructor; movable, not copyable.
template <typename Traits>
class CUniqueResource {
  public:
    using Handle = typename Traits::Handle;

    CUniqueResource() = default;
    explicit CUniqueResource(Handle h) noexcept : m_h(h) {}
    ~CUniqueResource() { Reset(); }
    CUniqueResource(CUniqueResource&& other) noexcept : m_h(other.Release()) {}
    CUniqueResource& operator=(CUniqueResource&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    CUniqueResource(const CUniqueResource&) = delete;
    CUniqueResource& operator=(const CUniqueResource&) = delete;

    Handle Get() const noexcept { return m_h; }
    bool IsValid() const noexcept { return Traits::IsValid(m_h); }
    // Gives the handle up to the caller, who releases it from now on.
    Handle Release() noexcept { return std::exchange(m_h, Traits::Invalid()); }
    // Releases the handle held, if any, and holds h instead.
    void Reset(Handle h = Traits::Invalid()) noexcept {
        if (Traits::IsValid(m_h))
            Traits::Close(m_h);
        m_h = h;
    }

  private:
    Handle m_h = Traits::Invalid();
};

// A kernel object's handle: a file, a lock file, a process. CreateFileW gives
// INVALID_HANDLE_VALUE on failure, most other functions null; neither is released.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Handle h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(Handle h) { ::CloseHandle(h); }
};
using CHandle = CUniqueResource<KernelHandleTraits>;

// A search of FindFirstFileW, ended by FindClose.
struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Handle h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(Handle h) { ::FindClose(h); }
};
using CFindHandle = CUniqueResource<FindHandleTraits>;

// A shell item list (PIDL) that the shell allocated for the caller.
struct ItemIdListTraits {
    using Handle = LPITEMIDLIST;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::ILFree(h); }
};
using CItemIdList = CUniqueResource<ItemIdListTraits>;

}  // namespace tessaly::win32
