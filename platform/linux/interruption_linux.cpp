#include "platform/interruption.h"

#include <signal.h>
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

struct Slot {
    std::atomic<int> state{kFree};
    char path[kPathBytes];
};

Slot g_slots[kSlots];
std::atomic<bool> g_installed{false};

// Async-signal-safe: unlink, signal and raise only.
void OnInterruption(int nSignal) {
    for (Slot& slot : g_slots)
        if (slot.state.load() == kReady)
            ::unlink(slot.path);
    ::signal(nSignal, SIG_DFL);
    ::raise(nSignal);
}

}  // namespace

void RemoveFilesOnInterruption() {
    struct sigaction action {};
    action.sa_handler = OnInterruption;
    sigemptyset(&action.sa_mask);
    // Both handled alike; one that comes while the other is handled waits.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    g_installed = true;
}

void CRemovedOnInterruption::Register(const WString& strPath) {
    Unregister();
    if (!g_installed)
        return;
    const std::string path = Utf8FromWide(strPath);
    if (path.size() >= kPathBytes)
        return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (g_slots[i].state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
            g_slots[i].state = kReady;
            m_nSlot = i;
            return;
        }
    }
}

void CRemovedOnInterruption::Unregister() noexcept {
    if (m_nSlot < 0)
        return;
    g_slots[m_nSlot].state = kFree;
    m_nSlot = -1;
}

}  // namespace tessaly
