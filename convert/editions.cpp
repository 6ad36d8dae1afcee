#include "convert/editions.h"

namespace tessaly {

std::optional<Edition> EditionNamed(const std::string& strName) {
    for (const EditionFacts& edition : kEditions) {
        if (strName == edition.szShortName)
            return edition.id;
    }
    return std::nullopt;
}

const char* EditionKey(CheckedEdition edition) {
    const std::optional<Edition> known = KnownEdition(edition);
    return known ? FactsOf(*known).szShortName : "unknown";
}

}  // namespace tessaly
