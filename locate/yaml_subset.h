// Reading the text values of a YAML file that a launcher wrote (Lutris' games, Bottles' library).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "locate/keyed_text.h"

namespace tessaly::cli {

// Every scalar of the block mappings and lists in the YAML text, in file order, with the keys that
// lead to it (a list's items under "-"): plain scalars (folded over the lines that continue
// them), quoted ones (escapes resolved), block scalars (| and >, their lines joined by newlines).
// Flow collections ({...} and [...]) are passed over; anchors and tags stay in the value as text.
// None when a line is neither a key, a list item nor a continuation, when the indentation holds a
// tab, a quote is not closed, or the nesting is deeper than any settings file has.
std::optional<std::vector<KeyedText>> ParseYamlScalars(std::string_view text);

}  // namespace tessaly::cli
