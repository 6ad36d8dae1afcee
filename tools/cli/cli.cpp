#include "tools/cli/cli.h"

#include <functional>
#include <string>
#include <vector>

#include "texts/messages.h"
#include "tools/cli/commands.h"

#ifndef TESSALY_VERSION
#define TESSALY_VERSION "0.0.0.0"
#endif

namespace tessaly::cli {

namespace {

// What a command is handed: its arguments after its name, where saves are looked for, and the
// streams it speaks on.
struct CommandCall {
    const std::vector<WString>& args;
    const SearchRoots& roots;
    std::ostream& out;
    std::ostream& err;
};

// A command: its name, its usage after the program's name, its help, what runs it, and for a
// conversion its direction.
struct Command {
    std::string strName;
    std::string strUsage;
    MessageId help;
    std::function<int(const CommandCall&)> run;
    const DirectionFacts* pDirection = nullptr;
    // It reads --help among its own arguments, where one may belong to another program.
    bool bReadsOwnHelp = false;
};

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

// Every command, in the order the usage lists them: a conversion for each direction, then the
// others.
std::vector<Command> MakeCommands() {
    std::string editions;  // "en|tc"
    for (const EditionFacts& edition : kEditions)
        editions += std::string("|") + edition.szShortName;
    std::vector<Command> commands;
    for (const DirectionFacts& direction : kDirections) {
        const std::string name = Utf8FromWide(direction.szName);
        const ConversionDirection id = direction.id;
        commands.push_back({name, name + " [--force] [SOURCE TARGET]", MessageId::HelpConvert,
                            [id](const CommandCall& call) {
                                return RunConvert(id, call.args, call.roots, call.out, call.err);
                            },
                            &direction});
    }
    commands.push_back({"check", "check [--verbose] [--json] SAVE", MessageId::HelpCheck,
                        [](const CommandCall& call) {
                            return RunCheck(call.args, call.roots, call.out, call.err);
                        }});
    commands.push_back({"locate", "locate [--prefix DIR]... [--verbose] [--json]",
                        MessageId::HelpLocate, [](const CommandCall& call) {
                            return RunLocate(call.args, call.roots, call.out, call.err);
                        }});
    commands.push_back({"restore", "restore TARGET" + editions + " [--from KEPT [--force]]",
                        MessageId::HelpRestore, [](const CommandCall& call) {
                            return RunRestore(call.args, call.roots, call.out, call.err);
                        }});
    commands.push_back({"history", "history [TARGET" + editions + "] [--json]",
                        MessageId::HelpHistory, [](const CommandCall& call) {
                            return RunHistory(call.args, call.roots, call.out, call.err);
                        }});
    // A --help after "--" is the game's, and the game's command reaches it as the system gave it.
    commands.push_back(
        {"follow",
         "follow " + editions.substr(1) +
             " [--save PATH] [--other PATH] [--quiet] [--verbose] -- COMMAND [ARG...]",
         MessageId::HelpFollow,
         [](const CommandCall& call) {
             return RunFollowCommandLine(NativeArguments(call.args), call.roots, call.out,
                                         call.err);
         },
         nullptr, true});
    return commands;
}

// The table of commands, made once.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = MakeCommands();
    return commands;
}

// The command named strName; none when no command has that name.
const Command* CommandNamed(const std::string& strName) {
    for (const Command& command : Commands()) {
        if (command.strName == strName)
            return &command;
    }
    return nullptr;
}

// "usage:" and one line for each command.
std::string Usage() {
    std::string usage = std::string(Msg(MessageId::UsageHeading)) + "\n";
    for (const Command& command : Commands())
        usage += "  tessaly-cli " + command.strUsage + "\n";
    return usage + "  tessaly-cli COMMAND --help\n  tessaly-cli --help | --version\n";
}

// The usage of one command and what it does.
std::string CommandHelpText(const Command& command) {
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

}  // namespace

bool IsCommandWord(const std::string& utf8Word) {
    return CommandNamed(utf8Word) != nullptr;
}

std::string FollowHelpText() {
    const Command* follow = CommandNamed("follow");
    return follow ? CommandHelpText(*follow) : "";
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
    const Command* known = CommandNamed(command);
    if (!known)
        return UsageError(err, Msg(MessageId::UnknownCommand, {command}));
    if (!known->bReadsOwnHelp && AsksForHelp(rest)) {
        out << CommandHelpText(*known);
        return kExitOk;
    }
    return known->run({rest, roots, out, err});
}

}  // namespace tessaly::cli
