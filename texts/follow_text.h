// What follow tells the player before the game starts, beside the log's line (messages.h): the
// notice's title and text for each outcome, and what it says of launch options it cannot read. In
// English, Simplified and Traditional Chinese; the editions are "EN" and "TC" in English, 英文版
// and 繁中版 in Chinese.
#pragma once

#include <initializer_list>
#include <string>

#include "convert/editions.h"

namespace tessaly::cli {

enum class FollowText {
    // Launch options that cannot be read: the game starts all the same.
    UnreadWord,         // %1 the word
    UnreadCommandWord,  // %1 the word standing where a command of tessaly-cli goes
    UnreadStarting,     // %1 what could not be read; the log's line
    HelpStarting,       // %1 the usage; the log's line
    VersionStarting,    // %1 the program and its version; the log's line
    TitleUnread,        // the notice's title
    TextUnread,         // %1 what could not be read, %2 the command that prints the options
    TitleHelp,
    TextHelp,  // %1 the usage, %2 the command that prints the options
    TitleVersion,
    TextVersion,  // %1 the program and its version
    // The notice for each outcome: %1 the other edition, %2 the started one (their names).
    TitleConverted,
    TextConverted,           // %3 the other's time, %4 the command that undoes it
    TextConvertedUndoInLog,  // %3 the other's time, %4 the log
    TextConvertedNew,        // %3 the other's time, %4 the command that shows where the save is
    TitleConflict,
    TextConflict,          // %3 the started one's time, %4 the other's, %5 %6 the two commands
    TextConflictSameTime,  // %3 their time, %5 %6 the two commands
    TitleFutureTime,
    TextFutureTime,  // %3 the save's edition, %4 its time, %5 %6 the two commands
    TitleNewGame,
    TextNewGame,  // %3 the new save's edition, %4 the other, %5 the command that puts it
    TitleNotSetUp,
    TextNotSetUp,
    TitleSeveralSaves,  // %3 the edition
    TextSeveralSaves,   // %4 the command that lists them
    TitleNoPlace,
    TextNoPlace,  // %3 the command that prints the conversion
    TitleNotWhole,
    TextNotWhole,  // %3 the command that tells more
    TitleHeldOpen,
    TextHeldOpen,  // %3 the processes
    TitleFailed,
    TextFailed,     // %3 the log
    NoNoticeShown,  // the log's words when no notifier could show the notice
    SearchSummary,  // %1 folders read, %2 the first few, %3 launchers' files, %4 locate, %5 places
    InStepByContent,  // %1 this save, %2 the other save; the log's words
                      // gone
    Count
};

// The text in the player's language, with %1... filled in.
std::string FollowWords(FollowText id, std::initializer_list<std::string> args = {});

// The edition's name in a notice: "EN", "TC"; 英文版, 繁中版 in Chinese.
std::string NoticeEditionName(Edition edition);

// A time in a notice, in the player's local time, short: "14:05" on the day of nNow, else
// "2026-12-17 14:05".
std::string NoticeTime(int64_t seconds, int64_t nNow);

}  // namespace tessaly::cli
