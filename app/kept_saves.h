// The saves a player can put back into the two path fields: those the backup history keeps and
// the backups beside the saves, newest first.
#pragma once

#include <vector>

#include "convert/codec/save_codec.h"
#include "convert/history/backup_history.h"
#include "platform/wide_string.h"

// Where a kept save comes from.
enum class KeptOrigin {
    History,          // the history kept it when something replaced the field's save
    HistoryOfBackup,  // the history kept it when something replaced the save's backup (.bak)
    BackupFile,       // the backup beside the save itself (save.dat.bak)
    UnknownOrigin,    // a file of the history that no record names: listed under the field of
                      // its edition (under both when it is neither), as it may be either's
};

struct KeptSaveRow {
    tessaly::Edition field;    // the path field whose save it was: EDITION_EN or EDITION_TC
    tessaly::WString strSave;  // that field's path: where a restore puts it back
    tessaly::KeptSave kept;    // the copy (strPath) and what is known of it
    KeptOrigin origin;
    // Rows that hold one content share a number, from 1 in the list's order; 0 for a content that
    // only this row holds.
    size_t nSameContent = 0;
};

// The kept saves of both paths (an empty path has none), newest first, so that the first row is
// the save that the last change replaced: of saves kept by one command at one moment, the
// field's own before its backup's. What the history kept of
// the save itself is listed whole; a backup, or what the history kept of the backup, only when
// the field's list does not hold its content already: the two would be one save. A file of the
// history that no record names is listed too, by its own time. An empty history folder means the
// user's. Raises CFileException when the history cannot be read.
std::vector<KeptSaveRow> ListKeptSaves(const tessaly::WString& strSaveEn,
                                       const tessaly::WString& strSaveTc,
                                       const tessaly::WString& strHistoryFolder = {});
