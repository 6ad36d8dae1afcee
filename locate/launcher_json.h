// Reading the text values of a JSON file that a launcher wrote (Heroic's settings).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "locate/keyed_text.h"

namespace tessaly {

// Every string value of the JSON text, in file order, with its object keys (an array's items
// under "-"); numbers, true, false and null are left out. None when the text is not one whole
// JSON value, nests deeper than KeyedTextCollector::kMaxDepth or holds more than its budget;
// *pFault, when given, says which.
std::optional<std::vector<KeyedText>> ReadJsonStrings(std::string_view text,
                                                      TextFault* pFault = nullptr);

}  // namespace tessaly
