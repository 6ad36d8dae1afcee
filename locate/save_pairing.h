// Which save pairs with which: the one rule by which a conversion without paths, a save named by
// its edition, locate's commands to paste, follow and the launch options pick the saves they
// work on.
#pragma once

#include <vector>

#include "convert/conversion.h"
#include "locate/save_locator.h"
#include "platform/wide_string.h"

namespace tessaly {

// The saves of the edition that were found, in search order.
std::vector<const SaveLocation*> SavesOf(const std::vector<SaveLocation>& locations,
                                         Edition edition);

// Where a save of the target edition pairs with the source save (null: a source the search did
// not find), in search order: the target's save beside it; else, for the only save of its
// edition, every save of the target edition wherever it is (each edition may be its own Steam
// app with its own prefix, or one in Heroic and one in Lutris); else the target's place beside
// it when the target edition has run there (its folder exists); else every save of the target
// edition, or with none every place where it has run (for one of several sources, only when it is
// one: none otherwise). One is the pair; more than one is the player's to choose; none: no pair is
// clear, or the target edition has never run where the search looked.
std::vector<const SaveLocation*> PairedTargets(const std::vector<SaveLocation>& locations,
                                               const SaveLocation* pSource, Edition target);

// Why a conversion with no paths could or could not pick its two saves.
enum class PairChoice {
    Chosen,          // the one source save, and the one target it pairs with
    NoSource,        // no save of the source edition anywhere
    SeveralSources,  // more than one
    SeveralTargets,  // more than one save of the target edition, or place for one, pairs with it
    NoTargetFolder   // the target edition has never run where the search looked (no folder of
                     // its saves): a save written beside the source might never be read
};

// Picks the source and target of a conversion with no paths: the one existing source save, and
// the one target that pairs with it (PairedTargets). The paths are set for Chosen, and for
// NoTargetFolder (the target's place beside the source) only.
PairChoice ChooseSavePair(const std::vector<SaveLocation>& locations, ConversionDirection direction,
                          WString* pSource, WString* pTarget);

// Why the save that an edition's name stands for (restore tc) could or could not be picked.
enum class EditionSaveChoice {
    Chosen,       // the one save of the edition, or where a conversion without paths writes it
    NoSave,       // no save of the edition, and no place where a conversion would write one
    SeveralSaves  // more than one save of the edition
};

// Picks the save that an edition's name stands for: the only save of the edition that was found,
// which is the one a conversion without paths writes whenever it can pick its pair; when there
// is none, the path that such a conversion would write. The path is set for Chosen only.
EditionSaveChoice ChooseEditionSave(const std::vector<SaveLocation>& locations, Edition edition,
                                    WString* pPath);

}  // namespace tessaly
