#include "convert/restore.h"

#include <functional>
#include <string>
#include <vector>

#include "convert/file_steps/file_replacement.h"
#include "convert/history/backup_history.h"
#include "convert/save_transaction.h"
#include "platform/file.h"
#include "platform/file_stamp.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace tessaly {

namespace {

const char16_t kRestoreCommand[] = u"restore";

// What the target holds when the restore starts.
struct TargetNow {
    bool bExists = false;
    ContentSummary content;
    std::optional<FileStamp> stamp;
    // The file as it was read: nothing replaces the target unless it is still so, so that a save
    // the game writes meanwhile is never replaced unkept. None: there was no file.
    std::optional<FileState> state;
};

TargetNow ReadTarget(const CSaveTransaction& transaction) {
    const WString& strTarget = transaction.Target();
    TargetNow now;
    switch (QueryPathKind(strTarget)) {
        case PathKind::Missing:
            return now;
        case PathKind::Link:  // one put there since the transaction followed the target's link
            throw CFileException(CFileException::linkRefused, CFileException::opOpen, strTarget);
        case PathKind::Folder:
        case PathKind::Other:
            throw CFileException(CFileException::notAFile, CFileException::opOpen, strTarget);
        case PathKind::File:
            break;
    }
    CFile file;
    file.OpenOrThrow(strTarget, CFile::modeRead);
    now.bExists = true;
    now.state = file.GetState();
    now.stamp = QueryFileStamp(file);
    now.content = SummarizeFile(file);
    file.Close();
    transaction.RequireUnchanged(now.state);
    return now;
}

// Copies strFrom under a fresh name beside the target by one reading, which also hashes and
// checks it, so that the bytes put back are the bytes proven. A kept save must be a regular file
// whose content is what its name says, unless nothing is to be proven. pStamp, when given, gets
// strFrom's owner, rights and time.
ContentSummary CopyProven(const WString& strFrom, CFreshFile& fresh, bool bProve,
                          std::optional<FileStamp>* pStamp = nullptr) {
    const bool bKept = bProve && IsKeptSaveName(FileNameOf(strFrom));
    if (bKept && QueryPathKind(strFrom) != PathKind::File)
        throw SaveRefused(Refusal::DamagedKeptSave, strFrom);
    CFile from;
    from.OpenOrThrow(strFrom, CFile::modeRead | (bKept ? CFile::modeNoFollow : 0u));
    if (pStamp)
        *pStamp = QueryFileStamp(from);
    const ContentSummary content = SummarizeFile(
        from,
        [&fresh](const unsigned char* pBlock, uint32_t nBlock) { fresh.Write(pBlock, nBlock); });
    from.Close();
    if (bKept && WideFromUtf8(content.strDigest + ".sav") != FileNameOf(strFrom))
        throw SaveRefused(Refusal::DamagedKeptSave, strFrom);
    return content;
}

// The target's edition: what it holds whole now, or else what the history last kept of it whole.
std::optional<CheckedEdition> TargetEdition(const TargetNow& now,
                                            const std::vector<KeptSave>& kept) {
    if (now.bExists && now.content.edition != CheckedEdition::Unknown)
        return now.content.edition;
    for (const KeptSave& save : kept)
        if (save.edition != CheckedEdition::Unknown)
            return save.edition;
    return std::nullopt;
}

// The target's content into the history, before anything replaces it: the content that the
// restore read, or it refuses. The report learns whether the history's flush was confirmed.
void KeepTargetInHistory(const CSaveTransaction& transaction, const TargetNow& now,
                         CBackupHistory& history, RestoreReport* pReport) {
    const WString& strTarget = transaction.Target();
    RunAsBackupStep([&] {
        CFile file;
        file.OpenOrThrow(strTarget, CFile::modeRead);
        transaction.RequireUnchanged(now.state, &file);
        KeepHooks hooks;
        hooks.read = [&] { transaction.RequireUnchanged(now.state); };
        const KeptSave kept = history.KeepFile(strTarget, file, kRestoreCommand, nullptr, hooks);
        file.Close();
        pReport->bHistoryFlushConfirmed = kept.bFlushConfirmed;
        pReport->leftBehind = kept.leftBehind;
        pReport->strHistoryFolder = history.Folder();
    });
}

// The report that a restore fills in, as its start left it.
RestoreReport StartReport(const CSaveTransaction& transaction) {
    RestoreReport report;
    report.strTarget = transaction.Target();
    report.bUnguarded = transaction.Unguarded();
    return report;
}

// Copies strFrom over the target in one step: proven as it is copied (and judged by accept), the
// target kept in the history first, the copy given the target's owner, group and rights.
void CopyOver(const CSaveTransaction& transaction, const WString& strFrom, const TargetNow& now,
              bool bProve, const std::function<void(const ContentSummary&)>& accept,
              CBackupHistory& history, RestoreReport* pReport) {
    const WString& strTarget = transaction.Target();
    if (now.bExists)
        PrepareReplacement(strTarget, ReadOnlyFile::Refuse);
    CFreshFile fresh(strTarget);
    const ContentSummary content = CopyProven(strFrom, fresh, bProve);
    if (accept)
        accept(content);
    if (now.bExists)
        KeepTargetInHistory(transaction, now, history, pReport);
    if (now.stamp)
        pReport->bOwnershipKept = fresh.CopyOwnership(*now.stamp);
    fresh.FlushToDisk();
    transaction.PutInPlaceIfUnchanged(now.state, [&] { fresh.PutInPlaceOf(strTarget); });
}

// The target and its backup trade places, the target kept in the history first. Each name holds
// a whole save at every moment: the two are exchanged in one step where the system can, and
// elsewhere each gets a copy of the other, with the other's time, put in its place with one
// rename.
void SwapWithBackup(const CSaveTransaction& transaction, const TargetNow& now,
                    CBackupHistory& history, RestoreReport* pReport) {
    const WString& strTarget = transaction.Target();
    const WString& strBackup = transaction.Names().strBackup;
    PrepareReplacement(strTarget, ReadOnlyFile::Refuse);
    KeepTargetInHistory(transaction, now, history, pReport);
    pReport->bSwappedWithBackup = true;
    bool bExchanged = false;
    transaction.PutInPlaceIfUnchanged(now.state,
                                      [&] { bExchanged = ExchangeFiles(strBackup, strTarget); });
    if (bExchanged) {
        if (now.stamp) {
            CFile restored;
            pReport->bOwnershipKept =
                restored.Open(strTarget, CFile::modeWrite | CFile::modeNoFollow) &&
                GiveOwnership(restored, *now.stamp);
            restored.Abort();
        }
        return;
    }
    CFreshFile restored(strTarget);
    std::optional<FileStamp> backupStamp;
    CopyProven(strBackup, restored, false, &backupStamp);
    if (backupStamp)
        restored.KeepModifiedTime(*backupStamp);
    CFreshFile backup(strBackup);
    CopyProven(strTarget, backup, false);
    if (now.stamp) {
        pReport->bOwnershipKept = restored.CopyOwnership(*now.stamp);
        backup.CopyOwnership(*now.stamp);
        backup.KeepModifiedTime(*now.stamp);
    }
    restored.FlushToDisk();
    backup.FlushToDisk();
    transaction.PutInPlaceIfUnchanged(now.state, [&] { restored.PutInPlaceOf(strTarget); });
    PrepareReplacement(strBackup, ReadOnlyFile::Replace);
    backup.PutInPlaceOf(strBackup);
}

}  // namespace

