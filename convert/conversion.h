// A whole conversion of one edition's save over the other's: the source checked first, every
// replaced save kept, the target swapped in whole.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "convert/codec/save_codec.h"
#include "convert/editions.h"
#include "convert/save_check.h"
#include "platform/open_file_holders.h"
#include "platform/wide_string.h"

namespace tessaly {

// Suffixes appended to the whole target path.
extern const char16_t kBackupSuffix[];     // ".bak"
extern const char16_t kTemporarySuffix[];  // ".qordata"
extern const char16_t kLockSuffix[];       // ".lock"

// How long a command waits for another one on the same save to end.
constexpr uint32_t kLockWaitMillis = 3000;

// Why a command on a save would not start or go on; nothing was changed.
enum class Refusal {
    EmptyPath,          // strPath names which field ("source" or "target")
    SourceIsBackup,     // the source is the target's backup
    SourceIsTemporary,  // the source is the target's temporary file
    NoTargetFolder,     // strPath: the folder that does not exist
    Busy,               // another command holds the save's lock (strPath: the target)
    HeldOpen,           // other processes hold strPath open (holders)
    TargetInHistory,    // the target (strPath) lies in the backup history's folder
    TargetChanged,      // strPath (the target) was written by another program during the run;
                        // it was not replaced
    // A restore's own:
    NothingToRestore,  // neither the history nor the backup holds another save of strPath
    DamagedKeptSave,   // strPath: a kept save that is a link, or whose content is not what its
                       // record in the history says, or a record that names no kept save
    NotASaveOfTarget,  // strPath is not a whole save of the target's edition (found, wanted)
};

// The one refusal of the conversion and the restores: the front end that ran the command words
// it as that command's.
class SaveRefused : public std::exception {
  public:
    SaveRefused(Refusal reason, WString strPath, std::vector<FileHolder> holders = {})
        : m_reason(reason), m_strPath(std::move(strPath)), m_holders(std::move(holders)) {}
    SaveRefused(Refusal reason, WString strPath, CheckedEdition found,
                std::optional<CheckedEdition> wanted)
        : m_reason(reason), m_strPath(std::move(strPath)), m_found(found), m_wanted(wanted) {}
    const char* what() const noexcept override { return "refused"; }

    Refusal m_reason;
    WString m_strPath;
    std::vector<FileHolder> m_holders;
    CheckedEdition m_found = CheckedEdition::Unknown;  // NotASaveOfTarget: what the file holds
    std::optional<CheckedEdition> m_wanted;            // NotASaveOfTarget: the target's, if known
};

// What a command tells its front end on the way, asking nothing.
enum class ConversionNote {
    Unguarded,      // strPath's file system keeps no locks: two commands at once are not kept apart
    TemporaryLeft,  // strPath, the temporary file, could not be removed after the conversion
    ConvertedLeft,  // the conversion failed after it wrote strPath, the temporary file, whole:
                    // the converted content stays there (told before the failure is raised)
    HistoryUnconfirmed,  // the replaced save is kept in strPath, the backup history, but the
                         // system did not confirm that the history's change reached the disk
    LeftBehind,  // strPath, a file of the run's own (a lock, the index's room), could not be
                 // removed at its end; it holds nothing of use, and the next run removes it
};

// The questions a command asks its front end when something looks wrong; each answers whether to
// go on. Left empty, the answer is no.
struct ConversionQuestions {
    // The source is not a whole save of the source edition (check tells what it is instead).
    std::function<bool(const SaveCheck& check)> convertDoubtfulSource;
    // Other processes hold the source or the target open (Linux: a game under Wine or Proton).
    std::function<bool(const WString& strPath, const std::vector<FileHolder>& holders)>
        convertWhileHeld;
    // The target was saved later than the source (modification times, seconds since 1970 UTC):
    // the conversion may replace newer progress with older.
    std::function<bool(int64_t nSourceTime, int64_t nTargetTime)> convertOverNewerTarget;
    // Told, not asked, once the conversion is done: the new file at strPath (the target or its
    // backup) could not be given the owner, group or rights of the save it replaced (a run as
    // another user than the save's, not as root): the game may not be able to write it.
    std::function<void(const WString& strPath)> ownershipNotKept;
    // Told, not asked; left empty, nothing is told.
    std::function<void(ConversionNote note, const WString& strPath)> tellNote;
};

// Where a command keeps replaced saves; empty means the user's default history.
struct ConversionSettings {
    WString strHistoryFolder;
    uint32_t nLockWaitMillis = kLockWaitMillis;
};

enum class ConversionResult {
    Converted,
    Declined,     // a question was answered no; nothing was changed
    Unconfirmed,  // the new save is in place, but the system did not confirm that its folder's
                  // change reached the disk (the folder could not be opened or flushed)
};

// Converts strSource over strTarget: reads and checks the whole source before anything changes
// (asking when it is doubtful, when another process holds a save, or when the target is newer),
// keeps the target's content in the backup history, copies it to the backup beside it, writes
// the plain form to the temporary file, swaps the converted save in with one rename and deletes
// the temporary file. Raises SaveRefused, or CFileException naming the file that failed;
// the target is then as it was. A target that another program writes during the run is not
// replaced (Refusal::TargetChanged), and the files the run made are removed.
ConversionResult ConvertSave(const WString& strSource, const WString& strTarget,
                             ConversionDirection direction, const ConversionQuestions& questions,
                             const ConversionSettings& settings = ConversionSettings());

}  // namespace tessaly
