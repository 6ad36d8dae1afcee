#include "follow/follow_saves.h"

#include <new>

#include "platform/file_exception.h"
#include "platform/file_system.h"
#include "texts/file_error_text.h"
#include "follow/follow_record.h"
#include "texts/messages.h"
#include "texts/refusal_text.h"

namespace tessaly::cli {

namespace {

// Why a save could not be picked among the located ones.
enum class Pick { One, None, Several };

// The one existing save of the edition among the located ones.
Pick PickExistingSave(const std::vector<SaveLocation>& locations, Edition edition, WString* pPath) {
    const SaveLocation* found = nullptr;
    for (const SaveLocation& location : locations) {
        if (location.expected != edition || !location.bExists)
            continue;
        if (found)
            return Pick::Several;
        found = &location;
    }
    if (!found)
        return Pick::None;
    *pPath = found->strPath;
    return Pick::One;
}

// Where the edition's first save goes: the one place whose save folder exists (the edition has
// run there), wherever the other edition's save is (two Steam apps have two prefixes).
bool PickPlaceForSave(const std::vector<SaveLocation>& locations, Edition edition, WString* pPath) {
    const SaveLocation* found = nullptr;
    for (const SaveLocation& location : locations) {
        if (location.expected != edition || !location.bFolderExists)
            continue;
        if (found)
            return false;
        found = &location;
    }
    if (found)
        *pPath = found->strPath;
    return found != nullptr;
}

ConversionDirection DirectionInto(Edition target) {
    for (const DirectionFacts& direction : kDirections) {
        if (direction.target == target)
            return direction.id;
    }
    return kDirections[0].id;
}

// Finds the two saves named or located; false with the result's outcome set when in doubt.
bool FindSaves(const FollowRequest& request, FollowResult* pResult) {
    const Edition other = OtherEdition(request.edition);
    std::vector<SaveLocation> locations;
    if (!request.save || !request.other)
        locations = LocateSaves(request.roots);
    if (request.other) {
        pResult->strOther = *request.other;
    } else {
        const Pick pick = PickExistingSave(locations, other, &pResult->strOther);
        if (pick != Pick::One) {
            pResult->outcome =
                pick == Pick::None ? FollowOutcome::NoOtherSave : FollowOutcome::SeveralSaves;
            pResult->severalOf = other;
            return false;
        }
    }
    if (request.save) {
        pResult->strThis = *request.save;
        return true;
    }
    switch (PickExistingSave(locations, request.edition, &pResult->strThis)) {
        case Pick::One:
            return true;
        case Pick::Several:
            pResult->outcome = FollowOutcome::SeveralSaves;
            pResult->severalOf = request.edition;
            return false;
        case Pick::None:
            break;
    }
    if (PickPlaceForSave(locations, request.edition, &pResult->strThis))
        return true;
    pResult->outcome = FollowOutcome::NoPlace;
    return false;
}

// Whether the other's save is to be converted, by the files' times and follow's record; sets the
// outcome when not.
bool OtherIsNewer(const FollowRequest& request, FollowResult* pResult) {
    pResult->otherTime = QueryFileModifiedTime(pResult->strOther);
    if (!QueryFileSize(pResult->strOther) || !pResult->otherTime) {
        pResult->outcome = FollowOutcome::NoOtherSave;
        return false;
    }
    if (QueryFileSize(pResult->strThis))
        pResult->thisTime = QueryFileModifiedTime(pResult->strThis);
    if (pResult->thisTime && *pResult->thisTime >= *pResult->otherTime) {
        pResult->outcome = *pResult->thisTime == *pResult->otherTime ? FollowOutcome::SameTime
                                                                     : FollowOutcome::ThisNewer;
        return false;
    }
    if (IsWrittenSave(request.strStateFolder, pResult->strOther)) {
        pResult->outcome = FollowOutcome::WrittenByFollow;
        return false;
    }
    return true;
}

// The conversion itself, with every question answered no: follow converts only what is sure.
void Convert(const FollowRequest& request, FollowResult* pResult) {
    ConversionQuestions questions;
    questions.convertDoubtfulSource = [&](const SaveCheck&) {
        pResult->outcome = FollowOutcome::NotWhole;
        return false;
    };
    questions.convertWhileHeld = [&](const WString& strPath,
                                     const std::vector<FileHolder>& holders) {
        pResult->outcome = FollowOutcome::HeldOpen;
        pResult->strHeld = strPath;
        pResult->holders = holders;
        return false;
    };
    // Written after the times were compared: the game of this edition is running after all.
    questions.convertOverNewerTarget = [&](int64_t, int64_t nTargetTime) {
        pResult->outcome = FollowOutcome::ThisNewer;
        pResult->thisTime = nTargetTime;
        return false;
    };
    try {
        if (ConvertSave(pResult->strOther, pResult->strThis, DirectionInto(request.edition),
                        questions, request.settings) == ConversionResult::Declined)
            return;
    } catch (const ConversionRefused& refusal) {
        pResult->outcome = FollowOutcome::Failed;
        pResult->strError = RefusalText(refusal);
        return;
    } catch (const CFileException& e) {
        pResult->outcome = FollowOutcome::Failed;
        pResult->strError = FileErrorText(e);
        return;
    } catch (const std::bad_alloc&) {
        pResult->outcome = FollowOutcome::Failed;
        pResult->strError = Msg(MessageId::ConvertOutOfMemory);
        return;
    }
    pResult->outcome = FollowOutcome::Converted;
    try {
        RecordWrittenSave(request.strStateFolder, pResult->strThis);
    } catch (const CFileException&) {
        // Without the record the next start of the other edition converts it back: the same
        // progress, one more kept copy, nothing lost.
    }
}

}  // namespace

Edition OtherEdition(Edition edition) {
    for (const EditionFacts& facts : kEditions) {
        if (facts.id != edition)
            return facts.id;
    }
    return edition;
}

FollowResult BringOtherEditionAlong(const FollowRequest& request) {
    FollowResult result;
    try {
        if (FindSaves(request, &result) && OtherIsNewer(request, &result))
            Convert(request, &result);
    } catch (const CFileException& e) {
        // A save that could not be looked at: the game starts all the same.
        result.outcome = FollowOutcome::Failed;
        result.strError = FileErrorText(e);
    } catch (const std::exception& e) {
        result.outcome = FollowOutcome::Failed;
        result.strError = e.what();
    }
    return result;
}

}  // namespace tessaly::cli
