// Reading a Unicode code point from the escapes of a launcher's JSON or YAML; writing it in UTF-8
// is the platform's AppendUtf8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/wide_string.h"

namespace tessaly::cli {

// The value of the first count hexadecimal digits of s; false when s is shorter or one is not a
// digit.
bool ReadHexDigits(std::string_view s, size_t count, uint32_t* pValue);

}  // namespace tessaly::cli
