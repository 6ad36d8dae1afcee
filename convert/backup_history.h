// Every save that a conversion or restore replaces, kept outside the game's folders (where
// neither the game nor Steam Cloud sees it), each content once, with a record of where it was.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/save_check.h"
#include "platform/wide_string.h"

namespace tessaly {

// One replaced save in the history.
struct KeptSave {
    WString strPath;    // the kept copy
    WString strTarget;  // the path it was replaced at, absolute
    CheckedEdition edition = CheckedEdition::Unknown;
    uint64_t nSize = 0;
    int64_t nTime = 0;   // when it was replaced: seconds since 1970-01-01 00:00 UTC
    WString strCommand;  // what replaced it: "en-to-tc", "tc-to-en", "restore"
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

    // Keeps the bytes that strCommand is about to replace at strTarget, flushed to disk before
    // it returns; raises CFileException when the history cannot be written.
    KeptSave Keep(const WString& strTarget, const unsigned char* pData, uint32_t dwLength,
                  const WString& strCommand);

    // The kept saves, newest first; only those of strTarget when it is not empty.
    std::vector<KeptSave> List(const WString& strTarget = WString()) const;

  private:
    WString m_strFolder;
};

// strPath made absolute, its folder's links resolved, so that one save has one name.
WString AbsoluteSavePath(const WString& strPath);

}  // namespace tessaly
