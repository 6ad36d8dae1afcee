// follow's work before the game starts: which saves are the started edition's and the other's,
// and whether the other's newer progress is brought along, by the conversion the conversion
// commands make. In doubt, nothing is converted; what was found and done is told in the result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "platform/wide_string.h"
#include "locate/save_locator.h"

namespace tessaly::cli {

// What follow found and did.
enum class FollowOutcome {
    Converted,        // the other edition's save was converted over the started edition's
    NoOtherSave,      // no save of the other edition: nothing to bring along
    ThisNewer,        // the started edition's save was written later
    SameTime,         // both were written in the same second
    WrittenByFollow,  // the other's save is the one follow wrote there: not converted back
    SeveralSaves,     // more than one save of severalOf was found
    NoPlace,          // the started edition has no save folder, or more than one, found
    NotWhole,         // the other's save is not a whole save of its edition
    HeldOpen,         // other processes hold strHeld open
    Failed,           // strError says why (a refusal or a file error, in the player's language)
};

// What follow is asked to do.
struct FollowRequest {
    Edition edition = EDITION_EN;  // the edition being started
    std::optional<WString> save;   // --save: the started edition's save
    std::optional<WString> other;  // --other: the other edition's save
    SearchRoots roots;             // where to look for the saves not given
    WString strStateFolder;        // where follow keeps what it wrote
    ConversionSettings settings;
};

struct FollowResult {
    FollowOutcome outcome = FollowOutcome::Failed;
    Edition severalOf = EDITION_EN;  // for SeveralSaves
    WString strThis;                 // the started edition's save, when known
    WString strOther;                // the other edition's, when known
    std::optional<int64_t> thisTime, otherTime;
    WString strHeld;
    std::vector<FileHolder> holders;
    std::string strError;
};

// The edition that is not the given one.
Edition OtherEdition(Edition edition);

// Finds the two saves and, when the other's was written later and is not what follow itself
// wrote, converts it over the started edition's save as ConvertSave does (checked, the replaced
// save kept in the history and beside it, swapped in whole). Never raises for a save's sake:
// every failure is an outcome.
FollowResult BringOtherEditionAlong(const FollowRequest& request);

}  // namespace tessaly::cli
