// Fuzzes the reader of Heroic's JSON settings on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "locate/launcher_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto strings = tessaly::ReadJsonStrings(text);
    if (!strings)
        return 0;
    // Each string takes its two quotes at least; no key path is deeper than the nesting allowed.
    if (strings->size() > size / 2)
        __builtin_trap();
    for (const tessaly::KeyedText& entry : *strings) {
        if (entry.keys.size() > tessaly::KeyedTextCollector::kMaxDepth)
            __builtin_trap();
    }
    // A second reading of the same text gives the same strings.
    if (tessaly::ReadJsonStrings(text) != strings)
        __builtin_trap();
    return 0;
}
