#include "locate/save_pairing.h"

namespace tessaly {

namespace {

// The places of the edition that pass the filter, in search order.
template <typename Filter>
std::vector<const SaveLocation*> PlacesOf(const std::vector<SaveLocation>& locations,
                                          Edition edition, Filter filter) {
    std::vector<const SaveLocation*> places;
    for (const SaveLocation& location : locations) {
        if (location.expected == edition && filter(location))
            places.push_back(&location);
    }
    return places;
}

// The edition's place in the source's documents folder; null without a source.
const SaveLocation* Beside(const std::vector<SaveLocation>& locations, const SaveLocation* pSource,
                           Edition edition) {
    if (!pSource)
        return nullptr;
    for (const SaveLocation& location : locations) {
        if (location.expected == edition && location.nFolder == pSource->nFolder)
            return &location;
    }
    return nullptr;
}

}  // namespace

std::vector<const SaveLocation*> SavesOf(const std::vector<SaveLocation>& locations,
                                         Edition edition) {
    return PlacesOf(locations, edition, [](const SaveLocation& l) { return l.bExists; });
}

std::vector<const SaveLocation*> PairedTargets(const std::vector<SaveLocation>& locations,
                                               const SaveLocation* pSource, Edition target) {
    const SaveLocation* beside = Beside(locations, pSource, target);
    if (beside && beside->bExists)
        return {beside};
    std::vector<const SaveLocation*> saves = SavesOf(locations, target);
    // The only save of its edition pairs with the target's saves wherever they are; one of several
    // with the place beside it where the target edition has run, before saves that may be
    // another source's pair.
    const bool bOnlySource =
        !pSource || SavesOf(locations, pSource->expected) == std::vector{pSource};
    if (bOnlySource && !saves.empty())
        return saves;
    if (beside && beside->bFolderExists)
        return {beside};
    std::vector<const SaveLocation*> places =
        !saves.empty()
            ? std::move(saves)
            : PlacesOf(locations, target, [](const SaveLocation& l) { return l.bFolderExists; });
    // One of several sources pairs with a target elsewhere only when that is the only one.
    if (!bOnlySource && places.size() > 1)
        return {};
    return places;
}

PairChoice ChooseSavePair(const std::vector<SaveLocation>& locations, ConversionDirection direction,
                          WString* pSource, WString* pTarget) {
    const std::vector<const SaveLocation*> sources = SavesOf(locations, SourceEdition(direction));
    if (sources.empty())
        return PairChoice::NoSource;
    if (sources.size() > 1)
        return PairChoice::SeveralSources;
    const Edition into = TargetEdition(direction);
    const std::vector<const SaveLocation*> targets = PairedTargets(locations, sources[0], into);
    if (targets.size() > 1)
        return PairChoice::SeveralTargets;
    const SaveLocation* target = targets.empty() ? Beside(locations, sources[0], into) : targets[0];
    if (!target)
        return PairChoice::NoTargetFolder;
    *pSource = sources[0]->strPath;
    *pTarget = target->strPath;
    return targets.empty() ? PairChoice::NoTargetFolder : PairChoice::Chosen;
}

EditionSaveChoice ChooseEditionSave(const std::vector<SaveLocation>& locations, Edition edition,
                                    WString* pPath) {
    const std::vector<const SaveLocation*> saves = SavesOf(locations, edition);
    if (saves.size() > 1)
        return EditionSaveChoice::SeveralSaves;
    if (saves.size() == 1) {
        *pPath = saves[0]->strPath;
        return EditionSaveChoice::Chosen;
    }
    // No save of it yet: where the conversion into this edition would put one (a restore may
    // still find a backup there, history a record).
    for (const DirectionFacts& into : kDirections) {
        WString source, target;
        if (into.target == edition &&
            ChooseSavePair(locations, into.id, &source, &target) == PairChoice::Chosen) {
            *pPath = target;
            return EditionSaveChoice::Chosen;
        }
    }
    return EditionSaveChoice::NoSave;
}

}  // namespace tessaly
