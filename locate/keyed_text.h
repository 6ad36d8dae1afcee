// A text value of a launcher's settings file, with the keys that lead to it.
#pragma once

#include <string>
#include <vector>

namespace tessaly::cli {

// One scalar and its keys from the top down; an item of a list has the key "-".
struct KeyedText {
    std::vector<std::string> keys;
    std::string value;

    bool operator==(const KeyedText& other) const {
        return keys == other.keys && value == other.value;
    }
};

}  // namespace tessaly::cli
