// follow's work before the game starts: which saves are the started edition's and the other's,
// and whether the other's progress is brought along, by the conversion the conversion commands
// make. In doubt, nothing is converted; what was found and done is told in the result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "locate/save_locator.h"
#include "platform/wide_string.h"

namespace tessaly {

// What follow found and did.
enum class FollowOutcome {
    Converted,     // the other edition's save was converted over the started edition's
    NoOtherSave,   // no save of the other edition: nothing to bring along
    InStep,        // neither save changed since they last held the same progress
    ThisChanged,   // only the started edition's save changed since then: nothing to bring along
    Conflict,      // both changed since then: both kept, the player settles it
    ThisNewer,     // no common point yet; the started edition's save was written later
    SameTime,      // no common point yet; both were written in the same second
    FutureTime,    // no common point yet; strFuture's time is later than now: in doubt
    NewGame,       // no common point yet; the newer save is new since follow's previous start
                   // and the older existed then (likely a new game): the player decides
    NotSetUp,      // the launched prefix (strPrefix) is not made yet: nothing to bring it into
    SeveralSaves,  // more than one save of severalOf was found
    NoPlace,       // the started edition has no save folder, or more than one, found
    NotWhole,      // the other's save is not a whole save of its edition
    HeldOpen,      // other processes hold strHeld open
    Failed,        // strError says why (a refusal or a file error, in the player's language)
};

// A file's time may run this far ahead of this machine's clock (another machine's clock, a
// file system that rounds up) before it counts as in doubt.
constexpr int64_t kFutureAllowanceSeconds = 5 * 60;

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
    bool bNewSave = false;  // for Converted: there was no save of this edition there before
    WString strFuture;      // for FutureTime
    WString strPrefix;      // for NotSetUp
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

// Finds the two saves and, when the other's changed since their last common point and the
// started edition's did not (with no common point: when the other's was written later, in the
// past, and existed at follow's previous start), converts it over the started edition's save as
// ConvertSave does (checked, the replaced save kept in the history and beside it, swapped in
// whole), and records the new common point. Never raises for a save's sake: every failure is an
// outcome.
FollowResult BringOtherEditionAlong(const FollowRequest& request);

}  // namespace tessaly
