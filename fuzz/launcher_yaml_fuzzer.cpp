// Fuzzes the reader of Lutris' and Bottles' YAML files on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "locate/launcher_yaml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto scalars = tessaly::ReadYamlScalars(text);
    if (!scalars)
        return 0;
    // No key path is deeper than the nesting allowed, and aliases repeat scalars only within
    // the reader's budget.
    size_t bytes = 0;
    for (const tessaly::KeyedText& entry : *scalars) {
        if (entry.keys.size() > tessaly::KeyedTextCollector::kMaxDepth)
            __builtin_trap();
        bytes += entry.value.size();
    }
    if (bytes > tessaly::KeyedTextCollector::kMaxOutput)
        __builtin_trap();
    // A second reading of the same text gives the same scalars.
    if (tessaly::ReadYamlScalars(text) != scalars)
        __builtin_trap();
    return 0;
}
