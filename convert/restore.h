// Putting a replaced save back: the last one (an undo), or any kept save. The target is replaced
// in one step, never missing or partial, and the save it held is kept first, so that every
// restore can be undone the same way.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "convert/conversion.h"
#include "platform/wide_string.h"

namespace tessaly {

// Where the save that came back was.
enum class RestoredFrom {
    History,  // a kept save of the backup history
    Backup,   // the backup beside the target (target + ".bak")
    File,     // a file that the player named
};

// What a restore did.
struct RestoreReport {
    WString strTarget;  // the save that was replaced, its link followed
    WString strFrom;    // the save that came back: the kept file, the backup or the file named
    RestoredFrom from = RestoredFrom::File;
    // History: when the history kept it, and what had replaced it then. Backup: when the backup
    // was last written.
    int64_t nKeptTime = 0;
    WString strCommand;
    bool bTargetExisted = false;
    bool bSwappedWithBackup = false;  // the backup holds the save that the target held now
    bool bOwnershipKept = true;       // the save took the owner, group and rights of the replaced
    // The system confirmed the folder's flush after the save was put in place; when it did not,
    // the save is there but may not have reached the disk.
    bool bFlushConfirmed = true;
    // The target's file system keeps no locks: nothing kept another run of the save out.
    bool bUnguarded = false;
    // The system confirmed the flush of the backup history (strHistoryFolder) after it recorded
    // the replaced save; when it did not, the save is kept but may not have reached the disk.
    bool bHistoryFlushConfirmed = true;
    WString strHistoryFolder;
    // Files of the restore's own (a lock, the index's room) that could not be removed at its end;
    // they hold nothing of use, and the next command on them removes them.
    std::vector<WString> leftBehind;
};

// How much a save must prove before it comes back.
enum class RestoreCheck {
    Whole,      // a kept save its content; any file a whole save of the target's edition
    ProofOnly,  // a kept save its content (the window, which shows the edition and asks)
    None,       // nothing (--force)
};

// Undoes the last change of strTarget: brings back the newest save the history keeps of it whose
// content differs from what strTarget holds now, or the backup beside it where the history has
// none. When the backup holds that save, the two trade places in one step where the system can.
// Raises SaveRefused (EmptyPath, NoTargetFolder, TargetInHistory, Busy, and a restore's own
// reasons) or CFileException; the target is then as it was.
RestoreReport RestoreLastSave(const WString& strTarget,
                              const ConversionSettings& settings = ConversionSettings());

// Brings the save strKept (a kept save of the history, or any file) back over strTarget, checked
// as check says. Raises as RestoreLastSave.
RestoreReport RestoreKeptSave(const WString& strKept, const WString& strTarget,
                              const ConversionSettings& settings = ConversionSettings(),
                              RestoreCheck check = RestoreCheck::Whole);

}  // namespace tessaly
