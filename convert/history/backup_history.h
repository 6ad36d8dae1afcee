// Every save that a conversion or restore replaces, kept outside the game's folders (where
// neither the game nor Steam Cloud sees it), each content once, with a record of where it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/file_steps/save_buffer.h"
#include "convert/save_check.h"
#include "platform/file_exception.h"
#include "platform/file_identity.h"
#include "platform/wide_string.h"

namespace tessaly {

// What a kept file was found to be when it was read whole.
enum class KeptFileState {
    Proven,      // a regular file whose content hashes to its name (and has the size asked for)
    Damaged,     // a regular file whose content is not the one its name (or size) says
    NotAFile,    // a symbolic link (a reparse point on Windows), folder, FIFO or device
    Missing,     // nothing has its name
    Unreadable,  // a regular file that could not be opened or read to its end
    Unnamed,     // its name is not a content's ("<sha256>.sav"): there is nothing to prove
};

// One replaced save in the history.
struct KeptSave {
    WString strPath;    // the kept copy
    WString strTarget;  // the path it was replaced at, absolute
    CheckedEdition edition = CheckedEdition::Unknown;
    uint64_t nSize = 0;
    int64_t nTime = 0;      // when it was replaced: seconds since 1970-01-01 00:00 UTC
    WString strCommand;     // what replaced it: "en-to-tc", "tc-to-en", "restore"
    std::string strDigest;  // SHA-256 of the content: 64 lower-case hexadecimal digits
    // When the replaced save was last written (its own modification time, as it was when it was
    // kept): seconds since 1970-01-01 00:00 UTC; 0 when unknown (a record of an older version).
    int64_t nFileTime = 0;
    // No readable index line names it: its target, command and file time are unknown, and nTime
    // is the kept file's own modification time.
    bool bUnknownOrigin = false;
    // What the kept file was found to be, once it was read (ProveEach; always for one of unknown
    // origin).
    std::optional<KeptFileState> state;
    // Once kept: the system confirmed the flush of the history's folder after the index named it.
    // When it did not, the save is kept and named, but the change may not have reached the disk.
    bool bFlushConfirmed = true;
    // Once kept: files of the keeping's own that could not be removed (the index's lock, the room
    // set aside for its rewrite); the next keeping removes them.
    std::vector<WString> leftBehind;
};

// What one reading of a content found: what the history names and records it by.
struct ContentSummary {
    std::string strDigest;  // as KeptSave's
    uint64_t nSize = 0;
    CheckedEdition edition = CheckedEdition::Unknown;  // as checked, when it can be a save

    bool SameContent(const ContentSummary& other) const {
        return strDigest == other.strDigest && nSize == other.nSize;
    }
};

// Reads an open file (of at most 4 GiB - 1 bytes) from its start to its end, a block at a time
// in memory that does not grow with the file, hashing and checking each block while it is in
// the processor's cache; each block also goes to onBlock when given, and to onBlockBeside on a
// thread of its own when given. Raises CFileException.
ContentSummary SummarizeFile(CFile& file, const BlockFunction& onBlock = BlockFunction(),
                             const BlockFunction& onBlockBeside = BlockFunction());

// What ProveKeptSave found.
struct KeptFileProof {
    KeptFileState state = KeptFileState::Missing;
    ContentSummary content;  // what was read: Proven, Damaged and Unnamed
    // Why it could not be read (Unreadable), of its own type: a save-length fault stays one.
    std::shared_ptr<const CFileException> error;
    std::optional<FileIdentity> identity;  // the file that was read

