#include "convert/conversion.h"

#include <exception>
#include <optional>

#include "convert/backup_history.h"
#include "convert/block_worker.h"
#include "convert/conversion_sweep.h"
#include "convert/file_replacement.h"
#include "convert/save_buffer.h"
#include "convert/target_writer.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/file_stamp.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace tessaly {

const char16_t kCompletionMessage[] = u"转换完成！\r\n请立即进游戏尝试读取，如有问题请立即还原！";
const char16_t kBackupSuffix[] = u".bak";
const char16_t kTemporarySuffix[] = u".qordata";
const char16_t kLockSuffix[] = u".lock";

namespace {

// A file error of the backup (history or .bak): its message says the target was left alone.
[[noreturn]] void ThrowAsBackupError(const CFileException& e) {
    throw CFileException(e.m_cause, CFileException::opBackup, e.m_strFileName, e.m_lOsError);
}

// A name the command writes itself must hold a regular file of its own or nothing: a link could
// send the write elsewhere, and a folder or device is nothing to replace.
void RequireOwnName(const WString& strPath, CFileException::Operation operation) {
    switch (QueryPathKind(strPath)) {
        case PathKind::Missing:
        case PathKind::File:
            return;
        case PathKind::Link:
            throw CFileException(CFileException::linkRefused, operation, strPath);
        case PathKind::Folder:
            throw CFileException(CFileException::accessDenied, operation, strPath);
        case PathKind::Other:
            break;
    }
    throw CFileException(CFileException::notAFile, operation, strPath);
}

// The source must not be a file that the command itself replaces or deletes.
void RefuseOwnFileAsSource(const FileIdentity& source, const WString& strBackup,
                           const WString& strTemporary) {
    if (QueryFileIdentity(strBackup) == source)
        throw ConversionRefused(Refusal::SourceIsBackup, strBackup);
    if (QueryFileIdentity(strTemporary) == source)
        throw ConversionRefused(Refusal::SourceIsTemporary, strTemporary);
}

// Asks before going on when another process holds one of the files.
void AskAboutHolders(const WString& strPath, const ConversionQuestions& questions) {
    const std::optional<FileIdentity> identity = QueryFileIdentity(strPath);
    if (!identity)
        return;
    std::vector<FileHolder> holders = FindOtherProcessesHolding(*identity);
    if (holders.empty())
        return;
    if (!questions.convertWhileHeld || !questions.convertWhileHeld(strPath, holders))
        throw ConversionRefused(Refusal::HeldOpen, strPath, std::move(holders));
}

// False when the target was saved later than the source and the answer is no. Whole seconds: a
// target written in the same second as its source is not taken for newer progress.
bool AnswerAboutNewerTarget(const WString& strSource, const WString& strTarget,
                            const ConversionQuestions& questions) {
    const std::optional<int64_t> nSourceTime = QueryFileModifiedTime(strSource);
    const std::optional<int64_t> nTargetTime = QueryFileModifiedTime(strTarget);
    if (!nSourceTime || !nTargetTime || *nTargetTime <= *nSourceTime)
        return true;
    return questions.convertOverNewerTarget &&
           questions.convertOverNewerTarget(*nSourceTime, *nTargetTime);
}

// The target's present content into the history and into a fresh backup beside it, both by one
// reading of the target; an earlier backup that holds another save goes into the history too (it
// is read once to tell, and copied only when the history does not hold it yet), and only then is
// the backup replaced.
// *pStamp: the target's owner, rights and time, which the backup takes (*pBackupOwned: whether
// all of them) and so does the new target.
void KeepTarget(const WString& strTarget, const WString& strBackup, const WString& strCommand,
                CBackupHistory& history, std::optional<FileStamp>* pStamp, bool* pBackupOwned) {
    try {
        CFile target;
        target.OpenOrThrow(strTarget, CFile::modeRead);
        CFreshFile backup(strBackup);
        *pStamp = QueryFileStamp(target);
        if (*pStamp) {
            *pBackupOwned = backup.TakeOwnership(**pStamp);
            backup.KeepModifiedTime(**pStamp);
        }
        const KeptSave kept = history.KeepFile(strTarget, target, strCommand, &backup);
        target.Close();
        if (QueryPathKind(strBackup) == PathKind::File) {
            CFile earlier;
            earlier.OpenOrThrow(strBackup, CFile::modeRead | CFile::modeNoFollow);
            const ContentSummary content = SummarizeFile(earlier);
            if ((content.strDigest != kept.strDigest || content.nSize != kept.nSize) &&
                !history.KeepIfHeld(strBackup, content, strCommand))
                history.KeepFile(strBackup, earlier, strCommand);
            earlier.Close();
        }
        backup.Finish();
        PrepareReplacement(strBackup, ReadOnlyFile::Replace);
        backup.PutInPlaceOf(strBackup);
        SyncFolder(ParentFolder(strBackup));
    } catch (const CFileException& e) {
        ThrowAsBackupError(e);
    }
}

// Tells the front end of each new file that could not take the replaced save's owner, group or
// rights; an empty path stands for one that could.
void TellOwnershipNotKept(const ConversionQuestions& questions, const WString& strTarget,
                          const WString& strBackup) {
    for (const WString* pPath : {&strTarget, &strBackup})
        if (!pPath->empty() && questions.ownershipNotKept)
            questions.ownershipNotKept(*pPath);
}

// Removes a temporary file left by a run cut short; it holds nothing that is not elsewhere. It
// is opened first, so that one that another program holds is reported as such.
void RemoveStrayTemporary(const WString& strTemporary) {
    if (QueryPathKind(strTemporary) != PathKind::File)
        return;
    CFile stray;
    stray.OpenOrThrow(strTemporary, CFile::modeWrite | CFile::modeNoFollow);
    stray.Close();
    RemoveFile(strTemporary);
}

}  // namespace

