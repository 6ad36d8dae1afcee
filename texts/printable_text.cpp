#include "texts/printable_text.h"

#include <cstdio>

namespace tessaly {

namespace {

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

bool NeedsEscape(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || IsSurrogate(c);
}

}  // namespace

std::string PrintableText(const WString& text) {
    std::string out;
    out.reserve(text.size());
    WString plain;  // a run of units that need no escape, converted in one piece
    const auto flush = [&] {
        out += Utf8FromWide(plain);
        plain.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pair) {
            plain.push_back(c);
            plain.push_back(text[++i]);
            continue;
        }
        if (!NeedsEscape(c)) {
            plain.push_back(c);
            continue;
        }
        flush();
        if (c == u'\t') {
            out += "\\t";
        } else if (c == u'\n') {
            out += "\\n";
        } else if (c == u'\r') {
            out += "\\r";
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        }
    }
    flush();
    return out;
}

}  // namespace tessaly