    bool Proven() const { return state == KeptFileState::Proven; }
};

// True for the names the history gives the contents it keeps: 64 lower-case hexadecimal digits
// (the SHA-256 of the content) and ".sav".
bool IsKeptSaveName(const WString& strFileName);

// Reads the file at strPath whole, without following a link there, and tells whether it is what
// its name says: a regular file whose content has the SHA-256 of its name (and nSize bytes when
// given). Only a proven file may be trusted to hold a kept save; a link is never read.
KeptFileProof ProveKeptSave(const WString& strPath, std::optional<uint64_t> nSize = std::nullopt);

class CFreshFile;

// Where KeepFile lets its caller look in; it may raise to stop the keeping before anything is
// recorded.
struct KeepHooks {
    std::function<void()> read;  // the content has been read whole
};

// The history's room for keeping one content, set aside before the content is read
// (CBackupHistory::Preallocate): the copy that the reading writes, and room for the rewrite of
// the index, let go only right before the index is written.
struct HistoryPreallocation {
    std::unique_ptr<CFreshFile> copy;
    std::unique_ptr<CFreshFile> index;

    HistoryPreallocation();
    ~HistoryPreallocation();
    HistoryPreallocation(HistoryPreallocation&&) noexcept;
    HistoryPreallocation& operator=(HistoryPreallocation&&) noexcept;
};

class CBackupHistory {
  public:
    // Records beyond this many per target may be dropped, but only when their content is kept
    // under another record too: a content kept nowhere else is never removed.
    static constexpr size_t kKeptPerTarget = 20;

    // The history in strFolder; an empty folder means the user's default.
    explicit CBackupHistory(WString strFolder = WString());

    // The user's: "backups" in Tessaly's own state folder.
    static WString DefaultFolder();
    const WString& Folder() const { return m_strFolder; }

    // Sets aside the room that keeping nLength bytes which strCommand replaces at strTarget
    // takes in the history, before anything is read: its copy's, then its index's (an index line
    // at its longest). Raises CFileException: a full disk names the history's folder for the
    // copy, the index for its rewrite.
    HistoryPreallocation Preallocate(const WString& strTarget, uint64_t nLength,
                                     const WString& strCommand) const;

    // Keeps the content of an open file that strCommand is about to replace at strTarget, read
    // once (SummarizeFile), flushed to disk before it returns; raises CFileException when the
    // history cannot be written, and then leaves no kept file that its index does not name. The
    // history's copy is written as the blocks come, and so is pAlso when given (the backup beside
    // the save, made by the same reading). room: what Preallocate set aside for it; without it,
    // the room is set aside first.
    KeptSave KeepFile(const WString& strTarget, CFile& file, const WString& strCommand,
                      CFreshFile* pAlso = nullptr, const KeepHooks& hooks = KeepHooks(),
                      HistoryPreallocation room = HistoryPreallocation());

    // Records a content that the history holds already (by its digest and size) as kept again,
    // without reading it; empty when the history does not hold it.
    std::optional<KeptSave> KeepIfHeld(const WString& strTarget, const ContentSummary& content,
                                       const WString& strCommand);

    // The kept saves that the index records, newest first; only those of strTarget when it is
    // not empty.
    std::vector<KeptSave> List(const WString& strTarget = WString()) const;

    // The ".sav" files in the folder that no readable index line names (a record lost, or one
    // another version wrote), each read for its content, newest first by the file's time.
    std::vector<KeptSave> ListUnknownOrigin() const;

    // True when strPath (links followed) lies in the history's folder or a folder below it: no
    // command may write there, where a kept save could be replaced.
    bool Holds(const WString& strPath) const;

  private:
    // Records content under its digest. When the history does not hold it yet, its copy is
    // pCopy (a fresh file that holds it already, flushed); without one, nothing is kept and the
    // answer is empty. indexRoom, when given, is let go right before the index is written.
    std::optional<KeptSave> Record(const WString& strTarget, const ContentSummary& content,
                                   const WString& strCommand, CFreshFile* pCopy,
                                   std::unique_ptr<CFreshFile> indexRoom = nullptr);
    // Creates the folder when it does not exist yet; raises badPath when it cannot.
    void MakeFolder() const;

    WString m_strFolder;
};

// Proves each kept file of the list that was not read yet (each file once), into its state; a
// file read whole whose size is not its record's is damaged.
void ProveEach(std::vector<KeptSave>* pList);

// strPath made absolute, its folder's links resolved (and its own, when it is a link to a file),
// so that one save has one name.
WString AbsoluteSavePath(const WString& strPath);

}  // namespace tessaly
