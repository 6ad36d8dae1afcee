// UTF-16 text with value semantics, the type of every path and user-visible text.
#pragma once

#include <string>

namespace tessaly {

using WString = std::u16string;

// Converts UTF-8 to UTF-16; malformed sequences become U+FFFD.
WString WideFromUtf8(const std::string& utf8);

// Converts UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf8FromWide(const WString& wide);

// Appends the code point's UTF-8; a surrogate or a value past Unicode, which no text can hold,
// becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// True when the bytes are well-formed UTF-8 (so that they convert to UTF-16 and back unchanged).
bool IsValidUtf8(const std::string& bytes);

}  // namespace tessaly
