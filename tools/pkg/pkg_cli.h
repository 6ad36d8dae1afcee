// tessaly-pkg's commands: pack, list, extract and records.
#pragma once

#include <ostream>
#include <vector>

#include "platform/wide_string.h"

namespace tessaly::pkg {

// Runs one command line (without the program's name). Returns the exit code: 0 success, 1 a file
// missing or malformed or a name no entry has, 2 a usage error.
int Run(const std::vector<WString>& args, std::ostream& out, std::ostream& err);

}  // namespace tessaly::pkg
