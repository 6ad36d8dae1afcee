#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/launch_wrapper.h"

namespace tessaly {

WString ArgumentText(const NativeArgument& word) {
    return WideFromUtf8(word);
}

bool IsTextArgument(const NativeArgument& word) {
    return IsValidUtf8(word);
}

bool IsProgramMissingError(int32_t nOsError) {
    return nOsError == ENOENT;
}

std::optional<WString> LaunchedWinePrefix() {
    for (const auto& [name, below] :
         {std::pair{"STEAM_COMPAT_DATA_PATH", "/pfx"}, std::pair{"WINEPREFIX", ""}}) {
        const char* value = std::getenv(name);
        if (value && *value == '/' && IsValidUtf8(value)) {
            std::string prefix = value;
            while (prefix.size() > 1 && prefix.back() == '/')
                prefix.pop_back();
            return WideFromUtf8(prefix + below);
        }
    }
    return std::nullopt;
}

bool StandardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace tessaly