ConversionResult ConvertSave(const WString& strSource, const WString& strTargetAsGiven,
                             ConversionDirection direction, const ConversionQuestions& questions,
                             const ConversionSettings& settings) {
    const WString strTarget = FollowSaveLink(strTargetAsGiven);
    if (strSource.empty())
        throw ConversionRefused(Refusal::EmptyPath, u"source");
    if (strTarget.empty())
        throw ConversionRefused(Refusal::EmptyPath, u"target");
    const WString strBackup = strTarget + kBackupSuffix;
    const WString strTemporary = strTarget + kTemporarySuffix;
    const WString strFolder = ParentFolder(strTarget);
    if (!IsFolder(strFolder))
        throw ConversionRefused(Refusal::NoTargetFolder, strFolder);
    if (CBackupHistory(settings.strHistoryFolder).Holds(strTarget))
        throw ConversionRefused(Refusal::TargetInHistory, strTarget);
    RequireOwnName(strBackup, CFileException::opBackup);
    RequireOwnName(strTemporary, CFileException::opOpen);

    CFileLock lock;
    if (lock.Acquire(strTarget + kLockSuffix, settings.nLockWaitMillis) == CFileLock::Result::Busy)
        throw ConversionRefused(Refusal::Busy, strTarget);

    // The whole source is read and judged before anything is written.
    CFile source;
    source.OpenOrThrow(strSource, CFile::modeRead);
    RefuseOwnFileAsSource(source.GetIdentity(), strBackup, strTemporary);
    SaveCheck check;
    SaveBuffer save = ReadWholeSave(source, &check);
    source.Close();

    const bool targetExists = PathExists(strTarget);
    if (targetExists && IsFolder(strTarget))
        throw CFileException(CFileException::accessDenied, CFileException::opBackup, strTarget);
    if (targetExists && QueryPathKind(strTarget) == PathKind::Other)
        throw CFileException(CFileException::notAFile, CFileException::opBackup, strTarget);

    if (!check.Fit(SourceEdition(direction)).Whole() &&
        !(questions.convertDoubtfulSource && questions.convertDoubtfulSource(check)))
        return ConversionResult::Declined;
    AskAboutHolders(strSource, questions);
    AskAboutHolders(strTarget, questions);
    if (targetExists && !AnswerAboutNewerTarget(strSource, strTarget, questions))
        return ConversionResult::Declined;

    // A target that is a link keeps being one: the file it leads to is replaced.
    const WString strReplaced = QueryPathKind(strTarget) == PathKind::Link
                                    ? ResolvePath(strTarget).value_or(strTarget)
                                    : strTarget;
    // The target goes into the history and the backup on a second thread while this one makes
    // the new files under names of their own; the target is replaced only once both are done,
    // and the files end as they would had the two run one after the other.
    CBackupHistory history(settings.strHistoryFolder);
    std::optional<FileStamp> targetStamp;
    bool bBackupOwned = true;
    CSecondThread keeping([&] {
        if (targetExists)
            KeepTarget(strTarget, strBackup, DirectionName(direction), history, &targetStamp,
                       &bBackupOwned);
    });
    CTargetWriter converted(strReplaced);
    std::exception_ptr sweepError;
    try {
        RemoveStrayTemporary(strTemporary);
        // One sweep: the plain form goes to the temporary file block by block, and the buffer
        // is left holding the target's stored form, which a third thread writes under a fresh
        // name beside the target as the sweep finishes it.
        WriteNewFile(strTemporary, [&](const BlockFunction& write) {
            ConvertInOneSweep(save.data(), save.dwLength, SourceEdition(direction),
                              TargetEdition(direction), check.Fit(SourceEdition(direction)), write,
                              [&converted](const unsigned char* pStretch, uint32_t nStretch) {
                                  converted.Take(pStretch, nStretch);
                              });
        });
    } catch (...) {
        sweepError = std::current_exception();
    }
    try {
        keeping.Join();
    } catch (...) {
        // Had the backup come first, the temporary file would not have been made.
        if (!sweepError)
            RemoveFile(strTemporary);
        throw;
    }
    if (sweepError)
        std::rethrow_exception(sweepError);
    try {
        PrepareReplacement(strReplaced, ReadOnlyFile::Refuse);
        const bool bTargetOwned = converted.Finish(targetStamp);
        converted.PutInPlace();
        TellOwnershipNotKept(questions, bTargetOwned ? WString() : strTarget,
                             bBackupOwned ? WString() : strBackup);
    } catch (const CFileException& e) {
        throw CFileException(e.m_cause, e.m_operation, strTarget, e.m_lOsError);
    }
    RemoveFile(strTemporary);
    SyncFolder(strFolder);
    return ConversionResult::Converted;
}

}  // namespace tessaly
