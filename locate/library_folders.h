// The Steam library folders listed in steamapps/libraryfolders.vdf.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "locate/keyed_text.h"

namespace tessaly {

// The library paths (UTF-8, as written) in file order, from both the current layout
// ("libraryfolders" { "0" { "path" "..." } }) and the older one ("LibraryFolders" { "1" "..." }).
// Malformed text ends the reading where it goes wrong: the paths before it are kept, and
// *pFault, when given, says why it went wrong (TextFault::None when the text is whole: a text
// cut short, a string without its end, a NUL byte or braces deeper than any real file's are not).
std::vector<std::string> ParseLibraryFolders(std::string_view text, TextFault* pFault = nullptr);

}  // namespace tessaly
