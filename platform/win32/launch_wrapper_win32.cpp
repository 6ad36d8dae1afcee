#include <windows.h>

#include "platform/launch_wrapper.h"

namespace tessaly {

WString ArgumentText(const NativeArgument& word) {
    return word;
}

bool IsTextArgument(const NativeArgument&) {
    return true;
}

bool IsProgramMissingError(int32_t nOsError) {
    // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND
    return nOsError == 2 || nOsError == 3;
}

std::optional<WString> LaunchedWinePrefix() {
    return std::nullopt;
}

bool StandardOutputIsTerminal() {
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return out && out != INVALID_HANDLE_VALUE && ::GetConsoleMode(out, &mode);
}

}  // namespace tessaly
