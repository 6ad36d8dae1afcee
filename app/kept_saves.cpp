#include "app/kept_saves.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "convert/conversion.h"
#include "convert/history/backup_history.h"
#include "convert/save_check.h"
#include "convert/save_transaction.h"
#include "platform/file.h"
#include "platform/file_exception.h"
#include "platform/file_system.h"
#include "platform/path_names.h"

namespace {

using tessaly::WString;

// The backup beside a save, and the name the history would give its content (empty when it
// cannot be read).
struct BackupFile {
    KeptSaveRow row;
    std::string strContentName;
};

// The backup beside the save as a row; none when there is no backup file. Its content is read
// for its edition and its name in the history; when it cannot be read it is listed all the same,
// by its size alone.
std::optional<BackupFile> BackupRow(tessaly::Edition field, const WString& strSave) {
    const WString strBackup = tessaly::FollowedSaveNames(strSave).strBackup;
    if (tessaly::QueryPathKind(strBackup) != tessaly::PathKind::File)
        return std::nullopt;
    tessaly::KeptSave kept;
    kept.strPath = strBackup;
    kept.strTarget = strBackup;
    kept.nSize = tessaly::QueryFileSize(strBackup).value_or(kept.nSize);
    kept.nTime = tessaly::QueryFileModifiedTime(strBackup).value_or(kept.nTime);
    kept.nFileTime = kept.nTime;
    std::string strContentName;
    try {
        tessaly::CFile file;
        file.OpenOrThrow(strBackup, tessaly::CFile::modeRead);
        // Read once, a block at a time: its edition, and the digest the history names it by.
        const tessaly::ContentSummary content = tessaly::SummarizeFile(file);
        file.Close();
        kept.nSize = content.nSize;
        kept.edition = content.edition;
        kept.strDigest = content.strDigest;
        strContentName = content.strDigest + ".sav";
    } catch (const tessaly::CFileException&) {
    }
    return BackupFile{KeptSaveRow{field, strSave, kept, KeptOrigin::BackupFile}, strContentName};
}

// The history's records of the field's save and of its backup, in the history's order, then its
// backup file. The save's own records are listed whole; those of the backup and the backup file
// only when their content is not listed for the field already.
// Each row goes with where it sorts: its time, then its place in the history (newest 0, two
// places a record, so that a record can be put right after another); a backup file's comes after
// them all.
struct PlacedRow {
    int64_t nTime;
    size_t nPlace;
    KeptSaveRow row;
};

// A conversion keeps the field's save and then the backup it replaces, one record after the
// other: the backup's record is put right after the save's, whichever second each was taken in.
PlacedRow PlaceBackupRecord(size_t i, const std::vector<tessaly::KeptSave>& history,
                            const WString& strTarget, KeptSaveRow row) {
    const tessaly::KeptSave& kept = history[i];
    for (const size_t j : {i + 1, i - 1}) {
        if (j >= history.size())
            continue;
        const tessaly::KeptSave& save = history[j];
        if (save.strTarget == strTarget && save.strCommand == kept.strCommand &&
            std::max(save.nTime, kept.nTime) - std::min(save.nTime, kept.nTime) <= 1)
            return PlacedRow{save.nTime, 2 * j + 1, std::move(row)};
    }
    return PlacedRow{kept.nTime, 2 * i, std::move(row)};
}

void AddRowsOf(tessaly::Edition field, const WString& strSave,
               const std::vector<tessaly::KeptSave>& history,
               const std::vector<tessaly::KeptSave>& unknown, std::vector<PlacedRow>* pRows) {
    const WString strTarget = tessaly::AbsoluteSavePath(strSave);
    const WString strBackupTarget =
        tessaly::AbsoluteSavePath(tessaly::FollowedSaveNames(strSave).strBackup);
    const auto nameOf = [](const tessaly::KeptSave& kept) {
        return tessaly::Utf8FromWide(tessaly::FileNameOf(kept.strPath));
    };
    std::set<std::string> listed;
    for (const tessaly::KeptSave& kept : history)
        if (kept.strTarget == strTarget)
            listed.insert(nameOf(kept));
    for (size_t i = 0; i < history.size(); ++i) {
        const tessaly::KeptSave& kept = history[i];
        if (kept.strTarget == strTarget)
            pRows->push_back(
                {kept.nTime, 2 * i, KeptSaveRow{field, strSave, kept, KeptOrigin::History}});
        else if (kept.strTarget == strBackupTarget && listed.insert(nameOf(kept)).second)
            pRows->push_back(
                PlaceBackupRecord(i, history, strTarget,
                                  KeptSaveRow{field, strSave, kept, KeptOrigin::HistoryOfBackup}));
    }
    for (size_t i = 0; i < unknown.size(); ++i) {
        const tessaly::KeptSave& kept = unknown[i];
        if (kept.edition != tessaly::AsChecked(field) &&
            kept.edition != tessaly::CheckedEdition::Unknown)
            continue;
        listed.insert(nameOf(kept));
        pRows->push_back({kept.nTime, 2 * (history.size() + 1 + i),
                          KeptSaveRow{field, strSave, kept, KeptOrigin::UnknownOrigin}});
    }
    const std::optional<BackupFile> backup = BackupRow(field, strSave);
    if (backup && !listed.count(backup->strContentName))
        pRows->push_back({backup->row.kept.nTime, 2 * history.size(), backup->row});
}

// Numbers the rows whose content another row holds too, in the list's order. A content not read
// (a backup that could not be) is no one's.
void MarkSameContent(std::vector<KeptSaveRow>* pRows) {
    std::map<std::pair<std::string, uint64_t>, size_t> count, number;
    const auto key = [](const KeptSaveRow& row) {
        return std::make_pair(row.kept.strDigest, row.kept.nSize);
    };
    for (const KeptSaveRow& row : *pRows)
        if (!row.kept.strDigest.empty())
            ++count[key(row)];
    size_t next = 0;
    for (KeptSaveRow& row : *pRows) {
        if (row.kept.strDigest.empty() || count[key(row)] < 2)
            continue;
        size_t& n = number[key(row)];
        if (n == 0)
            n = ++next;
        row.nSameContent = n;
    }
}

}  // namespace

