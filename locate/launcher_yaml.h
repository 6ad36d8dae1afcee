// Reading the text values of a YAML file that a launcher wrote (Lutris' games, Bottles' library
// and settings).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "locate/keyed_text.h"

namespace tessaly {

// Every scalar of the YAML text's documents, in file order, with the mapping keys that lead to it
// (a sequence's items under "-", a key that is no scalar as "?"). An alias stands for the scalar
// its anchor names; an alias of a mapping or sequence is passed over, never copied. None when the
// text is not YAML, or nests deeper than KeyedTextCollector::kMaxDepth, or its scalars and their
// aliases hold more than the collector's budget, or its aliases of collections stand for more
// nodes than any launcher's file holds; *pFault, when given, says which.
std::optional<std::vector<KeyedText>> ReadYamlScalars(std::string_view text,
                                                      TextFault* pFault = nullptr);

}  // namespace tessaly