RestoreReport RestoreLastSave(const WString& strTarget, const ConversionSettings& settings) {
    CSaveTransaction transaction(strTarget, settings);
    RestoreReport report = StartReport(transaction);
    const WString& strBackup = transaction.Names().strBackup;
    const TargetNow now = ReadTarget(transaction);
    report.bTargetExisted = now.bExists;
    const auto differs = [&now](const ContentSummary& content) {
        return !now.bExists || !content.SameContent(now.content);
    };

    CBackupHistory history(settings.strHistoryFolder);
    std::optional<ContentSummary> wanted;
    for (const KeptSave& kept : history.List(report.strTarget)) {
        // A damaged record is never passed over for an older one without a word.
        if (kept.state == KeptFileState::Damaged)
            throw SaveRefused(Refusal::DamagedKeptSave, kept.strPath);
        ContentSummary content;
        content.strDigest = kept.strDigest;
        content.nSize = kept.nSize;
        if (!differs(content))
            continue;
        // Only a file that the history named by its content can be proven to be the save kept.
        if (!IsKeptSaveName(FileNameOf(kept.strPath)))
            throw SaveRefused(Refusal::DamagedKeptSave, kept.strPath);
        report.from = RestoredFrom::History;
        report.strFrom = kept.strPath;
        report.nKeptTime = kept.nTime;
        report.strCommand = kept.strCommand;
        wanted = content;
        break;
    }
    std::optional<ContentSummary> backup;
    if (QueryPathKind(strBackup) == PathKind::File) {
        CFile file;
        file.OpenOrThrow(strBackup, CFile::modeRead | CFile::modeNoFollow);
        backup = SummarizeFile(file);
        file.Close();
    }
    if (!wanted && backup && differs(*backup)) {
        report.from = RestoredFrom::Backup;
        report.strFrom = strBackup;
        report.nKeptTime = QueryFileModifiedTime(strBackup).value_or(0);
        wanted = backup;
    }
    if (!wanted)
        throw SaveRefused(Refusal::NothingToRestore, report.strTarget);

    // The backup holds the save wanted, as it does after a conversion: the two trade places.
    // A kept save's record gives its size too: a file of another size is not the save recorded.
    const auto recorded = [&](const ContentSummary& content) {
        if (report.from == RestoredFrom::History && !content.SameContent(*wanted))
            throw SaveRefused(Refusal::DamagedKeptSave, report.strFrom);
    };
    if (now.bExists && backup && backup->SameContent(*wanted)) {
        // The bytes come from the backup, whichever record named them.
        report.strFrom = strBackup;
        SwapWithBackup(transaction, now, history, &report);
    } else
        CopyOver(transaction, report.strFrom, now, true, recorded, history, &report);
    report.bFlushConfirmed = transaction.ConfirmFlush();
    if (!transaction.ReleaseLock())
        report.leftBehind.push_back(transaction.Names().strLock);
    return report;
}

RestoreReport RestoreKeptSave(const WString& strKept, const WString& strTarget,
                              const ConversionSettings& settings, RestoreCheck check) {
    if (strKept.empty())
        throw SaveRefused(Refusal::EmptyPath, u"source");
    CSaveTransaction transaction(strTarget, settings);
    RestoreReport report = StartReport(transaction);
    report.strFrom = strKept;
    const TargetNow now = ReadTarget(transaction);
    report.bTargetExisted = now.bExists;
    CBackupHistory history(settings.strHistoryFolder);
    const auto accept = [&](const ContentSummary& content) {
        if (check != RestoreCheck::Whole)
            return;
        const std::optional<CheckedEdition> edition =
            TargetEdition(now, history.List(report.strTarget));
        if (content.edition == CheckedEdition::Unknown || (edition && content.edition != *edition))
            throw SaveRefused(Refusal::NotASaveOfTarget, strKept, content.edition, edition);
    };
    CopyOver(transaction, strKept, now, check != RestoreCheck::None, accept, history, &report);
    report.bFlushConfirmed = transaction.ConfirmFlush();
    if (!transaction.ReleaseLock())
        report.leftBehind.push_back(transaction.Names().strLock);
    return report;
}

}  // namespace tessaly
