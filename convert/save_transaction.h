// One command's hold on one save, from its start to its end: the save resolved once, every name
// beside it made from that, the save's lock, and the steps that replace it. The conversion, both
// restores and follow (by the conversion) start and end the same way through it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "convert/conversion.h"
#include "platform/file_identity.h"
#include "platform/file_lock.h"
#include "platform/wide_string.h"

namespace tessaly {

// The save a command replaces and the names of the files the command makes beside it.
struct SaveNames {
    WString strTarget;     // the save's file, its link followed
    WString strBackup;     // strTarget + ".bak"
    WString strTemporary;  // strTarget + ".qordata"
    WString strLock;       // strTarget + ".lock"
    WString strFolder;     // the folder that holds them all

    // The files beside which a run cut short may have left fresh files.
    std::vector<WString> WithFreshFiles() const { return {strTarget, strBackup}; }
};

// The names of the save at strTarget, taken as it is (its link already followed).
SaveNames SaveNamesOf(const WString& strTarget);

// The names of the save that strPath leads to: a link followed to its end, a link to a file not
// made yet to where that file is to be (the link stays), so that the lock, backup, temporary file
// and history all belong to that one file, whatever path named it.
SaveNames FollowedSaveNames(const WString& strPath);

// Which command holds the save: a target written by another program meanwhile is refused in its
// words (ConversionRefused or RestoreRefused, TargetChanged).
enum class SaveCommand { Conversion, Restore };

class CSaveTransaction {
  public:
    // Starts the command on the save strTarget leads to (FollowedSaveNames): refuses an empty
    // path, a missing folder or a save inside the backup history, takes the save's lock (Busy is
    // refused; a file system without locks goes on, Unguarded() says so) and removes the fresh
    // files that runs cut short left. refuseFirst, when given, refuses what the command cannot
    // take before anything else is looked at (the conversion's source and its own names).
    CSaveTransaction(const WString& strTarget, const ConversionSettings& settings,
                     SaveCommand command,
                     const std::function<void(const SaveNames&)>& refuseFirst = nullptr);
    CSaveTransaction(const CSaveTransaction&) = delete;
    CSaveTransaction& operator=(const CSaveTransaction&) = delete;

    const SaveNames& Names() const { return m_names; }
    const WString& Target() const { return m_names.strTarget; }
    // The save's file system keeps no locks: nothing keeps another run of the save out.
    bool Unguarded() const { return m_bUnguarded; }

    // Refuses to go on when the target is not as snapshot says (none: there was no file), so that
    // a save the game wrote since the command looked at it is never replaced unkept.
    void RequireUnchanged(const std::optional<FileState>& snapshot) const;
    // Runs put, which puts a new file in the target's place, only while the target is still as
    // snapshot says.
    void Replace(const std::optional<FileState>& snapshot, const std::function<void()>& put) const;
    // Flushes the save's folder after a new file was put in place; false when the system did not
    // confirm that the change reached the disk.
    bool ConfirmFlush() const;

  private:
    SaveNames m_names;
    SaveCommand m_command;
    bool m_bUnguarded = false;
    CFileLock m_lock;
};

}  // namespace tessaly
