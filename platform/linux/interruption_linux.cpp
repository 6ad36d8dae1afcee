#include "platform/interruption.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

namespace tessaly {

namespace {

// A run holds a handful at once: its lock, fresh files beside the save and in the history, and
// the temporary file.
constexpr int kSlots = 16;
constexpr size_t kPathBytes = 4096;

enum SlotState : int { kFree, kFilling, kReady };

// All zero until taken, so that the slots cost a run that takes none nothing: no start-up code
// writes them, and their pages are never touched.
struct Slot {
    std::atomic<int> state{kFree};
    // For a lock file: its descriptor, or kNotOpenYet; -1 for any other file. Set when taken.
    std::atomic<int> nLockFile{0};
    // The file exists (Created was called); until then a thread may be making it.
    std::atomic<bool> bMade{false};
    char path[kPathBytes] = {};
};

Slot g_slots[kSlots];
std::atomic<bool> g_installed{false};

// True when the lock file may go: this process can lock it (it holds it, or nobody does, so it
// is no other run's) and the name still leads to it.
bool LockFileIsOurs(int fd, const char* path) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    struct stat named {
    }, held{};
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 && ::lstat(path, &named) == 0 &&
           ::fstat(fd, &held) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

std::atomic<bool> g_interrupted{false};

// Removes the slot's file where it is this run's to remove. Async-signal-safe: open, close,
// fcntl, stat and unlink only.
void RemoveSlotFile(Slot& slot) {
    const int fd = slot.nLockFile.load();
    if (fd == CRemovedOnInterruption::kNotOpenYet) {
        // Opened anew: a description of its own, which this run's pending open does not lock.
        const int probe = ::open(slot.path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (probe >= 0 && LockFileIsOurs(probe, slot.path))
            ::unlink(slot.path);
        if (probe >= 0)
            ::close(probe);
    } else if (fd < 0 || LockFileIsOurs(fd, slot.path)) {
        ::unlink(slot.path);
    }
}

void RemoveReadySlotFiles() {
    for (Slot& slot : g_slots) {
        if (slot.state.load() == kReady)
            RemoveSlotFile(slot);
    }
}

// True while a registered file may be in the making on another thread.
bool AnyFileInTheMaking() {
    for (const Slot& slot : g_slots) {
        if (slot.state.load() == kReady && !slot.bMade.load())
            return true;
    }
    return false;
}

// Other threads go on while this runs: one that makes a registered file after its slot was
// looked at sees g_interrupted (set first) in Created and removes the file itself. One that has
// made the file but not yet called Created would leave it once the process ends, so the end
// waits, a fifth of a second at most, until every registered file is made or given up; what was
// made meanwhile by a thread that cannot go on (this one among them) goes in a second pass.
void OnInterruption(int nSignal) {
    g_interrupted = true;
    RemoveReadySlotFiles();
    const timespec step{0, 10 * 1000 * 1000};
    for (int i = 0; i < 20 && AnyFileInTheMaking(); ++i)
        ::nanosleep(&step, nullptr);
    RemoveReadySlotFiles();
    ::signal(nSignal, SIG_DFL);
    ::raise(nSignal);
}

// Takes a free slot for path; -1 when none is left or the path is too long.
int TakeSlot(const std::string& path, int nLockFile) {
    if (path.size() >= kPathBytes)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (g_slots[i].state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
            g_slots[i].nLockFile = nLockFile;
            g_slots[i].bMade = false;
            g_slots[i].state = kReady;
            return i;
        }
    }
    return -1;
}

// The signals that stop a run from outside: Ctrl+C, the system's or a launcher's stop, a closed
// terminal, and Ctrl+\.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

void RemoveFilesOnInterruption() {
    struct sigaction action {};
    action.sa_handler = OnInterruption;
    sigemptyset(&action.sa_mask);
    // All handled alike; one that comes while another is handled waits.
    for (const int nSignal : kStopSignals)
        sigaddset(&action.sa_mask, nSignal);
    for (const int nSignal : kStopSignals) {
        // A signal the program was started to ignore (nohup) stays ignored.
        struct sigaction before {};
        if (::sigaction(nSignal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(nSignal, &action, nullptr);
    }
    g_installed = true;
}

void CRemovedOnInterruption::Register(const WString& strPath) {
    Unregister();
    if (g_installed)
        m_nSlot = TakeSlot(Utf8FromWide(strPath), -1);
}

void CRemovedOnInterruption::RegisterLock(const WString& strPath, intptr_t nFile) {
    Unregister();
    if (g_installed)
        m_nSlot = TakeSlot(Utf8FromWide(strPath), static_cast<int>(nFile));
}

void CRemovedOnInterruption::SetLockFile(intptr_t nFile) noexcept {
    if (m_nSlot < 0)
        return;
    g_slots[m_nSlot].nLockFile = static_cast<int>(nFile);
    if (nFile >= 0)
        Created();
    else
        g_slots[m_nSlot].bMade = false;  // about to be closed and opened anew
}

void CRemovedOnInterruption::Created() noexcept {
    if (m_nSlot < 0)
        return;
    g_slots[m_nSlot].bMade = true;
    if (!g_interrupted.load())
        return;
    RemoveSlotFile(g_slots[m_nSlot]);
    for (;;)
        ::pause();
}

void CRemovedOnInterruption::Unregister() noexcept {
    if (m_nSlot < 0)
        return;
    g_slots[m_nSlot].state = kFree;
    m_nSlot = -1;
}

}  // namespace tessaly
