#include "tools/cli/cli.h"

#include <string>

#include "texts/messages.h"
#include "tools/cli/commands.h"

#ifndef TESSALY_VERSION
#define TESSALY_VERSION "0.0.0.0"
#endif

namespace tessaly::cli {

namespace {

// A command: its name, its usage after the program's name, its help, and for a conversion its
// direction.
struct CommandHelp {
    std::string strName;
    std::string strUsage;
    MessageId help;
    const DirectionFacts* pDirection = nullptr;
};

// Every command: a conversion for each direction, then the others.
std::vector<CommandHelp> Commands() {
    std::string editions;  // "en|tc"
    for (const EditionFacts& edition : kEditions)
        editions += std::string("|") + edition.szShortName;
    std::vector<CommandHelp> commands;
    for (const DirectionFacts& direction : kDirections) {
        const std::string name = Utf8FromWide(direction.szName);
        commands.push_back(
            {name, name + " [--force] [SOURCE TARGET]", MessageId::HelpConvert, &direction});
    }
    commands.push_back({"check", "check [--verbose] [--json] SAVE", MessageId::HelpCheck});
    commands.push_back({"locate", "locate [--prefix DIR]... [--json]", MessageId::HelpLocate});
    commands.push_back({"restore", "restore TARGET" + editions + " [--from KEPT [--force]]",
                        MessageId::HelpRestore});
    commands.push_back(
        {"history", "history [TARGET" + editions + "] [--json]", MessageId::HelpHistory});
    commands.push_back(
        {"follow",
         "follow " + editions.substr(1) +
             " [--save PATH] [--other PATH] [--quiet] [--verbose] -- COMMAND [ARG...]",
         MessageId::HelpFollow});
    return commands;
}

// "usage:" and one line for each command.
std::string Usage() {
    std::string usage = std::string(Msg(MessageId::UsageHeading)) + "\n";
    for (const CommandHelp& command : Commands())
        usage += "  tessaly-cli " + command.strUsage + "\n";
    return usage + "  tessaly-cli COMMAND --help\n  tessaly-cli --help | --version\n";
}

// The usage of one command and what it does.
std::string CommandHelpText(const CommandHelp& command) {
    std::string help = Msg(command.help);
    if (command.pDirection)
        help = FillPlaceholders(help, {EditionName(command.pDirection->source),
                                       EditionName(command.pDirection->target)});
    return std::string(Msg(MessageId::UsageHeading)) + "\n  tessaly-cli " + command.strUsage +
           "\n\n" + help;
}

bool AsksForHelp(const std::vector<WString>& args) {
    for (const WString& arg : args) {
        if (arg == u"--help" || arg == u"-h")
            return true;
    }
    return false;
}

// The game's command line as the system would have handed it over.
std::vector<NativeArgument> NativeArguments(const std::vector<WString>& args) {
#ifdef _WIN32
    return args;
#else
    std::vector<NativeArgument> native;
    for (const WString& arg : args)
        native.push_back(Utf8FromWide(arg));
    return native;
#endif
}

}  // namespace

bool IsCommandWord(const std::string& utf8Word) {
    for (const CommandHelp& command : Commands()) {
        if (command.strName == utf8Word)
            return true;
    }
    return false;
}

std::string FollowHelpText() {
    for (const CommandHelp& command : Commands()) {
        if (command.strName == "follow")
            return CommandHelpText(command);
    }
    return "";
}

Arguments SplitArguments(const std::vector<WString>& args, bool bTakesJson, bool bTakesForce,
                         bool bTakesVerbose) {
    Arguments split;
    for (const WString& arg : args) {
        if (bTakesJson && arg == u"--json") {
            split.bJson = true;
        } else if (bTakesVerbose && arg == u"--verbose") {
            split.bVerbose = true;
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
    err << "tessaly-cli: " << problem << "\n" << Usage();
    return kExitUsage;
}

const char* EditionName(Edition edition) {
    switch (edition) {
        case EDITION_EN:
            return Msg(MessageId::EditionEn);
        case EDITION_TC:
            return Msg(MessageId::EditionTc);
    }
    return "";
}

int Run(const std::vector<WString>& args, std::ostream& out, std::ostream& err) {
    return Run(args, out, err, SystemSearchRoots());
}

int Run(const std::vector<WString>& args, std::ostream& out, std::ostream& err,
        const SearchRoots& roots) {
    if (args.empty())
        return UsageError(err, Msg(MessageId::NoCommand));
    const std::string command = Utf8FromWide(args[0]);
    const std::vector<WString> rest(args.begin() + 1, args.end());
    // A launch option: the game after "--" starts whatever stands before it.
    if (!IsCommandWord(command) && StartsAGameAfterDashes(NativeArguments(args)))
        return RunUnreadLaunch(NativeArguments(args), roots, out, err);
    if (command == "--help" || command == "-h") {
        out << Usage() << "\n" << Msg(MessageId::HelpOverview);
        return kExitOk;
    }
    if (command == "--version") {
        out << "tessaly-cli " << TESSALY_VERSION << "\n";
        return kExitOk;
    }
    // Its own reading of the arguments: a --help after "--" is the game's.
    if (command == "follow")
        return RunFollowCommandLine(NativeArguments(rest), roots, out, err);
    for (const CommandHelp& known : Commands()) {
        if (command != known.strName)
            continue;
        if (AsksForHelp(rest)) {
            out << CommandHelpText(known);
            return kExitOk;
        }
        if (known.pDirection)
            return RunConvert(known.pDirection->id, rest, roots, out, err);
    }
    if (command == "check")
        return RunCheck(rest, out, err);
    if (command == "locate")
        return RunLocate(rest, roots, out, err);
    if (command == "restore")
        return RunRestore(rest, roots, out, err);
    if (command == "history")
        return RunHistory(rest, roots, out, err);
    return UsageError(err, Msg(MessageId::UnknownCommand, {command}));
}

}  // namespace tessaly::cli
