// Text that came from a file, made safe to print on a terminal line by line.
#pragma once

#include <string>

#include "platform/wide_string.h"

namespace tessaly {

// UTF-8 of the text with every control character written as an escape: \t, \n and \r by name,
// the other C0 and C1 controls and DEL as \u00XX; so are the line and paragraph separators and
// the bidirectional controls, which can reorder what a row shows, and unpaired surrogates. A
// name from a crafted file then can neither start a forged row nor drive the terminal.
// Backslashes stay as they are: they separate the folders of the names that hold them.
std::string PrintableText(const WString& text);

}  // namespace tessaly
