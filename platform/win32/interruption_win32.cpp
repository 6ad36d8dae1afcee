#include "platform/interruption.h"

namespace tessaly {

// The window has no console to be interrupted from; the command line's Ctrl+C ends it as a kill
// does, and the next run of the save removes what it left.
void RemoveFilesOnInterruption() {}

void RemoveIfInterrupted(const WString&) noexcept {}

void CRemovedOnInterruption::Register(const WString&) {}

void CRemovedOnInterruption::RegisterLock(const WString&, intptr_t) {}

void CRemovedOnInterruption::SetLockFile(intptr_t) noexcept {}

void CRemovedOnInterruption::Created() noexcept {}

void CRemovedOnInterruption::Unregister() noexcept {}

}  // namespace tessaly
