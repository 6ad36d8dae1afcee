// Writing a Unicode code point, as the escapes of a launcher's JSON or YAML name it, in UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace tessaly::cli {

// Appends the code point's UTF-8; a surrogate or a value past Unicode, which no path can hold,
// becomes U+FFFD.
void AppendUtf8(std::string& out, uint32_t c);

}  // namespace tessaly::cli
