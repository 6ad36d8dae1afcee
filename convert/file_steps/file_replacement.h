// A file's content replaced whole: written under a fresh name beside it, flushed, then put in its
// place with one rename, so that the name holds the old content or the new, never a part.
#pragma once

#include <cstdint>

#include <optional>

#include <vector>
#include "platform/file_identity.h"

#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/file_stamp.h"
#include "platform/interruption.h"
#include "platform/wide_string.h"

namespace tessaly {

// A name beside strPath that nothing has yet: strPath, ".~" and six hexadecimal digits, no longer
// than the temporary file's suffix (".qordata"), so that a path that fits the one fits the other.
WString FreshNameBeside(const WString& strPath);

// A file of the program's own, created under a fresh name beside strBeside (a new file only, no
// link followed) and written a piece at a time; when it goes without having been put in place,
// it is removed, so that a failure leaves nothing behind. It is held from its creation until it
// is put in place, so that no other process takes it for one left by a run cut short. Every fault
// met on it names strFor, what the file is made for (strBeside when not given), since its fresh
// name tells the player nothing.
class CFreshFile {
  public:
    explicit CFreshFile(const WString& strBeside, const WString& strFor = WString());
    ~CFreshFile();
    CFreshFile(const CFreshFile&) = delete;
    CFreshFile& operator=(const CFreshFile&) = delete;

    // Sets aside room for nLength bytes where the system offers it: a full disk fails here.
    void Reserve(uint64_t nLength);
    void Write(const unsigned char* pData, uint32_t nCount);
    // Gives the file the owner, group and permission bits of the save it stands in for, so that
    // the game can still write it; false when the process may not set them all.
    bool CopyOwnership(const FileStamp& replaced);
    // Has FlushToDisk give the file the save's modification time, as a copy of it would have.
    void KeepModifiedTime(const FileStamp& replaced) { m_modifiedTime = replaced; }
    // Flushes what was written to the disk; the file stays open, held, until it is put in place.
    void FlushToDisk();
    // Closes the finished file and puts it in strPath's place with one rename, replacing what is
    // there.
    void PutInPlaceOf(const WString& strPath);
    // Closes and removes the file, unplaced; false when it is still there.
    bool Discard();

    const WString& Path() const { return m_strPath; }

  private:
    // Raises e, naming strFor where it named the fresh file.
    [[noreturn]] void ThrowForWhatItIsMadeFor(const CFileException& e) const;

    WString m_strPath;
    WString m_strFor;
    CFile m_file;
    CRemovedOnInterruption m_removedOnInterruption;
    std::optional<FileStamp> m_modifiedTime;
    bool m_bPlaced = false;
};

// The file that a save's path leads to: a symbolic link followed to its end (an absolute path),
// a link to a file not made yet to the name where that file is to be, any other path as it is. A
// command follows its target once, at its start, so that its lock, backup, temporary file and
// history all belong to that one file, whatever path named it.
WString FollowSaveLink(const WString& strPath);

// Takes strLockPath, the lock that guards the save strSave, as CFileLock::Acquire does; where the
// save's file system may not be written at all, the fault names the save, not its lock.
CFileLock::Result LockSave(CFileLock& lock, const WString& strSave, const WString& strLockPath,
                           uint32_t nWaitMillis);

// Lets go of lock, which holds the lock file at strLockPath (held: that file's identity while it
// was held, none when nothing was locked); false when that file is still there, its removal
// having failed: the next command on it takes it and removes it then.
bool ReleaseLock(CFileLock& lock, const WString& strLockPath,
                 const std::optional<FileIdentity>& held);

// Removes the fresh files that runs cut short left beside each of strPaths, all in one folder
// (names FreshNameBeside makes, and those of earlier versions: the path, eight hexadecimal digits
// and ".new"), leaving alone any that a run under way still has open; where the file system keeps
// no locks, any changed in the last quarter of an hour. Only the holder of the lock that guards
// the paths sweeps: a fresh file is put in place under that lock.
void RemoveStrayFreshFiles(const std::vector<WString>& strPaths);
inline void RemoveStrayFreshFiles(const WString& strPath) {
    RemoveStrayFreshFiles(std::vector<WString>{strPath});
}

// What to do when the file to replace is read-only.
enum class ReadOnlyFile {
    Refuse,   // a save the user protected: fails with accessDenied naming it
    Replace,  // a file of the program's own (the backup): replaced all the same
};

// Makes ready to put a new file in strPath's place as readOnly says; raises CFileException.
void PrepareReplacement(const WString& strPath, ReadOnlyFile readOnly);

// Replaces (or creates) strPath with the bytes; raises CFileException. When it fails, strPath is
// as it was and the fresh file is gone. The new file may be written by the user.
void ReplaceFileContent(const WString& strPath, const unsigned char* pData, uint32_t dwLength,
                        ReadOnlyFile readOnly);

}  // namespace tessaly
