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
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/printable_text.h"
#include "texts/refusal_text.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/launch_options.h"
#include "tools/cli/save_argument.h"

namespace tessaly::cli {

namespace {

// A launcher's usual codes for a command that is not there, or that cannot be run.
constexpr int kExitNotFound = 127;
constexpr int kExitCannotRun = 126;

// Another conversion of the same save is rare; the game should not wait long for it.
constexpr uint32_t kFollowLockWaitMillis = 1000;

// follow's options, read from the arguments before the game's command.
struct FollowOptions {
    FollowRequest request;
    bool bVerbose = false;
    bool bQuiet = false;
    bool bHelp = false;
    std::string strProblem;  // a usage error; empty when the options are fine
};

// follow's own words: the edition, then options, up to "--" or the first word that is neither;
// what follows is the game's command, whole. When a word cannot be read, the problem is set and
// the command starts after that word (and a "--" right after it).
struct ReadCommandLine {
    FollowOptions options;
    std::vector<NativeArgument> command;
};

ReadCommandLine ReadFollowCommandLine(const std::vector<NativeArgument>& args) {
    ReadCommandLine read;
    FollowOptions& options = read.options;
    bool bEdition = false;
    size_t i = 0;
    const auto problem = [&](std::string text) {
        options.strProblem = std::move(text);
        ++i;
    };
    while (i < args.size() && options.strProblem.empty()) {
        const WString arg = ArgumentText(args[i]);
        if (arg == u"--") {
            ++i;
            break;
        }
        if (arg == u"--help" || arg == u"-h") {
            options.bHelp = true;
        } else if (arg == u"--verbose") {
            options.bVerbose = true;
        } else if (arg == u"--quiet") {
            options.bQuiet = true;
        } else if (arg == u"--save" || arg == u"--other") {
            if (i + 1 == args.size() || ArgumentText(args[i + 1]) == u"--") {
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
        } else if (!bEdition) {
            const std::optional<Edition> edition = EditionFromName(arg);
            if (!edition) {
                problem(Msg(MessageId::FollowTakesEdition));
                break;
            }
            options.request.edition = *edition;
            bEdition = true;
        } else {
            break;  // the game's command, "--" left out
        }
        ++i;
    }
    if (!options.strProblem.empty() && i < args.size() && ArgumentText(args[i]) == u"--")
        ++i;
    if (options.strProblem.empty() && !bEdition && !options.bHelp)
        options.strProblem = Msg(MessageId::FollowTakesEdition);
    read.command.assign(args.begin() + static_cast<ptrdiff_t>(i), args.end());
    return read;
}

// A save's time in the log, or nothing when unknown.
std::string TimeText(const std::optional<int64_t>& time) {
    return time ? Iso8601Local(*time) : std::string("?");
}

// The command that undoes a conversion into the save, to paste from the log; with the path
// escaped, and so only to read, when it holds characters that a terminal acts on.
std::string UndoCommand(const WString& strSave) {
    const std::string path = Utf8FromWide(strSave);
    if (ShowsAsItIs(path))
        return PasteCommand("restore", {path});
    return PasteCommand("restore", {}) + " " + PrintableText(strSave);
}

// A path as a command pasted from the log or the notice takes it: as it is, or escaped, and so
// only to read, when it holds characters that a terminal acts on.
std::string CommandWithPaths(const std::string& words, const WString& strFirst,
                             const WString& strSecond) {
    const std::string first = Utf8FromWide(strFirst), second = Utf8FromWide(strSecond);
    if (ShowsAsItIs(first) && ShowsAsItIs(second))
        return PasteCommand(words, {first, second});
    return PasteCommand(words, {}) + " " + PrintableText(strFirst) + " " + PrintableText(strSecond);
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
            return verdict + " " + NoneFoundText(*result.search);
        }
        case FollowOutcome::InStep:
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

// One line of the log: the time, the command and what it says, on one line whatever it quotes.
std::string LogLine(const std::string& strEdition, const std::string& text) {
    std::string line = Iso8601Local(static_cast<int64_t>(std::time(nullptr))) + " follow " +
                       strEdition + ": " + text;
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

}  // namespace

int RunFollowCommandLine(const std::vector<NativeArgument>& args, const SearchRoots& roots,
                         std::ostream& out, std::ostream& err) {
    ReadCommandLine read = ReadFollowCommandLine(args);
    FollowOptions& parsed = read.options;
    const std::vector<NativeArgument>& command = read.command;
    if (parsed.bHelp) {
        out << FollowHelpText();
        PrintLaunchOptions(LocateSaves(roots), OwnProgramPath(), roots.strHome, out);
        return kExitOk;
    }
    if (command.empty())
        return UsageError(err, parsed.strProblem.empty() ? Msg(MessageId::FollowNeedsCommand)
                                                         : parsed.strProblem);
    if (!parsed.bVerbose)
        CloseOwnConsoleWindow();
    const WString state = AppStateFolder();
    const std::string edition =
        parsed.strProblem.empty() ? FactsOf(parsed.request.edition).szShortName : std::string("?");
    const std::string program = ProgramText(command[0]);
    if (!parsed.strProblem.empty()) {
        // Wrong launch options still start the game: the log and the notice tell, the player
        // keeps playing.
        const std::string told = Msg(MessageId::FollowCommandUnread, {parsed.strProblem});
        Tell(state, LogLine(edition, Msg(MessageId::FollowProblemStarting, {told, program})),
             parsed.bVerbose, err);
        if (!parsed.bQuiet)
            ShowDesktopNotice(Msg(MessageId::FollowNoticeTitle), told);
        return StartGame(command, state, edition, err);
    }
    parsed.request.roots = roots;
    parsed.request.strStateFolder = state;
    parsed.request.settings.nLockWaitMillis = kFollowLockWaitMillis;
    if (!parsed.request.save)
        parsed.request.launchedPrefix = LaunchedWinePrefix();
    const FollowResult result = BringOtherEditionAlong(parsed.request);
    const std::string verdict = Verdict(parsed.request, result);
    Tell(state, LogLine(edition, Msg(MessageId::FollowStarting, {verdict, program})),
         parsed.bVerbose, err);
    if (!parsed.bQuiet && IsWorthANotice(result.outcome))
        ShowDesktopNotice(Msg(MessageId::FollowNoticeTitle), verdict);
    return StartGame(command, state, edition, err);
}

}  // namespace tessaly::cli
