// Reading a Unicode code point from the escapes of a launcher's JSON or YAML, and writing it in
// UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaly::cli {

// Appends the code point's UTF-8; a surrogate or a value past Unicode, which no path can hold,
// becomes U+FFFD.
void AppendUtf8(std::string& out, uint32_t c);

// The value of the first count hexadecimal digits of s; false when s is shorter or one is not a
// digit.
bool ReadHexDigits(std::string_view s, size_t count, uint32_t* pValue);

}  // namespace tessaly::cli
