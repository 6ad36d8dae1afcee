// Files a run removes when it is stopped by the user (Ctrl+C, SIGINT, SIGTERM): its fresh files,
// a temporary file cut short and its lock go as they go when a step fails, and the saves stay as
// one rename left them, old or new.
#pragma once

#include "platform/wide_string.h"

namespace tessaly {

// Has an interruption remove every file registered at that moment before the process ends as
// the signal would have ended it. A program calls it once, at its start (POSIX; Windows: nothing).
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
    void Unregister() noexcept;

  private:
    int m_nSlot = -1;
};

}  // namespace tessaly
