// What follow keeps in its state folder between starts: the last common point of the two
// editions' saves (both as they were when they last held the same progress), and which saves
// existed at its previous start. Both are written whole in one step; a record that is missing or
// does not read is no record at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_identity.h"
#include "platform/wide_string.h"

namespace tessaly {

// A save as follow saw it: where, which file, how long, when written and changed, and its
// content's SHA-256.
struct SaveState {
    WString strPath;  // resolved, so that two names of one file compare equal
    FileIdentity identity;
    uint64_t nSize = 0;
    int64_t nModifiedNs = 0;  // its last write, as finely as the file system keeps it
    int64_t nChangeTime = 0;  // its last change of any kind, in the system's own units
    std::string strDigest;
};

// The save at strPath as it is now, its content read for the digest; none when it cannot be read.
std::optional<SaveState> ReadSaveState(const WString& strPath);

// Whether the save at strPath holds other content than it did in the recorded state: told
// without reading it while the file is untouched, by its digest once it was written again (a
// file rewritten with the same content has not changed). A missing save has changed.
bool SaveChangedSince(const SaveState& recorded, const WString& strPath);

// The last common point of the saves at the two resolved paths, the state of strFirst first;
// none when there is none, or the record cannot be read.
std::optional<std::pair<SaveState, SaveState>> FindCommonPoint(const WString& strStateFolder,
                                                               const WString& strFirst,
                                                               const WString& strSecond);

// Removes what starts cut short while writing a record left in the records' folder.
void SweepRecordsLeftHalfWritten(const WString& strStateFolder);

// True once follow has kept records in the state folder: it is in use on this machine.
bool HasFollowRecords(const WString& strStateFolder);

// Records that the saves at the two paths hold the same progress now, as after a conversion
// between them; raises CFileException.
void RecordCommonPoint(const WString& strStateFolder, const WString& strFirst,
                       const WString& strSecond);

// The save recorded beside the one at strPath (resolved here) in their last common point: the
// other edition's save that follow knows it with; none when follow knows no pair of it.
std::optional<WString> CommonPointPartner(const WString& strStateFolder, const WString& strPath);

// Records the pair of a save that was just put back by hand (an undo, a kept save brought back)
// as their common point: the player's word that the two are as wanted now. Only where follow
// knows the save; never raises, since the restore itself is done.
void RecordRestoredPair(const WString& strStateFolder, const WString& strRestored);

// The resolved paths of the saves that existed at follow's previous start; none at its first.
std::optional<std::vector<WString>> SavesSeenAtLastStart(const WString& strStateFolder);

// Records the saves that exist at this start (resolved paths), for the next one; written only
// when they differ from the last record. Raises CFileException.
void RecordSavesSeen(const WString& strStateFolder, std::vector<WString> saves);

}  // namespace tessaly
