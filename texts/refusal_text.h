// What the command line says when a command would not start.
#pragma once

#include <string>

#include "convert/conversion.h"

namespace tessaly::cli {

// A sentence or two naming the file and what to do, then that nothing was changed; without the
// program's name, in the player's language.
std::string RefusalText(const SaveRefused& refusal);

// "name (pid 123), other (pid 456)", in the player's language.
std::string HolderList(const std::vector<FileHolder>& holders);

}  // namespace tessaly::cli
