// Files a run removes when it is stopped from outside (Ctrl+C, SIGINT, SIGTERM, SIGHUP from a
// closed terminal, SIGQUIT; on Windows Ctrl+C, Ctrl+Break and closing the console): its fresh
// files, its temporary file and its lock go as they go when a step fails, and the saves stay as
// one rename left them, old or new.
#pragma once

#include <cstdint>

#include "platform/wide_string.h"

namespace tessaly {

// Has an interruption remove every file registered at that moment before the process ends as
// the signal (on Windows the console's stop) would have ended it. A program calls it once, at
// its start.
void RemoveFilesOnInterruption();

// A file that an interruption removes for as long as the object lives; the object does nothing
// else. Where the program did not ask for it, or too many are registered, it removes nothing.
class CRemovedOnInterruption {
  public:
    CRemovedOnInterruption() = default;
    explicit CRemovedOnInterruption(const WString& strPath) { Register(strPath); }
    ~CRemovedOnInterruption() { Unregister(); }
    CRemovedOnInterruption(const CRemovedOnInterruption&) = delete;
    CRemovedOnInterruption& operator=(const CRemovedOnInterruption&) = delete;

    void Register(const WString& strPath);
    // A lock file about to be opened, or open as nFile (POSIX: a descriptor), locked or not yet:
    // an interruption removes it only when it can lock it (this run holds it, or nobody does) and
    // the name still leads to it, so that a lock file another run holds is never removed.
    // Registered before the file is opened (kNotOpenYet), so that no moment is left uncovered;
    // SetLockFile names the descriptor once open, and again kNotOpenYet before it is closed.
    static constexpr intptr_t kNotOpenYet = -2;
    void RegisterLock(const WString& strPath, intptr_t nFile);
    void SetLockFile(intptr_t nFile) noexcept;
    // Called once the registered file exists: where an interruption came meanwhile (its removal
    // may have looked before the file was made), the file goes now and the thread waits for the
    // end the interruption is bringing.
    void Created() noexcept;
    void Unregister() noexcept;

  private:
    int m_nSlot = -1;
};

}  // namespace tessaly