std::vector<KeptSaveRow> ListKeptSaves(const WString& strSaveEn, const WString& strSaveTc,
                                       const WString& strHistoryFolder) {
    // The whole history, newest first: it orders the records of one second across both saves.
    const tessaly::CBackupHistory backups(strHistoryFolder);
    const std::vector<tessaly::KeptSave> history = backups.List();
    // Only files: a link or folder under a kept save's name holds no save to put back.
    std::vector<tessaly::KeptSave> unknown;
    for (const tessaly::KeptSave& kept : backups.ListUnknownOrigin())
        if (kept.state != tessaly::KeptFileState::NotAFile &&
            kept.state != tessaly::KeptFileState::Missing)
            unknown.push_back(kept);
    std::vector<PlacedRow> placed;
    if (!strSaveEn.empty())
        AddRowsOf(tessaly::EDITION_EN, strSaveEn, history, unknown, &placed);
    // Both fields naming one save: its kept saves are listed once.
    if (!strSaveTc.empty() && (strSaveEn.empty() || tessaly::AbsoluteSavePath(strSaveTc) !=
                                                        tessaly::AbsoluteSavePath(strSaveEn)))
        AddRowsOf(tessaly::EDITION_TC, strSaveTc, history, unknown, &placed);
    // Equal times keep the history's order, backup files after the history's records and files
    // that no record names after those.
    std::stable_sort(placed.begin(), placed.end(), [](const PlacedRow& a, const PlacedRow& b) {
        return a.nTime != b.nTime ? a.nTime > b.nTime : a.nPlace < b.nPlace;
    });
    std::vector<KeptSaveRow> rows;
    for (PlacedRow& row : placed)
        rows.push_back(std::move(row.row));
    MarkSameContent(&rows);
    return rows;
}
