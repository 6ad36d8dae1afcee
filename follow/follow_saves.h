// follow's work before the game starts: which saves are the started edition's and the other's,
// and whether the other's progress is brought along, by the conversion the conversion commands
// make. In doubt, nothing is converted; what was found and done is told in the result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "follow/follow_decision.h"
#include "locate/save_locator.h"
#include "platform/wide_string.h"

namespace tessaly {

// What follow is asked to do.
struct FollowRequest {
    Edition edition = EDITION_EN;  // the edition being started
    std::optional<WString> save;   // --save: the started edition's save
    std::optional<WString> other;  // --other: the other edition's save
    // The Wine prefix being started ($STEAM_COMPAT_DATA_PATH/pfx, $WINEPREFIX): the started
    // edition's save is the one in it.
    std::optional<WString> launchedPrefix;
    SearchRoots roots;       // where to look for the saves not given
    WString strStateFolder;  // where follow keeps its records
    ConversionSettings settings;
    int64_t nNow = 0;  // this machine's time, in seconds since 1970; 0: the clock's
};

struct FollowResult {
    FollowOutcome outcome = FollowOutcome::Failed;
    Edition severalOf = EDITION_EN;  // for SeveralSaves
    WString strThis;                 // the started edition's save, when known
    WString strOther;                // the other edition's, when known
    std::optional<int64_t> thisTime, otherTime;
    bool bInStepByContent = false;  // for InStep: found so by content, not by the records
    bool bNewSave = false;          // for Converted: there was no save of this edition there before
    int64_t nNow = 0;               // the clock the times were judged by
    WString strPrefix;              // for NotSetUp
    WString strHeld;
    std::vector<FileHolder> holders;
    std::string strError;
    // For NoOtherSave when found by a search: what the search read and found.
    std::optional<SaveSearch> search;
};

// Whether the player should hear of the outcome before playing: progress was converted, or was
// left behind where it may be wanted.
bool IsWorthANotice(FollowOutcome outcome);

// The edition that is not the given one.
Edition OtherEdition(Edition edition);

// Finds the two saves, gathers the facts about them and decides by DecideFollow; when the other's
// is to be brought along, converts it over the started edition's save as ConvertSave does
// (checked, the replaced save kept in the history and beside it, swapped in whole). Records the
// new common point after a conversion, or when the two were found in step. Never raises for a
// save's sake: every failure is an outcome.
FollowResult BringOtherEditionAlong(const FollowRequest& request);

}  // namespace tessaly
