/*
 * Turns the result of a follow run into the title and text the player reads, most texts carrying a
 * command ready to paste. NoticeOf picks the wording by outcome and fills it through one local
 * helper that puts the two edition names first. The commands come from ConversionFrom and
 * UndoByEdition, or straight from Command, which puts the program's name in front. Outcomes
 * without wording of their own leave the switch and share the failure notice, which refers to the
 * log.
 */
#include "tools/cli/follow_notice.h"

#include "locate/save_pairing.h"
#include "platform/file_system.h"
#include "platform/program_start.h"
#include "texts/follow_text.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/refusal_text.h"

namespace tessaly::cli {

namespace {

// Whether the shell takes the word as it is.
bool IsPlainWord(const std::string& word) {
    // An allowlist: a space, a quote or any byte of a non-ASCII UTF-8 character makes the word
    // need quoting.
    for (const char c : word) {
        const bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '/' || c == '\\' || c == '.' ||
                            c == '_' || c == '-' || c == ':' || c == '+';
        if (!bPlain)
            return false;
    }
    // An empty word would vanish from a command line if left unquoted, so it does not count as
    // plain.
    return !word.empty();
}

// Only the program is quoted; the words are appended as they are, so callers must pass words the
// shell takes unquoted.
std::string Command(const std::string& words) {
    return CliProgramForCommands() + " " + words;
}

// The conversion command, without paths, that brings the edition's progress into the other.
std::string ConversionFrom(Edition source) {
    // The first direction that starts from the edition wins; without one the result is an empty
    // string, not an error.
    for (const DirectionFacts& direction : kDirections) {
        if (direction.source == source)
            return Command(Utf8FromWide(direction.szName));
    }
    return "";
}

// "restore tc" when that names the very save the conversion replaced; else none (a save named
// by --save, or one of several of its edition): the log holds the command with its path.
std::optional<std::string> UndoByEdition(const FollowRequest& request, const FollowResult& result) {
    WString picked;
    // Searches the roots afresh, since the short command is only usable if the edition alone still
    // leads to one chosen save.
    if (ChooseEditionSave(LocateSaves(request.roots), request.edition, &picked) !=
        EditionSaveChoice::Chosen)
        return std::nullopt;
    // Both paths are resolved before comparing, so two spellings of one file match; a path that
    // cannot be resolved is compared as it stands.
    const WString resolved = ResolvePath(picked).value_or(picked);
    if (resolved != ResolvePath(result.strThis).value_or(result.strThis))
        return std::nullopt;
    return Command(std::string("restore ") + FactsOf(request.edition).szShortName);
}

// A time that is not known shows as "?", so callers can pass an unset one.
std::string TimeOf(const std::optional<int64_t>& time, int64_t nNow) {
    return time ? NoticeTime(*time, nNow) : std::string("?");
}

}  // namespace

std::string CliProgramForCommands() {
    WString program = OwnProgramPath();
#ifdef _WIN32
    // Swaps the file name and keeps the folder with its separator: "C:\Games\tessaly-follow.exe"
    // has its last slash at 8, so the first 9 characters stay and "tessaly-cli.exe" follows.
    // Without a separator the bare name is used.
    const size_t slash = program.find_last_of(u"\\/");
    program =
        (slash == WString::npos ? WString() : program.substr(0, slash + 1)) + u"tessaly-cli.exe";
#endif
    // When the program's own path is not known, the bare name is left for the shell to find.
    const std::string utf8 = program.empty() ? std::string("tessaly-cli") : Utf8FromWide(program);
    return IsPlainWord(utf8) ? utf8 : ShellQuote(utf8);
}

FollowNotice NoticeOf(const FollowRequest& request, const FollowResult& result,
                      const std::string& strLog) {
    const Edition started = request.edition, other = OtherEdition(started);
    const std::string otherName = NoticeEditionName(other), thisName = NoticeEditionName(started);
    // Builds one text from its id. Every text gets the same numbering: value 0 is the other
    // edition, 1 the started one, and the extra values begin at 2.
    const auto words = [&](FollowText id, std::initializer_list<std::string> more = {}) {
        std::vector<std::string> all{otherName, thisName};
        all.insert(all.end(), more.begin(), more.end());
        // Up to six values: the two editions and four more.
        all.resize(6);
        // The list below reads six entries whatever the caller gave; the resize pads missing ones
        // with empty strings and would drop a fifth extra value.
        return FollowWords(id, {all[0], all[1], all[2], all[3], all[4], all[5]});
    };
    const std::string keepThis = ConversionFrom(started), keepOther = ConversionFrom(other);
    const int64_t now = result.nNow;
    switch (result.outcome) {
        case FollowOutcome::Converted: {
            const std::string when = TimeOf(result.otherTime, now);
            if (result.bNewSave)
                return {words(FollowText::TitleConverted),
                        words(FollowText::TextConvertedNew, {when, Command("locate")})};
            // Tried only when the save is not new, because it searches the disk again; when it
            // yields nothing, the text names the log instead.
            if (const std::optional<std::string> undo = UndoByEdition(request, result))
                return {words(FollowText::TitleConverted),
                        words(FollowText::TextConverted, {when, *undo})};
            return {words(FollowText::TitleConverted),
                    words(FollowText::TextConvertedUndoInLog, {when, strLog})};
        }
        case FollowOutcome::Conflict:
            // Equal times need wording of their own, and both must be known: two unset times fall
            // through to the general text and show as "?".
            if (result.thisTime && result.otherTime && *result.thisTime == *result.otherTime)
                return {words(FollowText::TitleConflict),
                        words(FollowText::TextConflictSameTime,
                              {TimeOf(result.thisTime, now), "", keepThis, keepOther})};
            return {words(FollowText::TitleConflict),
                    words(FollowText::TextConflict,
                          {TimeOf(result.thisTime, now), TimeOf(result.otherTime, now), keepThis,
                           keepOther})};
        case FollowOutcome::FutureTime: {
            // The other edition is checked first and is the one named if both times lie ahead. A
            // time exactly at the allowance does not count; when the other's does not exceed it,
            // the started edition is named without a check.
            const bool bOther =
                result.otherTime && *result.otherTime > now + kFutureAllowanceSeconds;
            return {words(FollowText::TitleFutureTime),
                    words(FollowText::TextFutureTime,
                          {bOther ? otherName : thisName,
                           TimeOf(bOther ? result.otherTime : result.thisTime, now), keepThis,
                           keepOther})};
        }
        case FollowOutcome::NewGame: {
            // Both times must be set for this outcome, as they are read unchecked. With 200 for
            // the started edition and 100 for the other, the started one is named first and the
            // command converts from it; equal times count the other as newer.
            const bool bThisNewer = *result.thisTime > *result.otherTime;
            return {words(FollowText::TitleNewGame),
                    words(FollowText::TextNewGame,
                          {bThisNewer ? thisName : otherName, bThisNewer ? otherName : thisName,
                           bThisNewer ? keepThis : keepOther})};
        }
        case FollowOutcome::NotSetUp:
            return {words(FollowText::TitleNotSetUp), words(FollowText::TextNotSetUp)};
        case FollowOutcome::SeveralSaves: {
            // The edition with several saves may be either of the two, so it is passed as an extra
            // value.
            const std::string several = NoticeEditionName(result.severalOf);
            return {words(FollowText::TitleSeveralSaves, {several}),
                    words(FollowText::TextSeveralSaves, {several, Command("locate")})};
        }
        case FollowOutcome::NoPlace:
            return {words(FollowText::TitleNoPlace),
                    words(FollowText::TextNoPlace, {Command("locate")})};
        case FollowOutcome::NotWhole:
            return {words(FollowText::TitleNotWhole),
                    words(FollowText::TextNotWhole, {Command("locate")})};
        case FollowOutcome::HeldOpen:
            return {words(FollowText::TitleHeldOpen),
                    words(FollowText::TextHeldOpen, {HolderList(result.holders)})};
        // Listed by name rather than under a default, so a compiler that checks enum switches can
        // point out a newly added outcome.
        case FollowOutcome::Failed:
        case FollowOutcome::NoOtherSave:
        case FollowOutcome::InStep:
        case FollowOutcome::ThisChanged:
        case FollowOutcome::ThisNewer:
        case FollowOutcome::SameTime:
            break;
    }
    return {words(FollowText::TitleFailed), words(FollowText::TextFailed, {strLog})};
}

}  // namespace tessaly::cli
