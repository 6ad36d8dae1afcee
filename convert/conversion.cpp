#include "convert/conversion.h"
#include "convert/conversion_phases.h"

#include <exception>
#include <memory>
#include <optional>

#include "convert/codec/conversion_sweep.h"
#include "convert/file_steps/block_worker.h"
#include "convert/file_steps/file_replacement.h"
#include "convert/file_steps/save_buffer.h"
#include "convert/file_steps/step_group.h"
#include "convert/file_steps/target_writer.h"
#include "convert/history/backup_history.h"
#include "convert/save_length_exception.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/file_stamp.h"
#include "platform/file_system.h"
#include "platform/interruption.h"
#include "platform/path_names.h"

namespace tessaly {

namespace {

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
            throw CFileException(CFileException::isFolder, operation, strPath);
        case PathKind::Other:
            break;
    }
    throw CFileException(CFileException::notAFile, operation, strPath);
}

// The source must not be a file that the command itself replaces or deletes.
void RefuseOwnFileAsSource(const FileIdentity& source, const WString& strBackup,
                           const WString& strPlainForm) {
    if (QueryFileIdentity(strBackup) == source)
        throw SaveRefused(Refusal::SourceIsBackup, strBackup);
    if (QueryFileIdentity(strPlainForm) == source)
        throw SaveRefused(Refusal::SourceIsTemporary, strPlainForm);
}

// Asks before going on when another process holds one of the files.
void AskAboutHolders(const WString& strPath, const ConversionQuestions& questions) {
    std::vector<FileHolder> holders = FindOtherProcessesHolding(strPath);
    if (holders.empty())
        return;
    if (!questions.convertWhileHeld || !questions.convertWhileHeld(strPath, holders))
        throw SaveRefused(Refusal::HeldOpen, strPath, std::move(holders));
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
void RemoveStrayPlainForm(const WString& strPlainForm) {
    if (QueryPathKind(strPlainForm) != PathKind::File)
        return;
    CFile stray;
    stray.OpenOrThrow(strPlainForm, CFile::modeWrite | CFile::modeNoFollow);
    stray.Close();
    RemoveFile(strPlainForm);
}

// What keeping the target needs before any step writes: the target open as it was first looked at,
// the fresh backup beside it and the history's copy, each with its room, and the room for the
// history's index.
struct TargetKeeping {
    CFile target;
    std::optional<CFreshFile> backup;
    HistoryPreallocation preallocation;
    std::optional<FileStamp> stamp;  // the target's owner, rights and time
};

// Opens the target and sets aside the keeping's room, in the order the keeping writes: the backup
// beside the target, the history's copy, the history's index. Raises SaveRefused
// (TargetChanged) when the target is not as it was when it was first looked at.
// pKept->bBackup: whether the backup could take all of the target's owner, rights and time.
void PrepareKeeping(const ConversionPlan& plan, const CBackupHistory& history,
                    TargetKeeping* pKeeping, OwnershipKept* pKept) {
    RunAsBackupStep([&] {
        pKeeping->target.OpenOrThrow(plan.names.strTarget, CFile::modeRead);
        CheckNotTooLarge(plan.names.strTarget, plan.targetState->nSize);
        // The file read must be the one first looked at, and be so until it is replaced.
        RequireUnchanged(plan.names.strTarget, plan.targetState, &pKeeping->target);
        pKeeping->backup.emplace(plan.names.strTarget, plan.names.strBackup);
        pKeeping->backup->Reserve(plan.targetState->nSize);
        pKeeping->stamp = QueryFileStamp(pKeeping->target);
        if (pKeeping->stamp) {
            pKept->bBackup = pKeeping->backup->CopyOwnership(*pKeeping->stamp);
            pKeeping->backup->KeepModifiedTime(*pKeeping->stamp);
        }
        pKeeping->preallocation = history.Preallocate(plan.names.strTarget, plan.targetState->nSize,
                                                      DirectionName(plan.direction));
    });
}

// The target's present content into the history and into the fresh backup beside it, both by one
// reading of the target, in the room PrepareKeeping set aside; an earlier backup that holds
// another save goes into the history too (it is read once to tell, and copied only when the
// history does not hold it yet), and only then is the backup replaced. Raises SaveRefused
// (TargetChanged) when the target is not as it was when it was first looked at; nothing is
// replaced then. pKept learns whether the system confirmed each flush of the history after it
// recorded a kept save, and what of the history's own could not be removed.
void KeepTarget(const ConversionPlan& plan, CBackupHistory& history, TargetKeeping& keeping,
                OwnershipKept* pKept) {
    const auto learn = [pKept](const KeptSave& kept) {
        pKept->bHistoryFlushed = pKept->bHistoryFlushed && kept.bFlushConfirmed;
        pKept->leftBehind.insert(pKept->leftBehind.end(), kept.leftBehind.begin(),
                                 kept.leftBehind.end());
    };
    RunAsBackupStep([&] {
        const auto requireUnchanged = [&] {
            RequireUnchanged(plan.names.strTarget, plan.targetState);
        };
        KeepHooks hooks;
        hooks.read = requireUnchanged;
        const WString command = DirectionName(plan.direction);
        const KeptSave kept =
            history.KeepFile(plan.names.strTarget, keeping.target, command, &*keeping.backup, hooks,
                             std::move(keeping.preallocation));
        keeping.target.Close();
        learn(kept);
        if (QueryPathKind(plan.names.strBackup) == PathKind::File) {
            CFile earlier;
            earlier.OpenOrThrow(plan.names.strBackup, CFile::modeRead | CFile::modeNoFollow);
            const ContentSummary content = SummarizeFile(earlier);
            if (content.strDigest != kept.strDigest || content.nSize != kept.nSize) {
                std::optional<KeptSave> keptEarlier =
                    history.KeepIfHeld(plan.names.strBackup, content, command);
                if (!keptEarlier)
                    keptEarlier = history.KeepFile(plan.names.strBackup, earlier, command);
                learn(*keptEarlier);
            }
            earlier.Close();
        }
        keeping.backup->FlushToDisk();
        requireUnchanged();
        PrepareReplacement(plan.names.strBackup, ReadOnlyFile::Replace);
        keeping.backup->PutInPlaceOf(plan.names.strBackup);
        FlushFolder(ParentFolder(plan.names.strBackup));
    });
}

}  // namespace

