#include "tools/cli/cli.h"

#include <string>

#include "tools/cli/commands.h"
#include "tools/cli/messages.h"

#ifndef TESSALY_VERSION
#define TESSALY_VERSION "0.0.0.0"
#endif

namespace tessaly::cli {

namespace {

// A command: its name, its usage after the program's name, and its help.
struct CommandHelp {
    const char* szName;
    const char* szUsage;
    MessageId help;
};

constexpr CommandHelp kCommands[] = {
    {"en-to-tc", "en-to-tc [--force] [SOURCE TARGET]", MessageId::HelpConvert},
    {"tc-to-en", "tc-to-en [--force] [SOURCE TARGET]", MessageId::HelpConvert},
    {"check", "check [--verbose] [--json] SAVE", MessageId::HelpCheck},
    {"locate", "locate [--json]", MessageId::HelpLocate},
    {"restore", "restore TARGET|en|tc [--from KEPT]", MessageId::HelpRestore},
    {"history", "history [TARGET|en|tc] [--json]", MessageId::HelpHistory},
};

// "usage:" and one line for each command.
std::string Usage() {
    std::string usage = std::string(Msg(MessageId::UsageHeading)) + "\n";
    for (const CommandHelp& command : kCommands)
        usage += std::string("  tessaly-cli ") + command.szUsage + "\n";
    return usage + "  tessaly-cli COMMAND --help\n  tessaly-cli --help | --version\n";
}

const CommandHelp* FindCommand(const std::string& name) {
    for (const CommandHelp& command : kCommands) {
        if (name == command.szName)
            return &command;
    }
    return nullptr;
}

// The usage of one command and what it does.
std::string CommandHelpText(const CommandHelp& command) {
    std::string help = Msg(command.help);
    if (command.help == MessageId::HelpConvert) {
        const bool enToTc = std::string(command.szName) == "en-to-tc";
        help = FillPlaceholders(help, {EditionName(enToTc ? EDITION_EN : EDITION_TC),
                                       EditionName(enToTc ? EDITION_TC : EDITION_EN)});
    }
    return std::string(Msg(MessageId::UsageHeading)) + "\n  tessaly-cli " + command.szUsage +
           "\n\n" + help;
}

bool AsksForHelp(const std::vector<WString>& args) {
    for (const WString& arg : args) {
        if (arg == u"--help" || arg == u"-h")
            return true;
    }
    return false;
}

}  // namespace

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
    return Msg(edition == EDITION_EN ? MessageId::EditionEn : MessageId::EditionTc);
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
    if (command == "--help" || command == "-h") {
        out << Usage() << "\n" << Msg(MessageId::HelpOverview);
        return kExitOk;
    }
    if (command == "--version") {
        out << "tessaly-cli " << TESSALY_VERSION << "\n";
        return kExitOk;
    }
    if (const CommandHelp* known = FindCommand(command); known && AsksForHelp(rest)) {
        out << CommandHelpText(*known);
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
        return RunRestore(rest, roots, out, err);
    if (command == "history")
        return RunHistory(rest, roots, out, err);
    return UsageError(err, Msg(MessageId::UnknownCommand, {command}));
}

}  // namespace tessaly::cli
