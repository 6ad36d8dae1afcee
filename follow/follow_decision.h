// follow's one decision at a game's start: from the facts gathered about the two saves (where they
// are, what changed since their last common point, whether they hold the same progress, their
// times, what the previous start saw), whether the other edition's save is brought along, or why
// not. Touches no file: the facts are all it knows.
#pragma once

#include <cstdint>
#include <optional>

namespace tessaly {

// What follow found and did.
enum class FollowOutcome {
    Converted,     // the other edition's save was converted over the started edition's
    NoOtherSave,   // no save of the other edition: nothing to bring along
    InStep,        // the two saves hold the same progress: nothing to bring along
    ThisChanged,   // only the started edition's save changed since then: nothing to bring along
    Conflict,      // both changed since then: both kept, the player settles it
    ThisNewer,     // no common point yet; the started edition's save was written later
    SameTime,      // no common point yet; both were written in the same second
    FutureTime,    // no common point yet; a save's time is later than now: in doubt
    NewGame,       // no common point yet; the newer save is new since follow's previous start
                   // and the older existed then (likely a new game): the player decides
    NotSetUp,      // the launched prefix is not made yet: nothing to bring it into
    SeveralSaves,  // more than one save of an edition was found
    NoPlace,       // the started edition has no save folder, or more than one, found
    NotWhole,      // the other's save is not a whole save of its edition
    HeldOpen,      // other processes hold a save open
    Failed,        // a refusal or a file error
};

// A file's time may run this far ahead of this machine's clock (another machine's clock, a
// file system that rounds up) before it counts as in doubt.
constexpr int64_t kFutureAllowanceSeconds = 5 * 60;

// How the search for the two saves ended.
enum class SavesFound {
    Both,          // the other's save, and this edition's save or the place for its first one
    NotSetUp,      // the launched prefix is not made yet
    SeveralSaves,  // more than one save of an edition
    NoPlace,       // no place for this edition's save, or more than one
    NoOtherSave,   // no save of the other edition
};

// What changed since the two saves last held the same progress, by follow's records.
struct SinceCommonPoint {
    bool bThisChanged = false;
    bool bOtherChanged = false;
};

// Which of the two saves existed at follow's previous start.
struct SeenBefore {
    bool bThis = false;
    bool bOther = false;
};

// Everything the decision rests on, gathered before it is made.
struct FollowFacts {
    SavesFound found = SavesFound::Both;
    bool bOtherExists = false;  // the other's save is there to be read
    bool bThisExists = false;   // the started edition's save is there (else its first one)
    // None when the records hold no common point of the two.
    std::optional<SinceCommonPoint> sincePoint;
    // The other's save converted holds this one's bytes exactly; asked only where the answer
    // matters (no common point, or something changed since).
    bool bInStep = false;
    std::optional<int64_t> thisTime, otherTime;  // last written, seconds since 1970
    int64_t nNow = 0;                            // this machine's clock
    std::optional<SeenBefore> seen;              // none at follow's first start
};

// How the conversion that the decision asked for ended.
enum class ConversionEnd {
    Done,
    NotWhole,      // the other's save is not a whole save of its edition
    HeldOpen,      // other processes hold a save open
    WrittenSince,  // this edition's save was written after the facts were gathered
    Failed,        // a refusal or a file error
};

// Whether the in-step question is worth asking for these facts: both saves are there, and the
// records do not already say that neither changed.
bool InStepMatters(const FollowFacts& facts);

// The outcome of the facts: Converted means the other's save is to be brought along; any other
// is why nothing is. In step goes before every other rule; by the common point where there is
// one; else a time in doubt, a likely new game and the times.
FollowOutcome DecideFollow(const FollowFacts& facts);

// The outcome of a start whose conversion ended so: a save written meanwhile is newer than the
// facts said, and is kept.
FollowOutcome OutcomeOfConversion(ConversionEnd end);

}  // namespace tessaly
