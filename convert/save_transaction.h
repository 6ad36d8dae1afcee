// The save transaction: one command's hold on one save, from its start to its end. The conversion,
// both restores and follow (by the conversion) start, keep, replace and end through it.
//
// What it promises, each kept by the function named:
//  1. One save, one set of names: the target's link is followed once, at the start, so that the
//     lock, backup, temporary file and history all belong to that one file (FollowedSaveNames).
//  2. One command at a time on a save: its lock is held from the start to the end; a file system
//     without locks goes on, and the command says so (CSaveTransaction, LockSave).
//  3. No save is replaced unkept: the target's content is in the backup history, flushed and
//     named by the index, before anything replaces it (CBackupHistory::KeepFile, from KeepTarget
//     in the conversion and KeepTargetInHistory in the restores).
//  4. No save the game wrote meanwhile is replaced: the target is compared with what the command
//     read at every step that relies on it, the last right before the rename (RequireUnchanged,
//     PutInPlaceIfUnchanged).
//  5. A save is old or new and whole at every moment: every new file is written under a fresh
//     name, flushed, then put in place with one rename (CFreshFile, PutInPlaceIfUnchanged).
//  6. What the command reports done is on the disk: the folder is flushed after each rename, and
//     a flush the system does not confirm is told, never hidden (ConfirmFlush).
//  7. A keeping that fails is told as the backup's failure, with the target as it was
//     (RunAsBackupStep).
//  8. A failure leaves nothing of the run's own that the player is not told of: fresh files go
//     with their owners (~CFreshFile); a temporary file left is named (ConvertSave); what a run
//     cut short left is swept by the next run on the save (RemoveStrayFreshFiles), and only
//     what no live run can be using (the fresh file's hold, or its change time); a clean-up
//     that fails at the end (a lock, the index's room) is told, not hidden (ReleaseLock,
//     CFreshFile::Discard).
//  9. A stop (SIGTERM, SIGINT, SIGHUP, SIGQUIT) at any moment leaves nothing of the run's own: each
//     file the run makes is named for removal before it exists and until it is kept or placed
//     (CRemovedOnInterruption), a kept copy of the history until its index line is written.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "convert/conversion.h"
#include "platform/file.h"
#include "platform/file_identity.h"
#include "platform/file_lock.h"
#include "platform/wide_string.h"

namespace tessaly {

// The save a command replaces and the names of the files the command makes beside it.
struct SaveNames {
    WString strTarget;  // the save's file, its link followed
    WString strBackup;  // strTarget + ".bak"
    // strTarget + ".qordata": the converted save in plain form (both cipher layers removed),
    // written before the converted save itself. It exists so that the conversion's result outlives
    // a failure to put the new save in place: then it stays, and the player is told where it is. It
    // is removed by the conversion once the new save is in place, by the conversion when the
    // keeping of the target failed (nothing of the conversion is made then), by a stop of the run,
    // and by the next conversion of this save (RemoveStrayPlainForm) before it writes a new one.
    WString strPlainForm;
    WString strLock;    // strTarget + ".lock"
    WString strFolder;  // the folder that holds them all

    // The files beside which a run cut short may have left fresh files.
    std::vector<WString> WithFreshFiles() const { return {strTarget, strBackup}; }
};

// The names of the save at strTarget, taken as it is (its link already followed).
SaveNames SaveNamesOf(const WString& strTarget);

// The names of the save that strPath leads to: a link followed to its end, a link to a file not
// made yet to where that file is to be (the link stays), so that the lock, backup, temporary file
// and history all belong to that one file, whatever path named it.
SaveNames FollowedSaveNames(const WString& strPath);

// Refuses (Refusal::TargetChanged) when strTarget is not as snapshot says (none: there was no
// file), or, when pOpened is given, when that open file is not so: the one check that the save a
// command read is still the one it is about to keep or replace.
void RequireUnchanged(const WString& strTarget, const std::optional<FileState>& snapshot,
                      const CFile* pOpened = nullptr);

// Runs step, a part of keeping the target (the backup beside it, the history's copy and index),
// and raises its file error as the backup's, its type kept (a save-length fault still names its
// cause): the player learns that the target was left alone.
void RunAsBackupStep(const std::function<void()>& step);

class CSaveTransaction {
  public:
    // Starts the command on the save strTarget leads to (FollowedSaveNames): refuses an empty
    // path, a missing folder or a save inside the backup history, takes the save's lock (Busy is
    // refused; a file system without locks goes on, Unguarded() says so) and removes the fresh
    // files that runs cut short left. refuseFirst, when given, refuses what the command cannot
    // take before anything else is looked at (the conversion's source and its own names).
    CSaveTransaction(const WString& strTarget, const ConversionSettings& settings,
                     const std::function<void(const SaveNames&)>& refuseFirst = nullptr);
    CSaveTransaction(const CSaveTransaction&) = delete;
    CSaveTransaction& operator=(const CSaveTransaction&) = delete;

    const SaveNames& Names() const { return m_names; }
    const WString& Target() const { return m_names.strTarget; }
    // The save's file system keeps no locks: nothing keeps another run of the save out.
    bool Unguarded() const { return m_bUnguarded; }

    // RequireUnchanged of the target, so that a save the game wrote since the command looked at
    // it is never replaced unkept.
    void RequireUnchanged(const std::optional<FileState>& snapshot,
                          const CFile* pOpened = nullptr) const {
        tessaly::RequireUnchanged(m_names.strTarget, snapshot, pOpened);
    }
    // Checks that the target is still as snapshot says, then runs put, which puts a new file in
    // its place. What it cannot check: a write by another program between the check and put's
    // rename (no system offers a rename that compares first); that moment lasts one system call.
    void PutInPlaceIfUnchanged(const std::optional<FileState>& snapshot,
                               const std::function<void()>& put) const;
    // Flushes the save's folder after a new file was put in place; false when the system did not
    // confirm that the change reached the disk.
    bool ConfirmFlush() const;
    // Lets go of the save's lock at the command's end; false when its file could not be removed
    // (the next command on the save removes it).
    bool ReleaseLock();

  private:
    SaveNames m_names;
    bool m_bUnguarded = false;
    CFileLock m_lock;
    std::optional<FileIdentity> m_lockFile;  // the lock file held, none when nothing is locked
};

}  // namespace tessaly