std::optional<ConversionPlan> ReadAndAsk(const WString& strSource, const SaveNames& target,
                                         ConversionDirection direction,
                                         const ConversionQuestions& questions) {
    ConversionPlan plan;
    plan.strSource = strSource;
    plan.names = target;
    plan.direction = direction;
    const WString& strTarget = target.strTarget;

    CFile source;
    source.OpenOrThrow(strSource, CFile::modeRead);
    RefuseOwnFileAsSource(source.GetIdentity(), target.strBackup, target.strPlainForm);
    plan.save = ReadWholeSave(source, &plan.check);
    source.Close();

    if (PathExists(strTarget) && QueryPathKind(strTarget) == PathKind::Other)
        throw CFileException(CFileException::notAFile, CFileException::opBackup, strTarget);
    // What the target is now: it is replaced only if it is still so at the end.
    plan.targetState = QueryFileState(strTarget);

    if (!plan.check.Fit(SourceEdition(direction)).Whole() &&
        !(questions.convertDoubtfulSource && questions.convertDoubtfulSource(plan.check)))
        return std::nullopt;
    AskAboutHolders(strSource, questions);
    AskAboutHolders(strTarget, questions);
    if (plan.targetState && !AnswerAboutNewerTarget(strSource, strTarget, questions))
        return std::nullopt;
    return plan;
}

std::unique_ptr<CTargetWriter> MakeNewFiles(const ConversionPlan& plan, CBackupHistory& history,
                                            OwnershipKept* pKept) {
    OwnershipKept ignored;
    if (!pKept)
        pKept = &ignored;
    auto converted = std::make_unique<CTargetWriter>(plan.names.strTarget);
    TargetKeeping keeping;
    std::optional<CNewFile> temporary;
    const Edition from = SourceEdition(plan.direction);
    // Last, so that its steps are joined before what they use goes.
    CStepGroup steps;
    const size_t keepingStep = steps.Prepare(
        [&] {
            if (plan.targetState)
                PrepareKeeping(plan, history, &keeping, pKept);
        },
        [&](const CStepGroup::StopPoint&) {
            if (plan.targetState)
                KeepTarget(plan, history, keeping, pKept);
        });
    steps.Prepare(
        [&] {
            RemoveStrayPlainForm(plan.names.strPlainForm);
            temporary.emplace(plan.names.strPlainForm, plan.save.dwLength);
            // The converted save is the step after this one: its room comes after the temporary
            // file's, and a failure to make it leaves the temporary file whole.
            converted->Start(steps, plan.save.dwLength, keeping.stamp);
        },
        [&](const CStepGroup::StopPoint& stopPoint) {
            try {
                // One sweep: the plain form goes to the temporary file block by block, and the
                // buffer is left holding the target's stored form, which the writer's step writes
                // under a fresh name beside the target as the sweep finishes it.
                ConvertInOneSweep(
                    plan.save.data(), plan.save.dwLength, from, TargetEdition(plan.direction),
                    plan.check.Fit(from),
                    PlainFormOut{[&](const unsigned char* pBlock, uint32_t nBlock) {
                        stopPoint();
                        temporary->Write(pBlock, nBlock);
                    }},
                    StoredFormOut{[&](const unsigned char* pStretch, uint32_t nStretch) {
                        converted->Take(pStretch, nStretch);
                    }});
                temporary->FlushAndClose();
            } catch (...) {
                converted->Drop();
                throw;
            }
            converted->End();
        });
    try {
        steps.Join();
    } catch (...) {
        converted.reset();
        // Had the keeping come first, nothing of the sweep's would have been made.
        if (steps.Failed(keepingStep) && temporary) {
            temporary.reset();
            RemoveFile(plan.names.strPlainForm);
        }
        throw;
    }
    pKept->bTarget = converted->OwnershipKept();
    return converted;
}

