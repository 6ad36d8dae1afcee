// tessaly-cli history [TARGET] [--json]: the saves that conversions and restores replaced, newest
// first.
#include "convert/history/backup_history.h"
#include "platform/file_exception.h"
#include "texts/file_error_text.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/printable_text.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/next_step.h"
#include "tools/cli/save_argument.h"

namespace tessaly::cli {

namespace {

const char* StateKey(KeptFileState state) {
    switch (state) {
        case KeptFileState::Proven:
            return "whole";
        case KeptFileState::Damaged:
            return "damaged";
        case KeptFileState::NotAFile:
            return "not-a-file";
        case KeptFileState::Missing:
            return "missing";
        case KeptFileState::Unreadable:
            return "unreadable";
        case KeptFileState::Unnamed:
            break;
    }
    return "unnamed";
}

// A text for JSON, or null when it is not known.
std::string JsonKnown(bool bKnown, const std::string& text) {
    return bKnown ? JsonString(text) : "null";
}

void PrintJson(const std::vector<KeptSave>& kept, std::ostream& out) {
    out << "[";
    for (size_t i = 0; i < kept.size(); ++i) {
        const KeptSave& k = kept[i];
        const bool bKnown = !k.bUnknownOrigin;
        out << (i ? ",\n " : "\n ") << "{\"path\": " << JsonString(Utf8FromWide(k.strPath))
            << ", \"target\": " << JsonKnown(bKnown, Utf8FromWide(k.strTarget))
            << ", \"edition\": \"" << EditionKey(k.edition) << "\", \"size\": " << k.nSize
            << ", \"time\": \"" << Iso8601Local(k.nTime)
            << "\", \"command\": " << JsonKnown(bKnown, Utf8FromWide(k.strCommand))
            << ", \"file_time\": " << JsonKnown(k.nFileTime != 0, Iso8601Local(k.nFileTime))
            << ", \"state\": \"" << StateKey(k.state.value_or(KeptFileState::Proven)) << "\"}";
    }
    out << (kept.empty() ? "]\n" : "\n]\n");
}

// What a kept file holds and its length; what it was found to be when it is not that.
std::string Contents(const KeptSave& k) {
    const std::string size = std::to_string(k.nSize);
    switch (k.state.value_or(KeptFileState::Proven)) {
        case KeptFileState::Proven:
        case KeptFileState::Unnamed:
            break;
        case KeptFileState::Damaged:
            return Msg(MessageId::HistoryDamaged, {size});
        case KeptFileState::NotAFile:
            return Msg(MessageId::HistoryNotAFile);
        case KeptFileState::Missing:
            return Msg(MessageId::HistoryMissing);
        case KeptFileState::Unreadable: {
            // Read again for its cause, which the list does not carry.
            const KeptFileProof proof = ProveKeptSave(k.strPath);
            if (proof.error)
                return Msg(MessageId::HistoryUnreadable, {FileErrorText(*proof.error)});
            break;
        }
    }
    if (const std::optional<Edition> edition = KnownEdition(k.edition))
        return Msg(MessageId::HistoryEditionAndSize, {EditionName(*edition), size});
    return Msg(MessageId::HistoryNeitherAndSize, {size});
}

// How to bring a kept save back: the command for the first one listed that a record names and that
// is still whole, filled in; the command's form when there is none.
std::string BringBack(const std::vector<KeptSave>& kept) {
    for (const KeptSave& k : kept) {
        if (k.bUnknownOrigin || k.state.value_or(KeptFileState::Proven) != KeptFileState::Proven)
            continue;
        const std::optional<std::string> command = CommandWithPaths("restore", {k.strTarget});
        if (command && ShowsAsItIs(Utf8FromWide(k.strPath)))
            return Msg(MessageId::HistoryBringBackFirst,
                       {*command + " --from " + ShellQuote(Utf8FromWide(k.strPath))});
        break;
    }
    return Msg(MessageId::HistoryBringBack);
}

void PrintText(const std::vector<KeptSave>& kept, std::ostream& out) {
    for (const KeptSave& k : kept) {
        out << (k.bUnknownOrigin ? Msg(MessageId::HistoryUnknownOrigin, {Iso8601Local(k.nTime)})
                                 : Msg(MessageId::HistoryReplaced,
                                       {Iso8601Local(k.nTime), PrintableText(k.strCommand),
                                        PrintableText(k.strTarget)}))
            << "\n    " << Msg(MessageId::HistoryKeptAs, {PrintableText(k.strPath)}) << "\n    "
            << Contents(k) << "\n";
    }
    out << BringBack(kept) << "\n";
}

}  // namespace

int RunHistory(const std::vector<WString>& args, const SearchRoots& roots, std::ostream& out,
               std::ostream& err) {
    const Arguments split = SplitArguments(args, true, false);
    if (!split.strUnknownOption.empty())
        return UsageError(err, Msg(MessageId::OptionNotTaken, {"history", split.strUnknownOption}));
    if (split.positional.size() > 1)
        return UsageError(err, Msg(MessageId::HistoryTakesOneTarget));
    WString target;
    // JSON stays one document: the picked save is not told there, its records name it.
    if (!split.positional.empty() &&
        !ResolveSaveArgument(split.positional[0], roots, split.bJson ? nullptr : &out, err,
                             &target))
        return kExitUsage;
    const CBackupHistory history;
    std::vector<KeptSave> kept;
    try {
        kept = history.List(target);
        // Saves that no record names may be of any target: listed only with all of them.
        if (target.empty()) {
            const std::vector<KeptSave> unknown = history.ListUnknownOrigin();
            kept.insert(kept.end(), unknown.begin(), unknown.end());
        }
        ProveEach(&kept);
    } catch (const CFileException& e) {
        err << FileErrorText(e) << "\n";
        return kExitFailed;
    }
    const std::string folder = Utf8FromWide(history.Folder());
    if (split.bJson)
        PrintJson(kept, out);
    else if (!kept.empty())
        PrintText(kept, out);
    else if (target.empty())
        out << Msg(MessageId::HistoryNoneKept, {folder}) << "\n";
    else
        out << Msg(MessageId::HistoryNoneKeptFor, {Utf8FromWide(target), folder}) << "\n";
    return kExitOk;
}

}  // namespace tessaly::cli
