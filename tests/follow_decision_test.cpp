// follow's decision as a table of facts and the outcome each must give: no files, only the rules
// a player relies on (in step first, then the common point, then the times in doubt, a likely new
// game, and the newer save).
#include <gtest/gtest.h>

#include <functional>

#include "follow/follow_decision.h"

namespace tessaly {
namespace {

// A fixed moment rather than the machine's clock, so the times in the tables below stay the same
// distance apart on each run. It reaches the rules through nNow in the facts.
constexpr int64_t kNow = 1'700'000'000;

// Both saves there, written an hour and two hours ago, no records: the first start.
FollowFacts Plain() {
    FollowFacts facts;
    facts.bOtherExists = facts.bThisExists = true;
    // The other save is the newer by an hour, so these facts left as they are give Converted. A
    // row therefore needs to set only what makes its case different. Fields not set here keep the
    // defaults of FollowFacts.
    facts.otherTime = kNow - 3600;
    facts.thisTime = kNow - 7200;
    facts.nNow = kNow;
    return facts;
}

TEST(FollowDecision, EachSetOfFactsHasItsOutcome) {
    using O = FollowOutcome;
    // The first flag says this edition's save changed since the common point, the second that the
    // other did. Rows using these capture by reference, which holds because they run before this
    // test returns.
    const SinceCommonPoint neither{false, false}, thisOnly{true, false}, otherOnly{false, true},
        both{true, true};
    const struct {
        const char* name;
        // Edits the facts from Plain() in place. std::function lets lambdas with and without
        // captures share one column.
        std::function<void(FollowFacts&)> facts;
        FollowOutcome outcome;
    } cases[] = {
        // Where the saves are.
        {"prefix not made", [](FollowFacts& f) { f.found = SavesFound::NotSetUp; }, O::NotSetUp},
        {"several saves", [](FollowFacts& f) { f.found = SavesFound::SeveralSaves; },
         O::SeveralSaves},
        {"no place", [](FollowFacts& f) { f.found = SavesFound::NoPlace; }, O::NoPlace},
        {"no other save found", [](FollowFacts& f) { f.found = SavesFound::NoOtherSave; },
         O::NoOtherSave},
        {"other save gone since", [](FollowFacts& f) { f.bOtherExists = false; }, O::NoOtherSave},
        // In step by content goes before every rule.
        {"in step, no records", [](FollowFacts& f) { f.bInStep = true; }, O::InStep},
        {"in step, both changed", [&](FollowFacts& f) { f.sincePoint = both, f.bInStep = true; },
         O::InStep},
        {"in step, this newer", [](FollowFacts& f) { f.bInStep = true, f.thisTime = kNow; },
         O::InStep},
        {"in step, a time in the future",
         [](FollowFacts& f) { f.bInStep = true, f.otherTime = kNow + 3600; }, O::InStep},
        {"in step, a new game by the previous start",
         [](FollowFacts& f) {
             // Without bInStep these facts would give NewGame, as a later row shows: equal content
             // has to win over what the previous start saw.
             f.bInStep = true, f.seen = SeenBefore{true, false};
         },
         O::InStep},
        // By the common point.
        {"neither changed", [&](FollowFacts& f) { f.sincePoint = neither; }, O::InStep},
        {"only this changed", [&](FollowFacts& f) { f.sincePoint = thisOnly; }, O::ThisChanged},
        {"only the other changed, older by its clock",
         [&](FollowFacts& f) { f.sincePoint = otherOnly, f.otherTime = kNow - 9000; },
         O::Converted},
        {"both changed", [&](FollowFacts& f) { f.sincePoint = both; }, O::Conflict},
        {"both changed, same second",
         [&](FollowFacts& f) { f.sincePoint = both, f.thisTime = f.otherTime; }, O::Conflict},
        {"common point, the other in the future",
         [&](FollowFacts& f) { f.sincePoint = otherOnly, f.otherTime = kNow + 3600; },
         O::Converted},
        {"common point, this one's gone",
         [&](FollowFacts& f) {
             // With a common point, a save that has gone counts as a change on this side, so the
             // other is not brought over it. The same absence with no common point is a first save
             // and gives Converted.
             f.sincePoint = thisOnly, f.bThisExists = false, f.thisTime.reset();
         },
         O::ThisChanged},
        // By the times, with no common point.
        {"other newer", [](FollowFacts&) {}, O::Converted},
        {"this newer", [](FollowFacts& f) { f.thisTime = kNow - 60; }, O::ThisNewer},
        {"same second", [](FollowFacts& f) { f.thisTime = f.otherTime; }, O::SameTime},
        {"this edition's first save",
         [](FollowFacts& f) { f.bThisExists = false, f.thisTime.reset(); }, O::Converted},
        {"other ahead of the clock",
         [](FollowFacts& f) { f.otherTime = kNow + kFutureAllowanceSeconds + 1; }, O::FutureTime},
        {"other just within the allowance",
         [](FollowFacts& f) { f.otherTime = kNow + kFutureAllowanceSeconds; }, O::Converted},
        {"this ahead of the clock", [](FollowFacts& f) { f.thisTime = kNow + 86400; },
         O::FutureTime},
        {"first save, the other ahead of the clock",
         [](FollowFacts& f) {
             // With no time on this side to compare, the other's time is still held against the
             // clock. A day ahead is 86400 seconds, which must stay above kFutureAllowanceSeconds
             // for this row to hold.
             f.bThisExists = false, f.thisTime.reset(), f.otherTime = kNow + 86400;
         },
         O::FutureTime},
        {"other new since the previous start, this was there",
         [](FollowFacts& f) {
             // The first flag of SeenBefore is for this edition's save, the second for the
             // other's. The other is both the newer (3600 seconds old against 7200) and the one
             // not there before, so it may be a new game and isn't converted.
             f.seen = SeenBefore{true, false};
         },
         O::NewGame},
        {"this new since the previous start, the other was there",
         [](FollowFacts& f) {
             // The mirror case: at 60 seconds old this save is the newer, and it was absent
             // before. Without the seen flags the outcome would be ThisNewer.
             f.thisTime = kNow - 60, f.seen = SeenBefore{false, true};
         },
         O::NewGame},
        {"both there at the previous start",
         [](FollowFacts& f) {
             f.seen = SeenBefore{true, true};
         },
         O::Converted},
        {"neither there at the previous start",
         [](FollowFacts& f) {
             // Both appeared since the previous start, so neither stands out as the new game and
             // the times decide.
             f.seen = SeenBefore{false, false};
         },
         O::Converted},
        {"the older new since the previous start",
         [](FollowFacts& f) {
             // This save is the new one but also the older, 7200 seconds against 3600. The newer
             // save was already there, so it is converted as usual.
             f.seen = SeenBefore{false, true};
         },
         O::Converted},
        {"new since the previous start, same second",
         [](FollowFacts& f) {
             // Both times become kNow - 3600. Neither save is newer, so the tie is settled before
             // a new game is considered.
             f.thisTime = f.otherTime, f.seen = SeenBefore{true, false};
         },
         O::SameTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh facts for each row, so that one row's edits can't leak into the next.
        FollowFacts facts = Plain();
        c.facts(facts);
        EXPECT_EQ(DecideFollow(facts), c.outcome);
    }
}

// Reading both saves whole is asked for only where its answer can change the outcome.
TEST(FollowDecision, InStepIsAskedOnlyWhereItMatters) {
    const struct {
        const char* name;
        std::function<void(FollowFacts&)> facts;
        // True where comparing the contents could still turn the outcome into InStep. With neither
        // save changed it is InStep already, and with one save missing there is nothing to
        // compare.
        bool bAsked;
    } cases[] = {
        {"no records", [](FollowFacts&) {}, true},
        {"neither changed", [](FollowFacts& f) { f.sincePoint = SinceCommonPoint{}; }, false},
        {"this changed",
         [](FollowFacts& f) {
             // The records alone would give ThisChanged, but equal contents would make it InStep,
             // so the question is worth asking.
             f.sincePoint = SinceCommonPoint{true, false};
         },
         true},
        {"other changed",
         [](FollowFacts& f) {
             // Here equal contents would spare a conversion: InStep in place of Converted.
             f.sincePoint = SinceCommonPoint{false, true};
         },
         true},
        {"no save of this edition", [](FollowFacts& f) { f.bThisExists = false; }, false},
        {"no other save", [](FollowFacts& f) { f.bOtherExists = false; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FollowFacts facts = Plain();
        c.facts(facts);
        EXPECT_EQ(InStepMatters(facts), c.bAsked);
    }
}

}  // namespace
}  // namespace tessaly
