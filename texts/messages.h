// Every message of tessaly-cli in English, in Simplified and in Traditional Chinese, picked by the
// player's language.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "texts/language.h"

namespace tessaly::cli {

// The messages; %1 to %9 in a text are the arguments of Msg, in that order.
enum class MessageId {
    // The command line
    UsageHeading,
    HelpOverview,
    HelpConvert,  // %1 source edition, %2 target edition
    HelpCheck,
    HelpLocate,
    HelpRestore,
    HelpHistory,
    HelpFollow,
    NoCommand,
    UnknownCommand,  // %1 the command
    OptionNotTaken,  // %1 the command, %2 the option
    CheckTakesOneSave,
    LocateTakesNoPaths,
    LocatePrefixNeedsFolder,
    ConvertTakesTwoPaths,   // %1 the command
    RestoreTakesOneTarget,  // %1 and %2 the commands for each edition's save
    FromTakesOneKept,
    HistoryTakesOneTarget,
    ArgumentNotUtf8,  // %1 the argument's number
    EditionEn,
    EditionTc,
    Matches,
    DoesNotMatch,
    // A save given by its edition's name
    EditionNoSave,        // %1 edition, %2 the name given
    EditionSeveralSaves,  // %1 edition, %2 the name given
    // What stands where a save file should be
    KindFolder,
    KindFifo,
    KindDevice,
    KindSocket,
    KindOther,
    // check
    CheckWhole,              // %1 edition
    CheckConvertWith,        // %1 the other edition
    CheckTargetPlaceholder,  // %1 the placeholder in the command, %2 the other edition
    CheckTargetFound,        // %1 the save of the other edition that the command writes
    CheckFitsBoth,
    CheckNeither,
    CheckRestoreHint,
    CheckDetails,
    CheckLengthAndKey,  // %1 length, %2 key
    CheckLayer,         // %1 "EN" or "TC", %2 checksum, %3 check byte (Matches or DoesNotMatch)
    CheckNotAFile,      // %1 path, %2 what it is (Kind...)
    // locate
    LocateSaveIn,           // %1 edition
    LocateSaveInWine,       // %1 edition
    LocateSaveInSteamApp,   // %1 edition, %2 Steam app id
    LocateSaveInHeroic,     // %1 edition, %2 the prefix's folder name (the game's, by default)
    LocateSaveInLutris,     // %1 edition, %2 the game
    LocateSaveInBottle,     // %1 edition, %2 the bottle
    LocateSaveInGiven,      // %1 edition
    LocateSizeAndTime,      // %1 bytes, %2 local time
    LocateSizeUnknownTime,  // %1 bytes
    LocateHoldsWhole,
    LocateHoldsOther,  // %1 the edition it holds, %2 the edition of its place
    LocateHoldsNeither,
    LocateCannotCheck,  // %1 why
    LocateSkipped,      // %1 what it is (Kind...)
    LocateTooLong,      // %1 the length that locate reads
    LocateNoPrefix,
    LocateNoDocuments,  // %1 how many prefixes
    LocateFilesRead,
    LocateNoFileRead,
    LocateFileNamedPrefixes,   // %1 the launcher's file, %2 how many prefixes or folders of them
    LocateFileNamedLibraries,  // %1 Steam's library list, %2 how many libraries
    LocateSearchedWithoutFile,
    // A place a launcher names that is not there now: %1 the path, %2 the game or bottle
    LocateUnreachableSteam,
    LocateUnreachableHeroic,
    LocateUnreachableLutris,
    LocateUnreachableBottle,
    LocateUnreachableBottles,  // Bottles' own folder of bottles
    LocateNoneFound,           // %1 the number of documents folders
    LocateMorePlaces,          // %1 how many more were looked in than are listed
    LocateWhatNext,
    LocateNoteSkipped,     // %1 the launcher's file or the folder given, %2 why (LocateWhy...)
    LocateNoteUnreadable,  // %1 the file error
    LocateWhyMissing,
    LocateWhyEmpty,
    LocateWhyTooLarge,  // %1 the largest length read
    LocateWhyNotAFile,  // %1 what it is (Kind...)
    LocateWhyMalformed,
    LocateWhyBeyondBounds,
    LocateWhyNoFolder,
    LocateWhyNoPrefix,
    LocateDifferentPrefixes,
    LocateSeveralSaves,
    LocatePasteDirection,  // %1 source edition, %2 target edition
    LocateMissingFiles,    // the launchers' files that are not there (--verbose)
    // Conversion
    ConvertSwapped,   // %1 source path, %2 the edition it holds, %3 the source edition
    ConvertNotWhole,  // %1 source path, %2 source edition, %3 checksum, %4 check byte
    ConvertNothingChanged,
    ConvertOtherDirection,  // %1 edition it holds, %2 the edition written, %3 the command, %4
                            // the source edition of the command given
    ConvertForced,          // %1 the problem
    ConvertHeldForced,      // %1 path, %2 the processes (HolderList)
    ConvertNewerTarget,     // %1 target, %2 its time, %3 source, %4 its time
    ConvertPickedSave,      // %1 "EN" or "TC", %2 path
    ConvertNoSource,
    ConvertSeveralSources,
    ConvertSeveralTargets,
    ConvertNoTargetFolder,  // %1 target path
    ConvertOutOfMemory,
    ConversionComplete,
    ConversionWrote,         // %1 the converted save, %2 the command that undoes it
    ConversionWroteNew,      // %1 the converted save, the first there
    ConversionUnconfirmed,   // %1 target
    NoteTemporaryLeft,       // %1 the temporary file
    NoteConvertedLeft,       // %1 the temporary file, left whole by a failed conversion
    NoteUnguarded,           // %1 target
    NoteHistoryUnconfirmed,  // %1 the backup history's folder
    NoteLeftBehind,          // %1 a file of the run's own that could not be removed
    // Why a conversion or restore would not start
    RefusalEmptySource,
    RefusalEmptyTarget,
    RefusalSourceIsBackup,     // %1 the backup
    RefusalSourceIsTemporary,  // %1 the temporary file
    RefusalNoTargetFolder,     // %1 the folder
    RefusalBusy,               // %1 target
    RefusalHeldOpen,           // %1 path, %2 the processes (HolderList)
    RefusalTargetInHistory,    // %1 target
    RefusalTargetChanged,      // %1 target
    RefusalOther,
    HolderProcess,  // %1 the program's name, %2 its process id
    ListSeparator,
    // restore
    RestoredFromHistory,  // %1 target, %2 when it was kept, %3 the command that replaced it
    RestoredFromBackup,   // %1 target, %2 when the backup was last written
    RestoreBackupHoldsNow,
    RestoreUndoAgain,        // %1 the command that undoes the restore
    RestoreNothingToUndo,    // %1 target, %2 backup
    RestoreDamagedKeptSave,  // %1 the kept file
    RestoreNotWholeSave,     // %1 the file
    RestoreTargetChanged,    // %1 target
    RestoreOtherEdition,     // %1 the file, %2 its edition, %3 target, %4 the target's
    RestoreFromKept,         // %1 target, %2 the kept save
    RestoreFromKeptNoSave,   // %1 target, %2 the kept save; there was no save to replace
    RestoreUnconfirmed,      // %1 target
    OwnershipNotKept,        // %1 the new file
    // history
    HistoryReplaced,        // %1 local time, %2 the command, %3 target
    HistoryKeptAs,          // %1 the kept save
    HistoryEditionAndSize,  // %1 edition, %2 bytes
    HistoryNeitherAndSize,  // %1 bytes
    HistoryDamaged,         // %1 bytes
    HistoryMissing,
    HistoryNotAFile,
    HistoryUnreadable,     // %1 the file error
    HistoryUnknownOrigin,  // %1 the kept file's local time
    HistoryBringBack,
    HistoryBringBackFirst,  // %1 the command that brings back the first save listed
    HistoryNoneKept,        // %1 the history's folder
    HistoryNoneKeptFor,     // %1 target, %2 the history's folder
    // follow: usage, then its log's line (what was found and done, then what was started)
    FollowTakesEdition,
    FollowNeedsCommand,
    FollowOptionNeedsPath,  // %1 the option
    FollowConverted,        // %1 "EN" or "TC" of the other, %2 its save, %3 this one's, %4 path,
                            // %5 the restore command that undoes it
    FollowConvertedNew,     // %1 "EN" or "TC" of the other, %2 its save, %3 this one's, %4 path
    FollowNoOtherSave,      // %1 the other edition
    FollowThisNewer,        // %1 this save, %2 its time, %3 the other save, %4 its time
    FollowSameTime,         // %1 this save, %2 the other save, %3 their time
    FollowInStep,           // %1 this save, %2 the other save
    FollowThisChanged,      // %1 this save, %2 the other save
    FollowConflict,         // %1 this save, %2 its time, %3 the other save, %4 its time, %5 the
                            // save the clock calls newer
    FollowFutureTime,       // %1 the save, %2 its time
    FollowNewGame,          // %1 the newer save, new since the last start, %2 the older one
    FollowSettle,           // %1 the command that keeps the EN progress, %2 the TC progress
    FollowNotSetUp,         // %1 the prefix, %2 the other edition's label ("EN" or "TC")
    FollowSeveralSaves,     // %1 edition
    FollowNoPlace,          // %1 edition
    FollowNotWhole,         // %1 the other save, %2 its edition
    FollowHeldOpen,         // %1 path, %2 the processes (HolderList)
    FollowNotConverted,     // %1 why (a refusal or file error)
    FollowStarting,         // %1 what was found and done (a sentence), %2 the game's program
    FollowProblemStarting,  // %1 what is wrong with the launch options, %2 the game's program
    FollowNotStarted,       // %1 why, as a file error's text
    LaunchOptionsHeading,
    LaunchOptionsAppLine,  // %1 "EN" or "TC", %2 the Steam app's id, %3 the launch option
    LaunchOptionsFlatpak,  // %1 the program, %2 Flatpak Steam's folder
    FollowNoticeTitle,     // the title of the notice shown before the game starts
    FollowCommandUnread,   // the command line follow could not read: %1 what was wrong
    // Started without a terminal (double-clicked): the set-up dialog
    SetupTitle,
    SetupMoveFirst,  // %1 the folder the program lies in, %2 where to move it
    SetupSavesFound,
    SetupNoSaveFound,
    SetupCopyLines,
    Count
};

// One message in each of the player's languages.
struct Message {
    MessageId id;
    const char* szEnglish;
    const char* szChinese;  // Simplified Chinese
    // Traditional Chinese, as a player in Taiwan writes it; Simplified is shown where it is absent.
    const char* szTraditional = nullptr;

    // The text in the current language.
    const char* Localized() const;
};

// The table, in MessageId order.
extern const Message kMessages[static_cast<size_t>(MessageId::Count)];

// The message in the current language.
const char* Msg(MessageId id);
// The message in the current language with %1, %2... replaced by the arguments.
std::string Msg(MessageId id, std::initializer_list<std::string> args);

// Replaces %1 to %9 by the arguments in one pass, so that an argument's own "%2" (a path may hold
// one) stays as it is; a placeholder without an argument is left as it is.
std::string FillPlaceholders(const std::string& text, std::initializer_list<std::string> args);

}  // namespace tessaly::cli
