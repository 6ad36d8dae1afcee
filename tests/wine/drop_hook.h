// What the end-to-end driver and its hook in Tessaly.exe agree on for a file drop.
#pragma once

namespace e2e {

// Posted to the main window; lParam: the size in bytes of the drop in the shared memory.
constexpr wchar_t kDropRequestMessage[] = L"TessalyE2EDropRequest";
// Shared memory holding the drop as the shell makes one: DROPFILES and the paths.
constexpr wchar_t kDropMemoryName[] = L"TessalyE2EDropMemory";
// The hook procedure that the library exports.
constexpr char kDropHookName[] = "DropHookProc";

}  // namespace e2e
