// The Steam library folders listed in steamapps/libraryfolders.vdf.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The library paths (UTF-8, as written) in file order, from both the current layout
// ("libraryfolders" { "0" { "path" "..." } }) and the older one ("LibraryFolders" { "1" "..." }).
// Malformed text ends the reading where it goes wrong: the paths before it are kept.
std::vector<std::string> ParseLibraryFolders(std::string_view text);

}  // namespace tessaly
