// tessaly-cli follow EDITION [--save PATH] [--other PATH] [--verbose] -- COMMAND [ARG...]: a
// launch option that brings the other edition's newer progress along, then starts the game.
#include <algorithm>
#include <ctime>

#include "follow/follow_log.h"
#include "follow/follow_saves.h"
#include "platform/desktop_notice.h"
#include "platform/file.h"
#include "platform/launch_wrapper.h"
#include "platform/user_folders.h"
#include "texts/file_error_text.h"
#include "texts/follow_text.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/printable_text.h"
#include "texts/refusal_text.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/follow_notice.h"
#include "tools/cli/launch_options.h"
#include "tools/cli/save_argument.h"

namespace tessaly::cli {

namespace {

// A launcher's usual codes for a command that is not there, or that cannot be run.
constexpr int kExitNotFound = 127;
constexpr int kExitCannotRun = 126;

// A log line's most: the log holds many starts, and each is read at a glance.
constexpr size_t kLogLineLimit = 4096;
// What the search read is told whole up to this size; past it, counted.
constexpr size_t kSearchTextLimit = 1536;
constexpr size_t kFoldersNamed = 3;

// Another conversion of the same save is rare; the game should not wait long for it.
constexpr uint32_t kFollowLockWaitMillis = 1000;

// follow's options, read from the arguments before the game's command.
struct FollowOptions {
    FollowRequest request;
    bool bVerbose = false;
    bool bQuiet = false;
    bool bHelp = false;
    bool bVersion = false;   // only before "--" and a command
    std::string strProblem;  // what could not be read; empty when the options are fine
};

// follow's own words and the game's command.
struct ReadCommandLine {
    FollowOptions options;
    std::vector<NativeArgument> command;
};

// The place of the first "--" that has a command after it; none without one.
std::optional<size_t> GameAfterDashes(const std::vector<NativeArgument>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (ArgumentText(args[i]) == u"--")
            return i + 1 < args.size() ? std::optional<size_t>(i) : std::nullopt;
    }
    return std::nullopt;
}

// With "--" and a command after it, the command is everything after it, whatever stands before:
// a word that cannot be read there is a problem told to the player; only a program's path after
// the edition is still the game's command with "--" left out. Without it, as follow always
// read its words: the edition, then options, up to the first word that is neither, where the
// game's command starts; when a word cannot be read, the command starts after it (and a "--"
// right after it).
ReadCommandLine ReadFollowCommandLine(const std::vector<NativeArgument>& args) {
    ReadCommandLine read;
    FollowOptions& options = read.options;
    const std::optional<size_t> dashes = GameAfterDashes(args);
    const size_t end = dashes ? *dashes : args.size();
    bool bEdition = false, bCommandHere = false;
    size_t i = 0;
    const auto problem = [&](std::string text) {
        options.strProblem = std::move(text);
        ++i;
    };
    while (i < end && options.strProblem.empty()) {
        const WString arg = ArgumentText(args[i]);
        if (arg == u"--") {
            ++i;
            break;
        }
        if (arg == u"--help" || arg == u"-h") {
            options.bHelp = true;
        } else if (dashes && arg == u"--version") {
            options.bVersion = true;
        } else if (arg == u"--verbose") {
            options.bVerbose = true;
        } else if (arg == u"--quiet") {
            options.bQuiet = true;
        } else if (arg == u"--save" || arg == u"--other") {
            if (i + 1 == end || ArgumentText(args[i + 1]) == u"--") {
                problem(Msg(MessageId::FollowOptionNeedsPath, {Utf8FromWide(arg)}));
                break;
            }
            if (!IsTextArgument(args[i + 1])) {
                ++i;
                problem(Msg(MessageId::ArgumentNotUtf8, {std::to_string(i + 2)}));
                break;
            }
            (arg == u"--save" ? options.request.save : options.request.other) =
                ArgumentText(args[i + 1]);
            ++i;
        } else if (arg.size() > 1 && arg[0] == u'-') {
            problem(Msg(MessageId::OptionNotTaken, {"follow", Utf8FromWide(arg)}));
            break;
        } else if (!bEdition && EditionFromName(arg)) {
            options.request.edition = *EditionFromName(arg);
            bEdition = true;
        } else if (!bEdition && !dashes) {
            problem(Msg(MessageId::FollowTakesEdition));
            break;
        } else if (dashes && arg.find_first_of(u"/\\") == WString::npos) {
            problem(FollowWords(FollowText::UnreadWord, {PrintableText(arg)}));
            break;
        } else {
            bCommandHere = true;  // a program: the game's command, "--" left out
            break;
        }
        ++i;
    }
    if (!dashes && !options.strProblem.empty() && i < args.size() && ArgumentText(args[i]) == u"--")
        ++i;
    if (options.strProblem.empty() && !bEdition && !options.bHelp && !options.bVersion)
        options.strProblem = Msg(MessageId::FollowTakesEdition);
    read.command.assign(
        args.begin() + static_cast<ptrdiff_t>(dashes && !bCommandHere ? *dashes + 1 : i),
        args.end());
    return read;
}

// A save's time in the log, or nothing when unknown.
std::string TimeText(const std::optional<int64_t>& time) {
    return time ? Iso8601Local(*time) : std::string("?");
}

// A command of tessaly-cli with its words and each path quoted, run by the program that has a
// console to answer in (CliProgramForCommands), whichever of the two programs follow is.
std::string CliCommand(const std::string& words, std::initializer_list<std::string> paths) {
    std::string command = CliProgramForCommands() + " " + words;
    for (const std::string& path : paths)
        command += " " + ShellQuote(path);
    return command;
}

// The command that undoes a conversion into the save, to paste from the log; with the path
// escaped, and so only to read, when it holds characters that a terminal acts on.
std::string UndoCommand(const WString& strSave) {
    const std::string path = Utf8FromWide(strSave);
    if (ShowsAsItIs(path))
        return CliCommand("restore", {path});
    return CliCommand("restore", {}) + " " + PrintableText(strSave);
}

// A path as a command pasted from the log or the notice takes it: as it is, or escaped, and so
// only to read, when it holds characters that a terminal acts on.
std::string CommandWithPaths(const std::string& words, const WString& strFirst,
                             const WString& strSecond) {
    const std::string first = Utf8FromWide(strFirst), second = Utf8FromWide(strSecond);
    if (ShowsAsItIs(first) && ShowsAsItIs(second))
        return CliCommand(words, {first, second});
    return CliCommand(words, {}) + " " + PrintableText(strFirst) + " " + PrintableText(strSecond);
}

// The two commands that settle it either way: one keeps the EN progress in both, the other the
// TC progress.
std::string SettleCommands(const FollowRequest& request, const FollowResult& result) {
    const bool bThisEn = request.edition == EDITION_EN;
    const WString& en = bThisEn ? result.strThis : result.strOther;
    const WString& tc = bThisEn ? result.strOther : result.strThis;
    std::string keepEn, keepTc;
    for (const DirectionFacts& direction : kDirections) {
        if (direction.target == EDITION_TC)
            keepEn = CommandWithPaths(Utf8FromWide(direction.szName), en, tc);
        else
            keepTc = CommandWithPaths(Utf8FromWide(direction.szName), tc, en);
    }
    return Msg(MessageId::FollowSettle, {keepEn, keepTc});
}

// What the search read, for the log: as locate tells it when that is short; else how many
// folders, launchers' files and places they name that are gone, the first few folders, and the
// command that tells the rest.
std::string SearchReadText(const SaveSearch& search) {
    std::string whole = NoneFoundText(search);
    if (whole.size() <= kSearchTextLimit)
        return whole;
    std::string first;
    for (size_t i = 0; i < search.folders.size() && i < kFoldersNamed; ++i)
        first += (i ? ", " : "") + PrintableText(search.folders[i].strPath);
    return FollowWords(
        FollowText::SearchSummary,
        {std::to_string(search.folders.size()), first, std::to_string(search.filesRead.size()),
         CliProgramForCommands() + " locate", std::to_string(search.unreachable.size())});
}

// What was found and done, in the player's language.
std::string Verdict(const FollowRequest& request, const FollowResult& result) {
    const std::string thisSave = PrintableText(result.strThis);
    const std::string otherSave = PrintableText(result.strOther);
    const Edition other = OtherEdition(request.edition);
    switch (result.outcome) {
        case FollowOutcome::Converted:
            // Nothing was replaced, so restore has nothing to put back: deleting it undoes it.
            if (result.bNewSave)
                return Msg(MessageId::FollowConvertedNew,
                           {FactsOf(other).szLabel, otherSave, FactsOf(request.edition).szLabel,
                            thisSave});
            // Pasted as it is from the log: every TC save's folder has a space in its name.
            return Msg(MessageId::FollowConverted,
                       {FactsOf(other).szLabel, otherSave, FactsOf(request.edition).szLabel,
                        thisSave, UndoCommand(result.strThis)});
        case FollowOutcome::NoOtherSave: {
            const std::string verdict = Msg(MessageId::FollowNoOtherSave, {EditionName(other)});
            // No save at all: what was read, as locate tells it.
            if (!result.search ||
                std::any_of(result.search->locations.begin(), result.search->locations.end(),
                            [](const SaveLocation& l) { return l.bExists; }))
                return verdict;
            return verdict + " " + SearchReadText(*result.search);
        }
        case FollowOutcome::InStep:
            if (result.bInStepByContent)
                return FollowWords(FollowText::InStepByContent, {thisSave, otherSave});
            return Msg(MessageId::FollowInStep, {thisSave, otherSave});
        case FollowOutcome::ThisChanged:
            return Msg(MessageId::FollowThisChanged, {thisSave, otherSave});
        case FollowOutcome::Conflict: {
            const bool bThisNewer =
                result.thisTime && result.otherTime && *result.thisTime > *result.otherTime;
            return Msg(MessageId::FollowConflict,
                       {thisSave, TimeText(result.thisTime), otherSave, TimeText(result.otherTime),
                        bThisNewer ? thisSave : otherSave}) +
                   SettleCommands(request, result);
        }
        case FollowOutcome::ThisNewer:
            return Msg(MessageId::FollowThisNewer, {thisSave, TimeText(result.thisTime), otherSave,
                                                    TimeText(result.otherTime)});
        case FollowOutcome::SameTime:
            return Msg(MessageId::FollowSameTime, {thisSave, otherSave, TimeText(result.thisTime)});
        case FollowOutcome::FutureTime: {
            // The other's time is told first when both are ahead of the clock.
            const bool bOther =
                result.otherTime && *result.otherTime > result.nNow + kFutureAllowanceSeconds;
            return Msg(MessageId::FollowFutureTime,
                       {bOther ? otherSave : thisSave,
                        TimeText(bOther ? result.otherTime : result.thisTime)}) +
                   SettleCommands(request, result);
        }
        case FollowOutcome::NewGame: {
            const bool bThisNewer = *result.thisTime > *result.otherTime;
            return Msg(MessageId::FollowNewGame,
                       {bThisNewer ? thisSave : otherSave, bThisNewer ? otherSave : thisSave}) +
                   SettleCommands(request, result);
        }
        case FollowOutcome::NotSetUp:
            return Msg(MessageId::FollowNotSetUp,
                       {PrintableText(result.strPrefix), FactsOf(other).szLabel});
        case FollowOutcome::SeveralSaves:
            return Msg(MessageId::FollowSeveralSaves, {EditionName(result.severalOf)});
        case FollowOutcome::NoPlace:
            return Msg(MessageId::FollowNoPlace, {EditionName(request.edition)});
        case FollowOutcome::NotWhole:
            return Msg(MessageId::FollowNotWhole, {otherSave, EditionName(other)});
        case FollowOutcome::HeldOpen:
            return Msg(MessageId::FollowHeldOpen,
                       {PrintableText(result.strHeld), HolderList(result.holders)});
        case FollowOutcome::Failed:
            return Msg(MessageId::FollowNotConverted, {result.strError});
    }
    return "";
}

// One line of the log: the time, the command and what it says, on one line whatever it quotes,
// and never longer than kLogLineLimit.
std::string LogLine(const std::string& strEdition, const std::string& text) {
    std::string line = Iso8601Local(static_cast<int64_t>(std::time(nullptr))) + " follow " +
                       strEdition + ": " + text;
    if (line.size() > kLogLineLimit) {
        size_t cut = kLogLineLimit - 4;
        // Not in the middle of a character.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        line = line.substr(0, cut) + " ...";
    }
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return line;
}

// The game's program as the log names it.
std::string ProgramText(const NativeArgument& program) {
    return PrintableText(ArgumentText(program));
}

// Why the game's program could not be started, as a file error names it.
CFileException StartError(const NativeArgument& program, int32_t nOsError) {
    return CFileException(FileErrorCauseFromOsError(nOsError), CFileException::opOpen,
                          ArgumentText(program), nOsError);
}

// Tells the line: in the log, and on stderr when asked or when the log cannot be written.
void Tell(const WString& strStateFolder, const std::string& line, bool bToStderr,
          std::ostream& err) {
    const bool bLogged = AppendFollowLog(strStateFolder, line);
    if (bToStderr || !bLogged)
        err << "tessaly-cli: " << line << "\n";
}

// Hands the process over to the game; returns its exit code, or a launcher's code when it could
// not be started.
int StartGame(const std::vector<NativeArgument>& command, const WString& strStateFolder,
              const std::string& strEdition, std::ostream& err) {
    err.flush();
    int32_t nError = 0;
    if (const std::optional<int> code = RunProgramInPlace(command, &nError))
        return *code;
    Tell(strStateFolder,
         LogLine(strEdition,
                 Msg(MessageId::FollowNotStarted, {FileErrorText(StartError(command[0], nError))})),
         true, err);
    return IsProgramMissingError(nError) ? kExitNotFound : kExitCannotRun;
}

// The log's path, as the notices that send the player there name it.
std::string LogPathText(const WString& strStateFolder) {
    return PrintableText(strStateFolder + u"/" + kFollowLogName);
}

// Shows the notice unless asked not to; the log's line says when none could be shown.
std::string Notify(const FollowNotice& notice, bool bQuiet) {
    if (bQuiet || ShowDesktopNotice(notice.strTitle, notice.strText))
        return "";
    return " " + FollowWords(FollowText::NoNoticeShown, {notice.strTitle});
}

// Help or the version asked for before the game's command: printed, and where nobody reads the
// terminal told in the log and a notice; nothing converted, and the game starts.
int TellHelpAndStart(const FollowOptions& options, const std::vector<NativeArgument>& command,
                     const SearchRoots& roots, std::ostream& out, std::ostream& err) {
    const WString state = AppStateFolder();
    const std::string version = std::string("tessaly-cli ") + TESSALY_VERSION;
    const std::string usage = FollowHelpText().substr(0, FollowHelpText().find("\n\n"));
    if (options.bHelp) {
        out << FollowHelpText();
        PrintLaunchOptions(LocateSaves(roots), OwnProgramPath(), roots.strHome, out);
    } else {
        out << version << "\n";
    }
    if (!StandardOutputIsTerminal()) {
        const std::string locate = CliProgramForCommands() + " locate";
        const FollowNotice notice =
            options.bHelp ? FollowNotice{FollowWords(FollowText::TitleHelp),
                                         FollowWords(FollowText::TextHelp, {usage, locate})}
                          : FollowNotice{FollowWords(FollowText::TitleVersion),
                                         FollowWords(FollowText::TextVersion, {version})};
        const std::string told = options.bHelp
                                     ? FollowWords(FollowText::HelpStarting, {usage})
                                     : FollowWords(FollowText::VersionStarting, {version});
        const std::string unshown = Notify(notice, options.bQuiet);
        Tell(state,
             LogLine("?", Msg(MessageId::FollowProblemStarting, {told, ProgramText(command[0])}) +
                              unshown),
             options.bVerbose, err);
    }
    return StartGame(command, state, "?", err);
}

// Launch options that could not be read: the log and a notice tell, the player keeps playing.
// bAfterDashes: the command is the one after "--"; else everything after the word not read.
int TellUnreadAndStart(const FollowOptions& options, const std::vector<NativeArgument>& command,
                       bool bAfterDashes, std::ostream& err) {
    const WString state = AppStateFolder();
    const std::string told = bAfterDashes
                                 ? FollowWords(FollowText::UnreadStarting, {options.strProblem})
                                 : Msg(MessageId::FollowCommandUnread, {options.strProblem});
    const FollowNotice notice{
        FollowWords(FollowText::TitleUnread),
        FollowWords(FollowText::TextUnread,
                    {options.strProblem, CliProgramForCommands() + " locate"})};
    const std::string unshown = Notify(notice, options.bQuiet);
    Tell(state,
         LogLine("?",
                 Msg(MessageId::FollowProblemStarting, {told, ProgramText(command[0])}) + unshown),
         options.bVerbose, err);
    return StartGame(command, state, "?", err);
}

}  // namespace

