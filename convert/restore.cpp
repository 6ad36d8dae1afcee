#include "convert/restore.h"

#include "convert/backup_history.h"
#include "convert/conversion.h"
#include "convert/file_replacement.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace tessaly {

const char16_t kSwapSuffix[] = u".swap";
const char16_t kRestoreCommand[] = u"restore";

namespace {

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

// The content of a file that is about to be replaced, into the history.
void KeepInHistory(const WString& strPath, CBackupHistory& history) {
    CFile file;
    file.OpenOrThrow(strPath, CFile::modeRead);
    history.KeepFile(strPath, file, kRestoreCommand);
    file.Close();
}

}  // namespace

RestoreResult RestoreBackup(const WString& strTarget, const ConversionSettings& settings,
                            const RenameFunction& rename) {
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
    if (IsFolder(backup)) {
        result.outcome = RestoreOutcome::BackupNotAFile;
        return result;
    }
    if (IsFolder(target)) {
        result.outcome = RestoreOutcome::TargetNotAFile;
        return result;
    }

    CFileLock lock;
    try {
        if (lock.Acquire(target + kLockSuffix, settings.nLockWaitMillis) ==
            CFileLock::Result::Busy) {
            result.outcome = RestoreOutcome::Busy;
            return result;
        }
        if (PathExists(target)) {
            CBackupHistory history(settings.strHistoryFolder);
            KeepInHistory(target, history);
        }
    } catch (const CFileException& e) {
        result.error = e;
        result.outcome = RestoreOutcome::FailedUnchanged;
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

RestoreResult RestoreBackup(const WString& strTarget, const ConversionSettings& settings) {
    return RestoreBackup(strTarget, settings, RenameFileNoReplace);
}

void RestoreKeptSave(const WString& strKept, const WString& strTarget,
                     const ConversionSettings& settings) {
    if (strKept.empty())
        throw ConversionRefused(Refusal::EmptyPath, u"source");
    if (strTarget.empty())
        throw ConversionRefused(Refusal::EmptyPath, u"target");
    const WString strFolder = ParentFolder(strTarget);
    if (!IsFolder(strFolder))
        throw ConversionRefused(Refusal::NoTargetFolder, strFolder);
    CFileLock lock;
    if (lock.Acquire(strTarget + kLockSuffix, settings.nLockWaitMillis) == CFileLock::Result::Busy)
        throw ConversionRefused(Refusal::Busy, strTarget);
    RemoveStrayFreshFiles(strTarget);

    // A kept save that cannot be read stops the restore before anything changes.
    CFile kept;
    kept.OpenOrThrow(strKept, CFile::modeRead);
    kept.Close();
    if (PathExists(strTarget)) {
        CBackupHistory history(settings.strHistoryFolder);
        try {
            KeepInHistory(strTarget, history);
        } catch (const CFileException& e) {
            throw CFileException(e.m_cause, CFileException::opBackup, e.m_strFileName,
                                 e.m_lOsError);
        }
    }
    // The kept save is copied by the system beside the target, then put in its place whole.
    PrepareReplacement(strTarget, ReadOnlyFile::Refuse);
    const WString strNew = FreshNameBeside(strTarget);
    CopyToNewFile(strKept, strNew);
    try {
        ReplaceFileWith(strNew, strTarget);
    } catch (...) {
        RemoveFile(strNew);
        throw;
    }
    SyncFolder(strFolder);
}

}  // namespace tessaly
