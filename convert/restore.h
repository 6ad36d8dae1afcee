// Undoing a conversion: the target save and its backup trade places, so running it twice returns
// to where it was.
#pragma once

#include <functional>
#include <optional>

#include "convert/conversion.h"
#include "platform/file_exception.h"
#include "platform/wide_string.h"

namespace tessaly {

// Appended to the target for the name it carries while the two files trade places.
extern const char16_t kSwapSuffix[];  // ".swap"

// How a restore ended. Every outcome leaves each save whole under one of the three names.
enum class RestoreOutcome {
    Swapped,            // the target holds the backup's save, the backup the target's
    BackupMoved,        // there was no target: the backup became the target, no backup is left
    NoBackup,           // there is no backup to restore; nothing changed
    Busy,               // another command holds the save's lock; nothing changed
    TargetNotAFile,     // the target is a folder or another non-file; nothing changed
    BackupNotAFile,     // the backup is a folder or another non-file; nothing changed
    SwapNameTaken,      // a file already has the swap name (a restore cut short?); nothing changed
    FailedUnchanged,    // a rename failed and every file is back where it was
    FailedTargetAside,  // a rename failed and could not be undone: the target's save is under the
                        // swap name, the backup unchanged, and there is no target
    FailedBackupAside,  // the target holds the backup's save, but the save it replaced stayed
                        // under the swap name: there is no backup
};

struct RestoreResult {
    RestoreOutcome outcome;
    WString strTarget;
    WString strBackup;                    // target + ".bak"
    WString strSwap;                      // target + ".swap"
    std::optional<CFileException> error;  // the first rename that failed, when one did
};

// Renames a file without replacing another; raises CFileException.
using RenameFunction = std::function<void(const WString& strFrom, const WString& strTo)>;

// Swaps strTarget and strTarget + ".bak" through a third name, putting everything back when a
// rename fails; the target's save is kept in the backup history first. rename is the system's
// unless a test hands in its own. Raises ConversionRefused (TargetInHistory).
RestoreResult RestoreBackup(const WString& strTarget, const ConversionSettings& settings,
                            const RenameFunction& rename);
RestoreResult RestoreBackup(const WString& strTarget,
                            const ConversionSettings& settings = ConversionSettings());

// Copies a kept save (from the backup history, or any save) over strTarget in one step, after
// keeping the save it replaces in the history, so that this restore can be undone too. Raises
// ConversionRefused (Busy, EmptyPath, NoTargetFolder, TargetInHistory) or CFileException; the
// target is then as it was.
void RestoreKeptSave(const WString& strKept, const WString& strTarget,
                     const ConversionSettings& settings = ConversionSettings());

}  // namespace tessaly
