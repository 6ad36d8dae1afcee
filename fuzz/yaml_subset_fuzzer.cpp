// Fuzzes the reader of Lutris' and Bottles' YAML files on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "locate/yaml_subset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto scalars = tessaly::cli::ParseYamlScalars(text);
    if (!scalars)
        return 0;
    // Each scalar takes a line of its own at least; no key path is deeper than the nesting
    // allowed (32 keys open, and the scalar's own).
    size_t lines = 1;
    for (const char c : text)
        lines += c == '\n';
    if (scalars->size() > lines)
        __builtin_trap();
    for (const tessaly::cli::KeyedText& entry : *scalars) {
        if (entry.keys.size() > 33)
            __builtin_trap();
    }
    // A second reading of the same text gives the same scalars.
    if (tessaly::cli::ParseYamlScalars(text) != scalars)
        __builtin_trap();
    return 0;
}
