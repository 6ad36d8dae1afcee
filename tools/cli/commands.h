// The commands of tessaly-cli, each given its arguments after the command's name.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "convert/save_check.h"
#include "locate/save_locator.h"
#include "platform/program_start.h"
#include "platform/wide_string.h"

namespace tessaly::cli {

// Arguments split into the options the command knows and the rest, in order.
struct Arguments {
    std::vector<WString> positional;
    bool bJson = false;
    bool bForce = false;
    bool bVerbose = false;
    std::string strUnknownOption;  // the first "--..." the command does not take; empty if none
};
Arguments SplitArguments(const std::vector<WString>& args, bool bTakesJson, bool bTakesForce,
                         bool bTakesVerbose = false);

// Prints the problem and the usage to err; returns kExitUsage.
int UsageError(std::ostream& err, const std::string& problem);

// "the English edition (EN)" or "the Traditional Chinese edition (TC)".
const char* EditionName(Edition edition);

int RunCheck(const std::vector<WString>& args, const SearchRoots& roots, std::ostream& out,
             std::ostream& err);
int RunConvert(ConversionDirection direction, const std::vector<WString>& args,
               const SearchRoots& roots, std::ostream& out, std::ostream& err);
int RunLocate(const std::vector<WString>& args, const SearchRoots& roots, std::ostream& out,
              std::ostream& err);
int RunRestore(const std::vector<WString>& args, const SearchRoots& roots, std::ostream& out,
               std::ostream& err);
int RunHistory(const std::vector<WString>& args, const SearchRoots& roots, std::ostream& out,
               std::ostream& err);
// follow's usage and help, as follow --help prints them.
std::string FollowHelpText();

// The located saves that exist, one block each, as locate prints them, or why none was found;
// then the notes on what the search skipped. The commands to paste are those of one direction
// when it is given, of each otherwise.
void PrintLocatedSaves(const SaveSearch& search, std::ostream& out,
                       std::optional<ConversionDirection> only = std::nullopt);
// Why the search found no save, where it looked, and what the player can do, as locate says it.
std::string NoneFoundText(const SaveSearch& search);
// The same for places found without a search's notes and the places it looked in.
void PrintLocatedSaves(const std::vector<SaveLocation>& locations, std::ostream& out);

}  // namespace tessaly::cli
