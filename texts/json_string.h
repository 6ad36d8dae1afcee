// JSON output shared by the command-line tools.
#pragma once

#include <string>

namespace tessaly {

// A JSON string literal, quotes included, of UTF-8 text.
std::string JsonString(const std::string& utf8);

}  // namespace tessaly
