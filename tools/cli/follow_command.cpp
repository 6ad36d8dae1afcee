// tessaly-cli follow EDITION [--save PATH] [--other PATH] [--verbose] -- COMMAND [ARG...]: a
// launch option that brings the other edition's newer progress along, then starts the game.
#include <algorithm>
#include <ctime>

#include "platform/file.h"
#include "platform/user_folders.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "texts/file_error_text.h"
#include "follow/follow_log.h"
#include "follow/follow_saves.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/refusal_text.h"
#include "tools/cli/save_argument.h"
#include "texts/text_format.h"
#include "texts/printable_text.h"

namespace tessaly::cli {

namespace {

// A launcher's usual codes for a command that is not there, or that cannot be run.
constexpr int kExitNotFound = 127;
constexpr int kExitCannotRun = 126;

// Another conversion of the same save is rare; the game should not wait long for it.
constexpr uint32_t kFollowLockWaitMillis = 1000;

// follow's options, read from the arguments before "--".
struct FollowOptions {
    FollowRequest request;
    bool bVerbose = false;
    bool bHelp = false;
    std::string strProblem;  // a usage error; empty when the options are fine
};

FollowOptions ParseOptions(const std::vector<WString>& args) {
    FollowOptions options;
    bool bEdition = false;
    for (size_t i = 0; i < args.size() && options.strProblem.empty(); ++i) {
        const WString& arg = args[i];
        if (arg == u"--help" || arg == u"-h") {
            options.bHelp = true;
        } else if (arg == u"--verbose") {
            options.bVerbose = true;
        } else if (arg == u"--save" || arg == u"--other") {
            if (i + 1 == args.size()) {
                options.strProblem = Msg(MessageId::FollowOptionNeedsPath, {Utf8FromWide(arg)});
                break;
            }
            (arg == u"--save" ? options.request.save : options.request.other) = args[++i];
        } else if (arg.size() > 1 && arg[0] == u'-') {
            options.strProblem = Msg(MessageId::OptionNotTaken, {"follow", Utf8FromWide(arg)});
        } else if (const std::optional<Edition> edition = EditionFromName(arg);
                   edition && !bEdition) {
            options.request.edition = *edition;
            bEdition = true;
        } else {
            options.strProblem = Msg(MessageId::FollowTakesEdition);
        }
    }
    if (options.strProblem.empty() && !bEdition && !options.bHelp)
        options.strProblem = Msg(MessageId::FollowTakesEdition);
    return options;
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

// What was found and done, in the player's language.
std::string Verdict(const FollowRequest& request, const FollowResult& result) {
    const std::string thisSave = PrintableText(result.strThis);
    const std::string otherSave = PrintableText(result.strOther);
    const Edition other = OtherEdition(request.edition);
    switch (result.outcome) {
        case FollowOutcome::Converted:
            // Pasted as it is from the log: every TC save's folder has a space in its name.
            return Msg(MessageId::FollowConverted,
                       {FactsOf(other).szLabel, otherSave, FactsOf(request.edition).szLabel,
                        thisSave, UndoCommand(result.strThis)});
        case FollowOutcome::NoOtherSave:
            return Msg(MessageId::FollowNoOtherSave, {EditionName(other)});
        case FollowOutcome::ThisNewer:
            return Msg(MessageId::FollowThisNewer, {thisSave, TimeText(result.thisTime), otherSave,
                                                    TimeText(result.otherTime)});
        case FollowOutcome::SameTime:
            return Msg(MessageId::FollowSameTime, {thisSave, otherSave, TimeText(result.thisTime)});
        case FollowOutcome::WrittenByFollow:
            return Msg(MessageId::FollowWrittenByFollow, {otherSave, TimeText(result.otherTime)});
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
#ifdef _WIN32
    return PrintableText(program);
#else
    return PrintableText(WideFromUtf8(program));
#endif
}

// Why the game's program could not be started, as a file error names it.
CFileException StartError(const NativeArgument& program, int32_t nOsError) {
#ifdef _WIN32
    const WString path = program;
#else
    const WString path = WideFromUtf8(program);
#endif
    return CFileException(FileErrorCauseFromOsError(nOsError), CFileException::opOpen, path,
                          nOsError);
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
#ifdef _WIN32
    const bool bMissing = nError == 2 || nError == 3;  // ERROR_FILE_NOT_FOUND, _PATH_NOT_FOUND
#else
    const bool bMissing = nError == 2;  // ENOENT
#endif
    return bMissing ? kExitNotFound : kExitCannotRun;
}

}  // namespace

int RunFollow(const std::vector<WString>& options, const std::vector<NativeArgument>& command,
              const SearchRoots& roots, std::ostream& out, std::ostream& err,
              const std::string& strArgumentProblem) {
    FollowOptions parsed = ParseOptions(options);
    if (!strArgumentProblem.empty())
        parsed.strProblem = strArgumentProblem;
    if (parsed.bHelp) {
        out << FollowHelpText();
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
        // Wrong launch options still start the game: the log tells, the player keeps playing.
        Tell(state,
             LogLine(edition, Msg(MessageId::FollowProblemStarting, {parsed.strProblem, program})),
             parsed.bVerbose, err);
        return StartGame(command, state, edition, err);
    }
    parsed.request.roots = roots;
    parsed.request.strStateFolder = state;
    parsed.request.settings.nLockWaitMillis = kFollowLockWaitMillis;
    const FollowResult result = BringOtherEditionAlong(parsed.request);
    Tell(state,
         LogLine(edition,
                 Msg(MessageId::FollowStarting, {Verdict(parsed.request, result), program})),
         parsed.bVerbose, err);
    return StartGame(command, state, edition, err);
}

int RunFollowCommandLine(const std::vector<NativeArgument>& args, const SearchRoots& roots,
                         std::ostream& out, std::ostream& err) {
    std::vector<WString> options;
    std::string problem;
    size_t i = 0;
    for (; i < args.size() && args[i] != NativeArgument{'-', '-'}; ++i) {
#ifdef _WIN32
        options.push_back(args[i]);
#else
        // An option that is not UTF-8 is a usage error, which still starts the game.
        if (!IsValidUtf8(args[i]) && problem.empty())
            problem = Msg(MessageId::ArgumentNotUtf8, {std::to_string(i + 2)});
        options.push_back(WideFromUtf8(args[i]));
#endif
    }
    const std::vector<NativeArgument> command(
        args.begin() + static_cast<ptrdiff_t>(std::min(i + 1, args.size())), args.end());
    return RunFollow(options, command, roots, out, err, problem);
}

}  // namespace tessaly::cli
