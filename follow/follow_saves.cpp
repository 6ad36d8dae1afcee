#include "follow/follow_saves.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <new>
#include <optional>

#include "follow/follow_record.h"
#include "follow/same_progress.h"
#include "locate/save_pairing.h"
#include "platform/file_exception.h"
#include "platform/file_system.h"
#include "texts/file_error_text.h"
#include "texts/messages.h"
#include "texts/refusal_text.h"

namespace tessaly {

namespace {

// Why a save could not be picked among the located ones.
enum class Pick { One, None, Several };

// The one existing save of the edition among the located ones.
Pick PickExistingSave(const std::vector<SaveLocation>& locations, Edition edition,
                      const SaveLocation** ppFound) {
    const std::vector<const SaveLocation*> saves = SavesOf(locations, edition);
    if (saves.size() != 1)
        return saves.empty() ? Pick::None : Pick::Several;
    *ppFound = saves[0];
    return Pick::One;
}

ConversionDirection DirectionInto(Edition target) {
    for (const DirectionFacts& direction : kDirections) {
        if (direction.target == target)
            return direction.id;
    }
    return kDirections[0].id;
}

// A folder below a prefix's users that is no player's: Wine's shared one.
bool InPublicUser(const WString& strPath) {
    return strPath.find(u"/drive_c/users/Public/") != WString::npos;
}

// Whether the prefix is set up: one of its users has a documents folder.
bool IsSetUpPrefix(const WString& strPrefix, std::vector<SaveLocation>* pLocations) {
    SearchRoots roots;
    roots.strWinePrefix = strPrefix;
    *pLocations = LocateSaves(roots);
    return !pLocations->empty();
}

// This edition's save among locations, or the place for its first one: Both when found,
// SeveralSaves (with severalOf set) when several make it doubtful, none when neither (the caller
// decides). pOther: the other edition's save among locations, when it is one of them.
std::optional<SavesFound> PickThisSave(const std::vector<SaveLocation>& locations,
                                       const SaveLocation* pOther, const FollowRequest& request,
                                       FollowResult* pResult) {
    const std::vector<const SaveLocation*> paired =
        PairedTargets(locations, pOther, request.edition);
    if (paired.size() == 1) {
        pResult->strThis = paired[0]->strPath;
        return SavesFound::Both;
    }
    if (!paired.empty() && paired[0]->bExists) {
        pResult->severalOf = request.edition;
        return SavesFound::SeveralSaves;
    }
    return std::nullopt;
}

// The started edition's save in the launched prefix: the one there, or where it goes (the
// folder the edition saved in, or else the one player's documents folder), or why not.
SavesFound FindSaveInPrefix(const FollowRequest& request, FollowResult* pResult,
                            std::vector<SaveLocation>* pLocated) {
    std::vector<SaveLocation> locations;
    const bool bSetUp = IsSetUpPrefix(*request.launchedPrefix, &locations);
    pLocated->insert(pLocated->end(), locations.begin(), locations.end());
    if (!bSetUp) {
        pResult->strPrefix = *request.launchedPrefix;
        return SavesFound::NotSetUp;
    }
    if (const std::optional<SavesFound> picked = PickThisSave(locations, nullptr, request, pResult))
        return *picked;
    const SaveLocation* place = nullptr;
    for (const SaveLocation& location : locations) {
        if (location.expected != request.edition || InPublicUser(location.strPath))
            continue;
        if (place)
            return SavesFound::NoPlace;
        place = &location;
    }
    if (!place)
        return SavesFound::NoPlace;
    pResult->strThis = place->strPath;
    return SavesFound::Both;
}

// Finds the two saves named or located, or why not. pLocated receives every place looked at.
SavesFound FindSaves(const FollowRequest& request, FollowResult* pResult,
                     std::vector<SaveLocation>* pLocated) {
    const Edition other = OtherEdition(request.edition);
    std::vector<SaveLocation>& locations = *pLocated;
    std::optional<SaveSearch> search;
    if (!request.other || (!request.save && !request.launchedPrefix)) {
        search = SearchSaves(request.roots, SearchScope::GameFolders);
        locations = std::move(search->locations);
    }
    const SaveLocation* otherFound = nullptr;
    if (request.other) {
        pResult->strOther = *request.other;
    } else {
        const Pick pick = PickExistingSave(locations, other, &otherFound);
        if (otherFound)
            pResult->strOther = otherFound->strPath;
        if (pick == Pick::None) {
            // A search that found no save at all is told with every folder it read.
            if (std::none_of(locations.begin(), locations.end(),
                             [](const SaveLocation& l) { return l.bExists; }))
                search = SearchSaves(request.roots);
            else
                search->locations = locations;
            pResult->search = std::move(search);
        }
        if (pick != Pick::One) {
            pResult->severalOf = other;
            return pick == Pick::None ? SavesFound::NoOtherSave : SavesFound::SeveralSaves;
        }
    }
    if (request.save) {
        pResult->strThis = *request.save;
        return SavesFound::Both;
    }
    if (request.launchedPrefix)
        return FindSaveInPrefix(request, pResult, &locations);
    if (const std::optional<SavesFound> picked =
            PickThisSave(locations, otherFound, request, pResult))
        return *picked;
    return SavesFound::NoPlace;
}

// The files' resolved paths, as the records name them (the started edition's save may not exist
// yet: then as given), each resolved once: a start asks for the same two saves several times.
class ResolvedPaths {
  public:
    const WString& Of(const WString& strPath) {
        auto found = m_paths.find(strPath);
        if (found == m_paths.end())
            found = m_paths.emplace(strPath, ResolvePath(strPath).value_or(strPath)).first;
        return found->second;
    }
    // A conversion may have changed what a name leads to (a save written where none was, a link
    // replaced by the file).
    void Forget() { m_paths.clear(); }

