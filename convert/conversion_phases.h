// The phases of a conversion, each on its own: refuse and ask, make the new files, put them in
// place. ConvertSave runs them in that order under the save's lock.
#pragma once

#include <memory>
#include <optional>

#include "convert/conversion.h"
#include "convert/file_steps/save_buffer.h"
#include "convert/file_steps/target_writer.h"
#include "convert/history/backup_history.h"
#include "convert/save_transaction.h"
#include "platform/file_identity.h"

namespace tessaly {

// What the first phase of a conversion found out, for the phases after it.
struct ConversionPlan {
    WString strSource;
    SaveNames names;  // the target, its link followed, and the names beside it
    ConversionDirection direction = ConversionDirection::EnToTc;
    SaveBuffer save;
    SaveCheck check;
    std::optional<FileState> targetState;  // none: there is no target yet
};

// Whether the new files could take the owner, group and permission bits of the save they stand
// in for (a run as another user than the save's, not as root, cannot give them).
struct OwnershipKept {
    bool bTarget = true;
    bool bBackup = true;
    // And whether the system confirmed the history's flush after it recorded the kept save, and
    // the files of the keeping's own that could not be removed.
    bool bHistoryFlushed = true;
    std::vector<WString> leftBehind;
};

// Refuses paths that cannot be a conversion's before anything is made, a lock included.
void RefuseUnusablePaths(const WString& strSource, const SaveNames& target);

// Refuses and asks: everything that can stop a conversion before a file is written. The whole
// source is read and judged; empty when a question was answered no.
std::optional<ConversionPlan> ReadAndAsk(const WString& strSource, const SaveNames& target,
                                         ConversionDirection direction,
                                         const ConversionQuestions& questions);

// Makes the new files in three steps, which run side by side yet end as they would one after
// another: the target kept (the backup beside it and the history's copy and index), the converted
// save in plain form as the temporary file, and the converted save under a fresh name. Every
// file's room is set aside first, on this thread and in that order, before any step writes, so
// that a full disk fails the step that would have met it and names what that step makes. A failed
// step stops the steps after it; when the keeping fails, nothing of the later steps is left, and
// when the converted save cannot be made, the temporary file is left whole. Answers the converted
// save, not yet in place.
std::unique_ptr<CTargetWriter> MakeNewFiles(const ConversionPlan& plan, CBackupHistory& history,
                                            OwnershipKept* pKept = nullptr);

// Puts the converted save in the target's place, only while the target is still as it was when it
// was first looked at; then removes the temporary file and flushes the folder.
// The front end is told of each new file that could not take the replaced save's owner.
ConversionResult PutInPlace(const CSaveTransaction& transaction, const ConversionPlan& plan,
                            std::unique_ptr<CTargetWriter> converted,
                            const ConversionQuestions& questions,
                            const OwnershipKept& kept = OwnershipKept());

}  // namespace tessaly
