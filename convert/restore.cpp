#include "convert/restore.h"

#include "convert/conversion.h"
#include "platform/file_system.h"

namespace tessaly {

const char16_t kSwapSuffix[] = u".swap";

namespace {

// A path that exists but holds no file that can be read whole (a folder, mostly).
bool ExistsButNotAFile(const WString& strPath) {
    uint64_t size = 0;
    return PathExists(strPath) && !QueryFileSize(strPath, &size);
}

// Runs one rename; on failure keeps the first error and answers false.
bool TryRename(const RenameFunction& rename, const WString& strFrom, const WString& strTo,
               RestoreResult* pResult) {
    try {
        rename(strFrom, strTo);
        return true;
    } catch (const CFileException& e) {
        if (!pResult->error)
            pResult->error = e;
        return false;
    }
}

}  // namespace

RestoreResult RestoreBackup(const WString& strTarget, const RenameFunction& rename) {
    RestoreResult result{RestoreOutcome::NoBackup, strTarget, strTarget + kBackupSuffix,
                         strTarget + kSwapSuffix, std::nullopt};
    const WString& target = result.strTarget;
    const WString& backup = result.strBackup;
    const WString& swap = result.strSwap;

    // A file under the swap name may be the only copy of a save from a restore cut short.
    if (PathExists(swap)) {
        result.outcome = RestoreOutcome::SwapNameTaken;
        return result;
    }
    if (!PathExists(backup))
        return result;
    if (ExistsButNotAFile(backup)) {
        result.outcome = RestoreOutcome::BackupNotAFile;
        return result;
    }
    if (ExistsButNotAFile(target)) {
        result.outcome = RestoreOutcome::TargetNotAFile;
        return result;
    }

    if (!PathExists(target)) {
        result.outcome = TryRename(rename, backup, target, &result)
                             ? RestoreOutcome::BackupMoved
                             : RestoreOutcome::FailedUnchanged;
        return result;
    }

    if (!TryRename(rename, target, swap, &result)) {
        result.outcome = RestoreOutcome::FailedUnchanged;
        return result;
    }
    if (!TryRename(rename, backup, target, &result)) {
        result.outcome = TryRename(rename, swap, target, &result)
                             ? RestoreOutcome::FailedUnchanged
                             : RestoreOutcome::FailedTargetAside;
        return result;
    }
    if (TryRename(rename, swap, backup, &result)) {
        result.outcome = RestoreOutcome::Swapped;
        return result;
    }
    // The restore itself worked; put things back so that the outcome is all or nothing.
    if (!TryRename(rename, target, backup, &result)) {
        result.outcome = RestoreOutcome::FailedBackupAside;
        return result;
    }
    result.outcome = TryRename(rename, swap, target, &result) ? RestoreOutcome::FailedUnchanged
                                                              : RestoreOutcome::FailedTargetAside;
    return result;
}

RestoreResult RestoreBackup(const WString& strTarget) {
    return RestoreBackup(strTarget, RenameFileNoReplace);
}

}  // namespace tessaly