ConversionResult PutInPlace(const CSaveTransaction& transaction, const ConversionPlan& plan,
                            std::unique_ptr<CTargetWriter> converted,
                            const ConversionQuestions& questions, const OwnershipKept& kept) {
    const SaveNames& names = plan.names;
    try {
        PrepareReplacement(names.strTarget, ReadOnlyFile::Refuse);
        transaction.PutInPlaceIfUnchanged(plan.targetState, [&] { converted->PutInPlace(); });
    } catch (const SaveRefused&) {
        converted.reset();
        RemoveFile(names.strPlainForm);
        throw;
    } catch (CFileException& e) {
        // Named for the save, whichever of its names the failed step used; its type kept.
        e.m_strFileName = names.strTarget;
        throw;
    }
    TellOwnershipNotKept(questions, kept.bTarget ? WString() : names.strTarget,
                         kept.bBackup ? WString() : names.strBackup);
    if (!RemoveFile(names.strPlainForm) && PathExists(names.strPlainForm) && questions.tellNote)
        questions.tellNote(ConversionNote::TemporaryLeft, names.strPlainForm);
    return transaction.ConfirmFlush() ? ConversionResult::Converted : ConversionResult::Unconfirmed;
}

namespace {

// Tells the front end of a temporary file that a failed run wrote and left: one there before the
// run (plainFormBefore) that is still as it was is no work of this run's.
void TellPlainFormLeft(const WString& strPlainForm, const std::optional<FileState>& plainFormBefore,
                       const ConversionQuestions& questions) {
    if (questions.tellNote && QueryPathKind(strPlainForm) == PathKind::File &&
        QueryFileState(strPlainForm) != plainFormBefore)
        questions.tellNote(ConversionNote::ConvertedLeft, strPlainForm);
}

}  // namespace

void RefuseUnusablePaths(const WString& strSource, const SaveNames& target) {
    if (strSource.empty())
        throw SaveRefused(Refusal::EmptyPath, u"source");
    if (target.strTarget.empty())
        throw SaveRefused(Refusal::EmptyPath, u"target");
    // NUL or COM1 in any folder is a device, whatever else would be said of it.
    if (IsReservedDeviceName(strSource))
        throw CFileException(CFileException::isDevice, CFileException::opOpen, strSource);
    if (IsReservedDeviceName(target.strTarget))
        throw CFileException(CFileException::isDevice, CFileException::opBackup, target.strTarget);
    if (IsFolder(strSource))
        throw CFileException(CFileException::isFolder, CFileException::opOpen, strSource);
    if (IsFolder(target.strTarget))
        throw CFileException(CFileException::isFolder, CFileException::opBackup, target.strTarget);
    if (!IsFolder(target.strFolder))
        throw SaveRefused(Refusal::NoTargetFolder, target.strFolder);
    RequireOwnName(target.strBackup, CFileException::opBackup);
    RequireOwnName(target.strPlainForm, CFileException::opOpen);
}

ConversionResult ConvertSave(const WString& strSource, const WString& strTarget,
                             ConversionDirection direction, const ConversionQuestions& questions,
                             const ConversionSettings& settings) {
    CSaveTransaction transaction(strTarget, settings, [&strSource](const SaveNames& target) {
        RefuseUnusablePaths(strSource, target);
    });
    if (transaction.Unguarded() && questions.tellNote)
        questions.tellNote(ConversionNote::Unguarded, transaction.Target());

    std::optional<ConversionPlan> plan =
        ReadAndAsk(strSource, transaction.Names(), direction, questions);
    if (!plan)
        return ConversionResult::Declined;
    CBackupHistory history(settings.strHistoryFolder);
    OwnershipKept kept;
    const std::optional<FileState> plainFormBefore = QueryFileState(plan->names.strPlainForm);
    // A stop is no failure: nobody is told where the plain form is, so it goes, from before it is
    // made until the run ends (a failure leaves it in place and names it).
    CRemovedOnInterruption plainFormOnStop(plan->names.strPlainForm);
    // Its making is watched by its writer's own registration; this one only outlasts it.
    plainFormOnStop.Created();
    try {
        std::unique_ptr<CTargetWriter> converted = MakeNewFiles(*plan, history, &kept);
        const ConversionResult result =
            PutInPlace(transaction, *plan, std::move(converted), questions, kept);
        if (!kept.bHistoryFlushed && questions.tellNote)
            questions.tellNote(ConversionNote::HistoryUnconfirmed, history.Folder());
        if (!transaction.ReleaseLock())
            kept.leftBehind.push_back(plan->names.strLock);
        for (const WString& strLeft : kept.leftBehind)
            if (questions.tellNote)
                questions.tellNote(ConversionNote::LeftBehind, strLeft);
        return result;
    } catch (...) {
        TellPlainFormLeft(plan->names.strPlainForm, plainFormBefore, questions);
        throw;
    }
}

}  // namespace tessaly
