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

}  // namespace tessaly::win32