int RunFollowCommandLine(const std::vector<NativeArgument>& args, const SearchRoots& roots,
                         std::ostream& out, std::ostream& err) {
    ReadCommandLine read = ReadFollowCommandLine(args);
    FollowOptions& parsed = read.options;
    const std::vector<NativeArgument>& command = read.command;
    if (parsed.bHelp && command.empty()) {
        out << FollowHelpText();
        PrintLaunchOptions(LocateSaves(roots), OwnProgramPath(), roots.strHome, out);
        return kExitOk;
    }
    if (command.empty())
        return UsageError(err, parsed.strProblem.empty() ? Msg(MessageId::FollowNeedsCommand)
                                                         : parsed.strProblem);
    if (!parsed.bVerbose)
        CloseOwnConsoleWindow();
    if (parsed.bHelp || parsed.bVersion)
        return TellHelpAndStart(parsed, command, roots, out, err);
    if (!parsed.strProblem.empty())
        return TellUnreadAndStart(parsed, command, GameAfterDashes(args).has_value(), err);
    const WString state = AppStateFolder();
    const std::string edition = FactsOf(parsed.request.edition).szShortName;
    parsed.request.roots = roots;
    parsed.request.strStateFolder = state;
    parsed.request.settings.nLockWaitMillis = kFollowLockWaitMillis;
    if (!parsed.request.save)
        parsed.request.launchedPrefix = LaunchedWinePrefix();
    const FollowResult result = BringOtherEditionAlong(parsed.request);
    const std::string verdict = Verdict(parsed.request, result);
    const std::string unshown =
        IsWorthANotice(result.outcome)
            ? Notify(NoticeOf(parsed.request, result, LogPathText(state)), parsed.bQuiet)
            : std::string();
    Tell(state,
         LogLine(edition,
                 Msg(MessageId::FollowStarting, {verdict, ProgramText(command[0])}) + unshown),
         parsed.bVerbose, err);
    return StartGame(command, state, edition, err);
}

bool StartsAGameAfterDashes(const std::vector<NativeArgument>& args) {
    return GameAfterDashes(args).has_value();
}

int RunUnreadLaunch(const std::vector<NativeArgument>& args, const SearchRoots& roots,
                    std::ostream& out, std::ostream& err) {
    FollowOptions options;
    const std::vector<NativeArgument> command(
        args.begin() + static_cast<ptrdiff_t>(*GameAfterDashes(args) + 1), args.end());
    const WString first = ArgumentText(args[0]);
    if (first == u"--help" || first == u"-h" || first == u"--version") {
        options.bHelp = first != u"--version";
        options.bVersion = !options.bHelp;
        return TellHelpAndStart(options, command, roots, out, err);
    }
    options.strProblem = FollowWords(FollowText::UnreadCommandWord, {PrintableText(first)});
    return TellUnreadAndStart(options, command, true, err);
}

}  // namespace tessaly::cli
