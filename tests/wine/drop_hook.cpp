// A WH_GETMESSAGE hook that runs inside Tessaly.exe: it turns the driver's drop request into a
// WM_DROPFILES whose drop lives in the program's own memory, as the shell makes one for a real
// drop of files from another program.
#include <windows.h>

#include <cstring>

#include "tests/wine/drop_hook.h"

namespace {

// The drop in a new block of the program's memory, or null.
HGLOBAL CopyDrop(SIZE_T nBytes) {
    const HANDLE hMemory = ::OpenFileMappingW(FILE_MAP_READ, FALSE, e2e::kDropMemoryName);
    if (!hMemory)
        return nullptr;
    HGLOBAL hDrop = nullptr;
    if (const void* pShared = ::MapViewOfFile(hMemory, FILE_MAP_READ, 0, 0, nBytes)) {
        hDrop = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
        if (void* p = hDrop ? ::GlobalLock(hDrop) : nullptr) {
            std::memcpy(p, pShared, nBytes);
            ::GlobalUnlock(hDrop);
        }
        ::UnmapViewOfFile(pShared);
    }
    ::CloseHandle(hMemory);
    return hDrop;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    DropHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    static const UINT nRequest = ::RegisterWindowMessageW(e2e::kDropRequestMessage);
    auto* pMsg = reinterpret_cast<MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && pMsg->message == nRequest) {
        if (const HGLOBAL hDrop = CopyDrop(static_cast<SIZE_T>(pMsg->lParam))) {
            pMsg->message = WM_DROPFILES;
            pMsg->wParam = reinterpret_cast<WPARAM>(hDrop);
            pMsg->lParam = 0;
        }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}