  private:
    std::map<WString, WString> m_paths;
};

// The facts about the two saves found, for the decision. *pThisAtPoint receives the started
// edition's save as it was at their last common point, when there is one.
void GatherFacts(const FollowRequest& request, FollowResult* pResult, FollowFacts* pFacts,
                 std::optional<SaveState>* pThisAtPoint, ResolvedPaths* pResolved) {
    pResult->nNow = request.nNow != 0 ? request.nNow : static_cast<int64_t>(std::time(nullptr));
    pFacts->nNow = pResult->nNow;
    pResult->otherTime = QueryFileModifiedTime(pResult->strOther);
    pFacts->bOtherExists = QueryFileSize(pResult->strOther) && pResult->otherTime;
    if (!pFacts->bOtherExists)
        return;
    pFacts->bThisExists = QueryFileSize(pResult->strThis).has_value();
    if (pFacts->bThisExists)
        pResult->thisTime = QueryFileModifiedTime(pResult->strThis);
    pFacts->thisTime = pResult->thisTime;
    pFacts->otherTime = pResult->otherTime;
    const std::optional<std::pair<SaveState, SaveState>> point = FindCommonPoint(
        request.strStateFolder, pResolved->Of(pResult->strThis), pResolved->Of(pResult->strOther));
    if (point) {
        *pThisAtPoint = point->first;
        pFacts->sincePoint = SinceCommonPoint{SaveChangedSince(point->first, pResult->strThis),
                                              SaveChangedSince(point->second, pResult->strOther)};
    }
    if (InStepMatters(*pFacts))
        pFacts->bInStep = HoldSameProgress(pResult->strOther, OtherEdition(request.edition),
                                           pResult->strThis, request.edition);
    if (const std::optional<std::vector<WString>> seen =
            SavesSeenAtLastStart(request.strStateFolder)) {
        const auto wasSeen = [&](const WString& strPath) {
            return std::find(seen->begin(), seen->end(), pResolved->Of(strPath)) != seen->end();
        };
        pFacts->seen = SeenBefore{wasSeen(pResult->strThis), wasSeen(pResult->strOther)};
    }
}

// Records the saves that exist now, for the next start's guard; a start that cannot record them
// only makes the next one see no new save.
void RecordSeen(const FollowRequest& request, const FollowResult& result,
                const std::vector<SaveLocation>& located, ResolvedPaths* pResolved) {
    std::vector<WString> saves;
    for (const SaveLocation& location : located) {
        if (location.bExists)
            saves.push_back(pResolved->Of(location.strPath));
    }
    for (const WString* path : {&result.strThis, &result.strOther}) {
        if (!path->empty() && QueryFileSize(*path))
            saves.push_back(pResolved->Of(*path));
    }
    try {
        RecordSavesSeen(request.strStateFolder, saves);
    } catch (const CFileException&) {
    }
}

// The conversion the decision asked for, with every question answered no: follow converts only
// what is sure. Returns how it ended: done, or what kept it from converting (the other's save
// not whole, a save held open, an error, or this edition's save written since the facts were
// gathered). thisAtPoint: the started edition's save at the last common point, when there is one.
ConversionEnd Convert(const FollowRequest& request, FollowResult* pResult,
                      const std::optional<SaveState>& thisAtPoint) {
    ConversionQuestions questions;
    bool bNotWhole = false, bHeld = false, bWrittenSince = false;
    questions.convertDoubtfulSource = [&](const SaveCheck&) {
        bNotWhole = true;
        return false;
    };
    questions.convertWhileHeld = [&](const WString& strPath,
                                     const std::vector<FileHolder>& holders) {
        bHeld = true;
        pResult->strHeld = strPath;
        pResult->holders = holders;
        return false;
    };
    // By the common point, a save of this edition older by its clock is still to be replaced
    // unless it was written since; by the times, it was written after they were compared: the
    // game of this edition is running after all.
    questions.convertOverNewerTarget = [&](int64_t, int64_t nTargetTime) {
        if (thisAtPoint && !SaveChangedSince(*thisAtPoint, pResult->strThis))
            return true;
        bWrittenSince = true;
        pResult->thisTime = nTargetTime;
        return false;
    };
    // A conversion that failed after its temporary file was whole says where that file is.
    WString strConvertedLeft;
    questions.tellNote = [&](ConversionNote note, const WString& strPath) {
        if (note == ConversionNote::ConvertedLeft)
            strConvertedLeft = strPath;
    };
    const auto withNote = [&](std::string strError) {
        if (!strConvertedLeft.empty())
            strError +=
                " " + cli::Msg(cli::MessageId::NoteConvertedLeft, {Utf8FromWide(strConvertedLeft)});
        return strError;
    };
    const bool bNewSave = !QueryFileSize(pResult->strThis);
    try {
        // A set-up prefix where the edition has not saved yet: only the game's own folders.
        if (request.launchedPrefix && !request.save) {
            const WString folder = pResult->strThis.substr(0, pResult->strThis.rfind(u'/'));
            MakeFolders(folder, CFileException::opWrite);
        }
        if (ConvertSave(pResult->strOther, pResult->strThis, DirectionInto(request.edition),
                        questions, request.settings) == ConversionResult::Declined)
            return bNotWhole       ? ConversionEnd::NotWhole
                   : bHeld         ? ConversionEnd::HeldOpen
                   : bWrittenSince ? ConversionEnd::WrittenSince
                                   : ConversionEnd::Failed;
    } catch (const SaveRefused& refusal) {
        // Its own words for a save held open: the refusal's advice of --force is not follow's.
        if (refusal.m_reason == Refusal::HeldOpen) {
            pResult->strHeld = refusal.m_strPath;
            pResult->holders = refusal.m_holders;
            return ConversionEnd::HeldOpen;
        }
        pResult->strError = cli::RefusalText(refusal);
        return ConversionEnd::Failed;
    } catch (const CFileException& e) {
        pResult->strError = withNote(cli::FileErrorText(e));
        return ConversionEnd::Failed;
    } catch (const std::bad_alloc&) {
        pResult->strError = withNote(cli::Msg(cli::MessageId::ConvertOutOfMemory));
        return ConversionEnd::Failed;
    }
    pResult->bNewSave = bNewSave;
    return ConversionEnd::Done;
}

// Records that the two saves hold the same progress now; without the record the next start
// decides as at the first start, or finds them in step by content again.
void RecordInStep(const FollowRequest& request, const FollowResult& result) {
    try {
        RecordCommonPoint(request.strStateFolder, result.strThis, result.strOther);
    } catch (const CFileException&) {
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

bool IsWorthANotice(FollowOutcome outcome) {
    switch (outcome) {
        case FollowOutcome::NoOtherSave:
        case FollowOutcome::InStep:
        case FollowOutcome::ThisChanged:
        case FollowOutcome::ThisNewer:
        case FollowOutcome::SameTime:
            return false;
        case FollowOutcome::Converted:
        case FollowOutcome::Conflict:
        case FollowOutcome::FutureTime:
        case FollowOutcome::NewGame:
        case FollowOutcome::NotSetUp:
        case FollowOutcome::SeveralSaves:
        case FollowOutcome::NoPlace:
        case FollowOutcome::NotWhole:
        case FollowOutcome::HeldOpen:
        case FollowOutcome::Failed:
            return true;
    }
    return true;
}

FollowResult BringOtherEditionAlong(const FollowRequest& request) {
    FollowResult result;
    try {
        SweepRecordsLeftHalfWritten(request.strStateFolder);
        std::vector<SaveLocation> located;
        std::optional<SaveState> thisAtPoint;
        ResolvedPaths resolved;
        FollowFacts facts;
        facts.found = FindSaves(request, &result, &located);
        if (facts.found == SavesFound::Both)
            GatherFacts(request, &result, &facts, &thisAtPoint, &resolved);
        result.outcome = DecideFollow(facts);
        if (result.outcome == FollowOutcome::Converted) {
            result.outcome = OutcomeOfConversion(Convert(request, &result, thisAtPoint));
            resolved.Forget();
            if (result.outcome == FollowOutcome::Converted)
                RecordInStep(request, result);
        } else if (result.outcome == FollowOutcome::InStep && facts.bInStep) {
            result.bInStepByContent = true;
            RecordInStep(request, result);
        }
        RecordSeen(request, result, located, &resolved);
    } catch (const CFileException& e) {
        // A save that could not be looked at: the game starts all the same.
        result.outcome = FollowOutcome::Failed;
        result.strError = cli::FileErrorText(e);
    } catch (const std::exception& e) {
        result.outcome = FollowOutcome::Failed;
        result.strError = e.what();
    }
    return result;
}

}  // namespace tessaly
