// The game's editions and the conversions between them, one row each: everything the core and
// the front ends tell the editions apart by is read from these two tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "convert/codec/codec_constants.h"

namespace tessaly {

// The edition selector: a row's place in kEditions.
enum Edition : int {
    EDITION_EN = 0,  // English edition
    EDITION_TC = 1,  // Traditional Chinese edition
};

// One edition of the game and what the program needs to know of it.
struct EditionFacts {
    Edition id;
    const char* szShortName;  // command lines, JSON and the backup history's index: "en"
    const char* szLabel;      // how the command line's lines name it beside a path: "EN"
    OuterConstants outer;     // its outer layer's keystream constants
    // Its save below the user's documents folder, with Windows separators.
    const char16_t* szSaveSuffix;
};

constexpr EditionFacts kEditions[] = {
    {EDITION_EN,
     "en",
     "EN",
     {685802481u, 1218781706u},  // 0x28E083F1, 0x48A5220A
     u"\\Morkessa\\Skyreach\\Savedata\\save.dat"},
    {EDITION_TC,
     "tc",
     "TC",
     {1056967073u, 249734396u},  // 0x3F0009A1, 0x0EE2A4FC
     u"\\Morkessa\\Vantarra TC\\Savedata\\save.dat"},
};

constexpr size_t kEditionCount = sizeof kEditions / sizeof kEditions[0];

constexpr const EditionFacts& FactsOf(Edition edition) {
    return kEditions[edition];
}

// The edition whose short name is strName; none when no edition has it.
std::optional<Edition> EditionNamed(const std::string& strName);

// The edition a save was found to hold: one enumerator for each edition, with its selector's
// value, and Unknown.
enum class CheckedEdition { En = EDITION_EN, Tc = EDITION_TC, Unknown };

constexpr CheckedEdition AsChecked(Edition edition) {
    return static_cast<CheckedEdition>(edition);
}

// The edition found; none when it is Unknown.
constexpr std::optional<Edition> KnownEdition(CheckedEdition edition) {
    if (edition == CheckedEdition::Unknown)
        return std::nullopt;
    return static_cast<Edition>(edition);
}

// The edition's short name, or "unknown": its key in JSON and in the backup history's index.
const char* EditionKey(CheckedEdition edition);

// The conversions between editions.
enum class ConversionDirection {
    EnToTc,  // the English save is the source, the Traditional Chinese save the target
    TcToEn,
};

// One conversion: from which edition into which, and its command's name (the command line's and
// the backup history's).
struct DirectionFacts {
    ConversionDirection id;
    Edition source;
    Edition target;
    const char16_t* szName;
};

constexpr DirectionFacts kDirections[] = {
    {ConversionDirection::EnToTc, EDITION_EN, EDITION_TC, u"en-to-tc"},
    {ConversionDirection::TcToEn, EDITION_TC, EDITION_EN, u"tc-to-en"},
};

constexpr const DirectionFacts& FactsOf(ConversionDirection direction) {
    return kDirections[static_cast<size_t>(direction)];
}

constexpr Edition SourceEdition(ConversionDirection direction) {
    return FactsOf(direction).source;
}

constexpr Edition TargetEdition(ConversionDirection direction) {
    return FactsOf(direction).target;
}

// "en-to-tc" or "tc-to-en", as the command line names the command and the backup history
// records it.
constexpr const char16_t* DirectionName(ConversionDirection direction) {
    return FactsOf(direction).szName;
}

// Each row sits at its selector's place, and each direction joins two editions.
constexpr bool TablesInOrder() {
    for (size_t i = 0; i < kEditionCount; ++i) {
        if (static_cast<size_t>(kEditions[i].id) != i)
            return false;
    }
    for (size_t i = 0; i < sizeof kDirections / sizeof kDirections[0]; ++i) {
        const DirectionFacts& row = kDirections[i];
        if (static_cast<size_t>(row.id) != i || row.source == row.target ||
            static_cast<size_t>(row.source) >= kEditionCount ||
            static_cast<size_t>(row.target) >= kEditionCount)
            return false;
    }
    return static_cast<size_t>(CheckedEdition::Unknown) == kEditionCount;
}
static_assert(TablesInOrder(), "an edition or direction row out of its place");

}  // namespace tessaly
