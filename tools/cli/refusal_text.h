// What the command line says when a command would not start.
#pragma once

#include <string>

#include "convert/conversion.h"

namespace tessaly::cli {

// One sentence or two naming the file and what to do, without the program's name.
std::string RefusalText(const ConversionRefused& refusal);

// "name (pid 123), other (pid 456)".
std::string HolderList(const std::vector<FileHolder>& holders);

}  // namespace tessaly::cli
