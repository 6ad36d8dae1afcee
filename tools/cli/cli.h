// tessaly-cli: the conversion commands for the command line and scripts, and the player's helpers
// around them: checking a save's edition, finding the saves, undoing a conversion.
#pragma once

#include <ostream>
#include <vector>

#include "locate/save_locator.h"
#include "platform/program_start.h"
#include "platform/wide_string.h"

namespace tessaly::cli {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Runs the command named by args (without the program name); returns the exit code. Saves are
// looked for below roots; the first form looks where this system keeps them.
int Run(const std::vector<WString>& args, std::ostream& out, std::ostream& err);
int Run(const std::vector<WString>& args, std::ostream& out, std::ostream& err,
        const SearchRoots& roots);

// tessaly-cli opened without a terminal and without arguments (double-clicked): shows the saves
// found below roots and the launch options to copy in a window; without one, prints them to out.
int RunSetupWindow(const SearchRoots& roots, std::ostream& out);

// tessaly-cli follow, given its arguments (after "follow") as the system handed them over, so
// that the game's command after "--" reaches the game unchanged, in whatever encoding. On POSIX
// it does not come back once the game has started: the game takes the process's place.
int RunFollowCommandLine(const std::vector<NativeArgument>& args, const SearchRoots& roots,
                         std::ostream& out, std::ostream& err);

// Whether the arguments hold "--" with a command after it: a launch option that must start that
// command whatever stands before it.
bool StartsAGameAfterDashes(const std::vector<NativeArgument>& args);

// A launch option whose first word is no command of tessaly-cli (a typo of follow, help or
// version words, a stray word), given whole: tells what could not be read in the log and a
// notice, converts nothing, and starts the command after "--" (StartsAGameAfterDashes).
int RunUnreadLaunch(const std::vector<NativeArgument>& args, const SearchRoots& roots,
                    std::ostream& out, std::ostream& err);

// Whether the word is one of tessaly-cli's commands.
bool IsCommandWord(const std::string& utf8Word);

}  // namespace tessaly::cli
