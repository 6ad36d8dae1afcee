#include "follow/follow_decision.h"

namespace tessaly {

namespace {

FollowOutcome ByCommonPoint(const SinceCommonPoint& since) {
    if (since.bThisChanged && since.bOtherChanged)
        return FollowOutcome::Conflict;
    if (since.bThisChanged)
        return FollowOutcome::ThisChanged;
    if (since.bOtherChanged)
        return FollowOutcome::Converted;
    return FollowOutcome::InStep;
}

bool InTheFuture(const std::optional<int64_t>& time, int64_t now) {
    return time && *time > now + kFutureAllowanceSeconds;
}

// With no common point: the times say which is newer, unless one is in doubt.
FollowOutcome ByTimes(const FollowFacts& facts) {
    if (InTheFuture(facts.otherTime, facts.nNow) || InTheFuture(facts.thisTime, facts.nNow))
        return FollowOutcome::FutureTime;
    if (!facts.bThisExists || !facts.thisTime)
        return FollowOutcome::Converted;
    if (!facts.otherTime)
        return FollowOutcome::NoOtherSave;
    const int64_t thisTime = *facts.thisTime, otherTime = *facts.otherTime;
    // The newer save is new since follow's previous start while the older one existed then:
    // likely a new game, which only the player may put over progress (either way).
    if (thisTime != otherTime && facts.seen) {
        const bool bThisNewer = thisTime > otherTime;
        const bool bNewerSeen = bThisNewer ? facts.seen->bThis : facts.seen->bOther;
        const bool bOlderSeen = bThisNewer ? facts.seen->bOther : facts.seen->bThis;
        if (!bNewerSeen && bOlderSeen)
            return FollowOutcome::NewGame;
    }
    if (thisTime == otherTime)
        return FollowOutcome::SameTime;
    return thisTime > otherTime ? FollowOutcome::ThisNewer : FollowOutcome::Converted;
}

}  // namespace

bool InStepMatters(const FollowFacts& facts) {
    if (!facts.bOtherExists || !facts.bThisExists)
        return false;
    return !facts.sincePoint || facts.sincePoint->bThisChanged || facts.sincePoint->bOtherChanged;
}

FollowOutcome DecideFollow(const FollowFacts& facts) {
    switch (facts.found) {
        case SavesFound::Both:
            break;
        case SavesFound::NotSetUp:
            return FollowOutcome::NotSetUp;
        case SavesFound::SeveralSaves:
            return FollowOutcome::SeveralSaves;
        case SavesFound::NoPlace:
            return FollowOutcome::NoPlace;
        case SavesFound::NoOtherSave:
            return FollowOutcome::NoOtherSave;
    }
    if (!facts.bOtherExists)
        return FollowOutcome::NoOtherSave;
    if (InStepMatters(facts) && facts.bInStep)
        return FollowOutcome::InStep;
    if (facts.sincePoint)
        return ByCommonPoint(*facts.sincePoint);
    return ByTimes(facts);
}

FollowOutcome OutcomeOfConversion(ConversionEnd end) {
    switch (end) {
        case ConversionEnd::Done:
            return FollowOutcome::Converted;
        case ConversionEnd::NotWhole:
            return FollowOutcome::NotWhole;
        case ConversionEnd::HeldOpen:
            return FollowOutcome::HeldOpen;
        case ConversionEnd::WrittenSince:
            return FollowOutcome::ThisNewer;
        case ConversionEnd::Failed:
            break;
    }
    return FollowOutcome::Failed;
}

}  // namespace tessaly
