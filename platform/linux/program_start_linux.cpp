#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/program_start.h"

namespace tessaly {

std::optional<int> RunProgramInPlace(const std::vector<NativeArgument>& args, int32_t* pOsError) {
    if (args.empty()) {
        *pOsError = ENOENT;
        return std::nullopt;
    }
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    // tessaly-cli ignores SIGXFSZ for its own writes; an ignored signal stays ignored across exec,
    // and the game must get the defaults it would have had without the wrapper.
    std::signal(SIGXFSZ, SIG_DFL);
    ::execvp(argv[0], argv.data());
    *pOsError = errno;
    std::signal(SIGXFSZ, SIG_IGN);
    return std::nullopt;
}

WString OwnProgramPath() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) == path.size())
        return {};
    path.resize(static_cast<size_t>(n));
    return WideFromUtf8(path);
}

void CloseOwnConsoleWindow() {}

}  // namespace tessaly
