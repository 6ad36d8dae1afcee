#include "tools/cli/cli.h"

#include <string>

#include "tools/cli/commands.h"

#ifndef TESSALY_VERSION
#define TESSALY_VERSION "0.0.0.0"
#endif

namespace tessaly::cli {

namespace {

constexpr char kUsage[] =
    "usage: tessaly-cli en-to-tc [--force] [SOURCE TARGET]\n"
    "       tessaly-cli tc-to-en [--force] [SOURCE TARGET]\n"
    "       tessaly-cli check SAVE [--json]\n"
    "       tessaly-cli locate [--json]\n"
    "       tessaly-cli restore TARGET [--from KEPT]\n"
    "       tessaly-cli history [TARGET] [--json]\n"
    "       tessaly-cli --help | --version\n";

constexpr char kHelp[] =
    "Converts a save between the English (EN) and Traditional Chinese (TC) editions.\n"
    "\n"
    "  en-to-tc SOURCE TARGET   SOURCE is the EN save, TARGET the TC save to write\n"
    "  tc-to-en SOURCE TARGET   SOURCE is the TC save, TARGET the EN save to write\n"
    "      The source is checked first: when it is not a whole save of the source edition\n"
    "      (a save of the other edition, most often: the two paths swapped), nothing is\n"
    "      changed; --force converts it all the same. Without paths, the saves that locate\n"
    "      finds are used when there is exactly one source save and its target is beside it.\n"
    "  check SAVE               tells which edition SAVE belongs to and whether it is whole\n"
    "  locate                   finds the saves: in the documents folder on Windows; in the\n"
    "                           Wine prefixes ($WINEPREFIX, ~/.wine) and Steam's Proton\n"
    "                           prefixes on Linux\n"
    "  restore TARGET           swaps TARGET and TARGET.bak: brings back the save from before\n"
    "                           the last conversion; run it again to undo it\n"
    "  restore TARGET --from KEPT\n"
    "                           copies a kept save (see history) over TARGET\n"
    "  history [TARGET]         lists the saves that conversions and restores replaced, newest\n"
    "                           first; each was kept before it was replaced\n"
    "  --json                   prints the result as JSON (check, locate, history)\n"
    "\n"
    "TARGET, when it exists, is first kept in the backup history and copied to TARGET.bak;\n"
    "TARGET.qordata is a temporary file that is deleted when the conversion ends well.\n"
    "The history is kept in $XDG_STATE_HOME/tessaly/backups (~/.local/state/tessaly/backups),\n"
    "on Windows in %LOCALAPPDATA%\\Tessaly\\backups.\n"
    "Before converting, a source or target that another program holds open (the game) is\n"
    "refused, as is a source that is the target's backup or temporary file.\n"
    "Exit status: 0 done (check: a whole save of one edition; locate: a save found),\n"
    "1 not done or not found (the message says why), 2 usage error or, for a conversion\n"
    "without paths, saves that cannot be picked without asking.\n";

}  // namespace

Arguments SplitArguments(const std::vector<WString>& args, bool bTakesJson, bool bTakesForce) {
    Arguments split;
    for (const WString& arg : args) {
        if (bTakesJson && arg == u"--json") {
            split.bJson = true;
        } else if (bTakesForce && arg == u"--force") {
            split.bForce = true;
        } else if (arg.size() > 2 && arg.compare(0, 2, u"--") == 0) {
            if (split.strUnknownOption.empty())
                split.strUnknownOption = Utf8FromWide(arg);
        } else {
            split.positional.push_back(arg);
        }
    }
    return split;
}

int UsageError(std::ostream& err, const std::string& problem) {
    err << "tessaly-cli: " << problem << "\n" << kUsage;
    return kExitUsage;
}

const char* EditionName(Edition edition) {
    return edition == EDITION_EN ? "the English edition (EN)"
                                 : "the Traditional Chinese edition (TC)";
}

int Run(const std::vector<WString>& args, std::ostream& out, std::ostream& err) {
    return Run(args, out, err, SystemSearchRoots());
}

int Run(const std::vector<WString>& args, std::ostream& out, std::ostream& err,
        const SearchRoots& roots) {
    if (args.empty())
        return UsageError(err, "no command given");
    const std::string command = Utf8FromWide(args[0]);
    const std::vector<WString> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h") {
        out << kUsage << "\n" << kHelp;
        return kExitOk;
    }
    if (command == "--version") {
        out << "tessaly-cli " << TESSALY_VERSION << "\n";
        return kExitOk;
    }
    if (command == "en-to-tc")
        return RunConvert(ConversionDirection::EnToTc, rest, roots, out, err);
    if (command == "tc-to-en")
        return RunConvert(ConversionDirection::TcToEn, rest, roots, out, err);
    if (command == "check")
        return RunCheck(rest, out, err);
    if (command == "locate")
        return RunLocate(rest, roots, out, err);
    if (command == "restore")
        return RunRestore(rest, out, err);
    if (command == "history")
        return RunHistory(rest, out, err);
    return UsageError(err, "unknown command '" + command + "'");
}

}  // namespace tessaly::cli
