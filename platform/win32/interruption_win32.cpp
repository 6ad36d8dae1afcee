#include "platform/interruption.h"

#include <atomic>

#include "platform/win32/windows_support.h"

namespace tessaly {

namespace {

// A run holds a handful at once: its lock, fresh files beside the save and in the history, and
// the temporary file.
constexpr int kSlots = 16;

// A file the console's stop removes: by its lock's handle (marked for deletion, as a release
// does) or by its name. Fresh files need neither: they are removed on close from their creation.
struct Slot {
    bool bTaken = false;
    WString strPath;
    HANDLE hLock = nullptr;  // a lock file's handle once open; null for other files
    bool bLock = false;
};

// Guards the slots; the console's stop takes it and never gives it back, so that no thread
// registers, unregisters or creates anything after it looked.
SRWLOCK g_lock = SRWLOCK_INIT;
Slot g_slots[kSlots];
std::atomic<bool> g_installed{false};

// Marks the lock file for deletion where it is this run's to remove: held by this run, or (not
// open yet here, or not locked yet) held by nobody, so that a lock another run holds stays.
void RemoveLockFile(const Slot& slot) {
    FILE_DISPOSITION_INFO remove{TRUE};
    if (slot.hLock) {
        // Unlocked only where this handle holds the lock; locked only where nobody does.
        OVERLAPPED at{};
        if (::UnlockFileEx(slot.hLock, 0, 1, 0, &at) ||
            ::LockFileEx(slot.hLock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &at))
            ::SetFileInformationByHandle(slot.hLock, FileDispositionInfo, &remove, sizeof remove);
        return;
    }
    const win32::CHandle probe(
        ::CreateFileW(win32::AsWide(slot.strPath), GENERIC_READ | GENERIC_WRITE | DELETE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    OVERLAPPED at{};
    if (probe.IsValid() &&
        ::LockFileEx(probe.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &at))
        ::SetFileInformationByHandle(probe.Get(), FileDispositionInfo, &remove, sizeof remove);
}

void RemoveSlotFile(const Slot& slot) {
    if (slot.bLock) {
        RemoveLockFile(slot);
        return;
    }
    // A file this run has open without sharing stays until the process ends; one made removed
    // on close goes then.
    ::DeleteFileW(win32::AsWide(slot.strPath));
}

// Ctrl+C, Ctrl+Break, the console closed, the user logging off: the run ends as a kill would,
// with what it registered removed and the save as one rename left it, old or new.
BOOL WINAPI OnConsoleStop(DWORD dwEvent) {
    switch (dwEvent) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            break;
        default:
            return FALSE;
    }
    ::AcquireSRWLockExclusive(&g_lock);
    for (const Slot& slot : g_slots) {
        if (slot.bTaken)
            RemoveSlotFile(slot);
    }
    // The other threads end here, between two system calls: a rename is whole or not made.
    ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

// Takes a free slot; -1 when none is left.
int TakeSlot(const WString& strPath, bool bLock) {
    ::AcquireSRWLockExclusive(&g_lock);
    int taken = -1;
    for (int i = 0; i < kSlots && taken < 0; ++i) {
        if (!g_slots[i].bTaken) {
            g_slots[i] = Slot{true, strPath, nullptr, bLock};
            taken = i;
        }
    }
    ::ReleaseSRWLockExclusive(&g_lock);
    return taken;
}

}  // namespace

void RemoveFilesOnInterruption() {
    if (::SetConsoleCtrlHandler(OnConsoleStop, TRUE))
        g_installed = true;
}

void CRemovedOnInterruption::Register(const WString& strPath) {
    Unregister();
    if (g_installed)
        m_nSlot = TakeSlot(strPath, false);
}

void CRemovedOnInterruption::RegisterLock(const WString& strPath, intptr_t nFile) {
    Unregister();
    if (g_installed)
        m_nSlot = TakeSlot(strPath, true);
    SetLockFile(nFile);
}

void CRemovedOnInterruption::SetLockFile(intptr_t nFile) noexcept {
    if (m_nSlot < 0)
        return;
    ::AcquireSRWLockExclusive(&g_lock);
    g_slots[m_nSlot].hLock = nFile < 0 ? nullptr : reinterpret_cast<HANDLE>(nFile);
    ::ReleaseSRWLockExclusive(&g_lock);
}

// The slots' lock orders it after any stop: a stop that came first ends the process here.
void CRemovedOnInterruption::Created() noexcept {
    if (m_nSlot < 0)
        return;
    ::AcquireSRWLockExclusive(&g_lock);
    ::ReleaseSRWLockExclusive(&g_lock);
}

void CRemovedOnInterruption::Unregister() noexcept {
    if (m_nSlot < 0)
        return;
    ::AcquireSRWLockExclusive(&g_lock);
    g_slots[m_nSlot] = Slot{};
    ::ReleaseSRWLockExclusive(&g_lock);
    m_nSlot = -1;
}

}  // namespace tessaly
