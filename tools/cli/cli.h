// tessaly-cli: the conversion commands for the command line and scripts.
#pragma once

#include <ostream>
#include <vector>

#include "platform/wide_string.h"

namespace tessaly::cli {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Runs the command named by args (without the program name); returns the exit code.
int Run(const std::vector<WString>& args, std::ostream& out, std::ostream& err);

}  // namespace tessaly::cli
