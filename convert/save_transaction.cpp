#include "convert/save_transaction.h"

#include "convert/file_steps/file_replacement.h"
#include "convert/history/backup_history.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace tessaly {

const char16_t kBackupSuffix[] = u".bak";
const char16_t kTemporarySuffix[] = u".qordata";
const char16_t kLockSuffix[] = u".lock";

SaveNames SaveNamesOf(const WString& strTarget) {
    SaveNames names;
    names.strTarget = strTarget;
    names.strBackup = strTarget + kBackupSuffix;
    names.strPlainForm = strTarget + kTemporarySuffix;
    names.strLock = strTarget + kLockSuffix;
    names.strFolder = ParentFolder(strTarget);
    return names;
}

SaveNames FollowedSaveNames(const WString& strPath) {
    return SaveNamesOf(FollowSaveLink(strPath));
}

CSaveTransaction::CSaveTransaction(const WString& strTarget, const ConversionSettings& settings,
                                   const std::function<void(const SaveNames&)>& refuseFirst)
    : m_names(FollowedSaveNames(strTarget)) {
    if (refuseFirst)
        refuseFirst(m_names);
    if (strTarget.empty())
        throw SaveRefused(Refusal::EmptyPath, u"target");
    // A link that leads to no file even followed (a loop, or links too deep) is nobody's save:
    // it stays a link, never replaced by a file.
    if (QueryPathKind(m_names.strTarget) == PathKind::Link)
        throw CFileException(CFileException::linkRefused, CFileException::opOpen,
                             m_names.strTarget);
    if (!IsFolder(m_names.strFolder))
        throw SaveRefused(Refusal::NoTargetFolder, m_names.strFolder);
    if (CBackupHistory(settings.strHistoryFolder).Holds(m_names.strTarget))
        throw SaveRefused(Refusal::TargetInHistory, m_names.strTarget);
    const CFileLock::Result lock =
        LockSave(m_lock, m_names.strTarget, m_names.strLock, settings.nLockWaitMillis);
    if (lock == CFileLock::Result::Busy)
        throw SaveRefused(Refusal::Busy, m_names.strTarget);
    m_bUnguarded = lock == CFileLock::Result::Unguarded;
    if (lock == CFileLock::Result::Locked)
        m_lockFile = QueryFileIdentity(m_names.strLock);
    RemoveStrayFreshFiles(m_names.WithFreshFiles());
}

void RequireUnchanged(const WString& strTarget, const std::optional<FileState>& snapshot,
                      const CFile* pOpened) {
    if (QueryFileState(strTarget) != snapshot ||
        (pOpened && (!snapshot || pOpened->GetState() != *snapshot)))
        throw SaveRefused(Refusal::TargetChanged, strTarget);
}

void RunAsBackupStep(const std::function<void()>& step) {
    try {
        step();
    } catch (CFileException& e) {
        e.m_operation = CFileException::opBackup;
        throw;
    }
}

void CSaveTransaction::PutInPlaceIfUnchanged(const std::optional<FileState>& snapshot,
                                             const std::function<void()>& put) const {
    RequireUnchanged(snapshot);
    put();
}

bool CSaveTransaction::ReleaseLock() {
    const bool bRemoved = tessaly::ReleaseLock(m_lock, m_names.strLock, m_lockFile);
    m_lockFile.reset();
    return bRemoved;
}

bool CSaveTransaction::ConfirmFlush() const {
    try {
        FlushFolder(m_names.strFolder);
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

}  // namespace tessaly
