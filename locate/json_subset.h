// Reading the text values of a JSON file that a launcher wrote (Heroic's settings).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "locate/keyed_text.h"

namespace tessaly::cli {

// Every string value of the JSON text (UTF-8, escapes resolved), in file order, with its object
// keys (an array's items under "-"); numbers, true, false and null are checked and left out. None
// when the text is not one whole JSON value, or nests deeper than any settings file does.
std::optional<std::vector<KeyedText>> ParseJsonStrings(std::string_view text);

}  // namespace tessaly::cli
