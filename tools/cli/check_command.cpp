// tessaly-cli check SAVE [--verbose] [--json]: the edition a save belongs to, whether it is
// whole, and what the player can do with it.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "locate/save_pairing.h"
#include "texts/file_error_text.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/printable_text.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/next_step.h"
#include "tools/cli/save_reading.h"

namespace tessaly::cli {

namespace {

// The one save of the target edition that a conversion of strSave pairs with, as locate finds
// them; none when there is no such one save, or it cannot be shown in a command.
std::optional<WString> PairedTarget(const WString& strSave, Edition target,
                                    const std::vector<SaveLocation>& locations) {
    const SaveLocation* source = nullptr;
    for (const SaveLocation& location : locations) {
        if (location.bExists && SameFile(location.strPath, strSave))
            source = &location;
    }
    std::vector<WString> targets;
    for (const SaveLocation* location : PairedTargets(locations, source, target)) {
        if (!SameFile(location->strPath, strSave))
            targets.push_back(location->strPath);
    }
    if (targets.size() != 1)
        return std::nullopt;
    return targets[0];
}

// What the save is and what to do with it, in the player's words.
void PrintVerdict(const SaveCheck& check, const WString& strSave,
                  const std::vector<SaveLocation>& locations, std::ostream& out) {
    const std::string path = Utf8FromWide(strSave);
    const std::optional<Edition> edition = KnownEdition(check.edition);
    if (!edition) {
        if (check.WholeFits() > 1) {
            out << Msg(MessageId::CheckFitsBoth) << "\n";
            return;
        }
        out << Msg(MessageId::CheckNeither) << "\n"
            << Msg(MessageId::CheckRestoreHint) << "\n  " << PasteCommand("restore", {path})
            << "\n";
        return;
    }
    out << Msg(MessageId::CheckWhole, {EditionName(*edition)}) << "\n";
    // The conversions that take it as their source, with the target's path to fill in.
    for (const DirectionFacts& direction : kDirections) {
        if (direction.source != *edition)
            continue;
        const std::string other = EditionName(direction.target);
        const std::string name = Utf8FromWide(direction.szName);
        const std::optional<WString> found = PairedTarget(strSave, direction.target, locations);
        const std::optional<std::string> filled =
            found ? CommandWithPaths(name, {strSave, *found}) : std::nullopt;
        if (filled) {
            out << Msg(MessageId::CheckConvertWith, {other}) << "\n  " << *filled << "\n"
                << Msg(MessageId::CheckTargetFound, {PrintableText(*found)}) << "\n";
            continue;
        }
        const std::string target = std::string(FactsOf(direction.target).szLabel) + "_SAVE";
        out << Msg(MessageId::CheckConvertWith, {other}) << "\n  "
            << PasteCommand(Utf8FromWide(direction.szName), {path}) << " " << target << "\n"
            << Msg(MessageId::CheckTargetPlaceholder, {target, other}) << "\n";
    }
}

// One field's result in words.
std::string Matches(bool b) {
    return Msg(b ? MessageId::Matches : MessageId::DoesNotMatch);
}

// The fields behind the verdict.
void PrintDetails(const SaveCheck& check, std::ostream& out) {
    char key[8];
    std::snprintf(key, sizeof key, "0x%04X", static_cast<unsigned>(check.wKey));
    out << Msg(MessageId::CheckDetails) << "\n  "
        << Msg(MessageId::CheckLengthAndKey, {std::to_string(check.dwLength), key}) << "\n";
    for (const EditionFacts& edition : kEditions) {
        const OuterLayerFit& fit = check.Fit(edition.id);
        out << "  "
            << Msg(MessageId::CheckLayer,
                   {edition.szLabel, Matches(fit.bChecksum), Matches(fit.bCheckByte)})
            << "\n";
    }
}

// {"checksum":...,"check_byte":...} of one edition.
std::string FitJson(const OuterLayerFit& fit) {
    return std::string("{\"checksum\":") + (fit.bChecksum ? "true" : "false") +
           ",\"check_byte\":" + (fit.bCheckByte ? "true" : "false") + "}";
}

}  // namespace

int RunCheck(const std::vector<WString>& args, const SearchRoots& roots, std::ostream& out,
             std::ostream& err) {
    const Arguments split = SplitArguments(args, true, false, true);
    if (!split.strUnknownOption.empty())
        return UsageError(err, Msg(MessageId::OptionNotTaken, {"check", split.strUnknownOption}));
    if (split.positional.size() != 1)
        return UsageError(err, Msg(MessageId::CheckTakesOneSave));
    const WString& path = split.positional[0];
    // Any length a save can have is read; what is not a regular file is not opened for reading.
    const SaveReading reading = ReadAndCheckSave(path, UINT64_MAX);
    if (reading.outcome == SaveReading::notAFile) {
        err << Msg(MessageId::CheckNotAFile, {PrintableText(path), SpecialFileWords(reading.kind)})
            << "\n";
        return kExitFailed;
    }
    if (reading.outcome != SaveReading::checked) {
        err << reading.strError << "\n";
        return kExitFailed;
    }
    const SaveCheck& check = reading.check;
    if (split.bJson) {
        out << "{\"path\":" << JsonString(Utf8FromWide(path)) << ",\"length\":" << check.dwLength
            << ",\"key\":" << check.wKey << ",\"edition\":\"" << EditionKey(check.edition) << "\"";
        for (const EditionFacts& edition : kEditions)
            out << ",\"" << edition.szShortName << "\":" << FitJson(check.Fit(edition.id));
        out << "}\n";
    } else {
        // The saves are looked for only when the command to print needs the other one.
        const std::vector<SaveLocation> locations = KnownEdition(check.edition)
                                                        ? SearchSaves(roots).locations
                                                        : std::vector<SaveLocation>();
        PrintVerdict(check, path, locations, out);
        if (split.bVerbose)
            PrintDetails(check, out);
    }
    return check.edition == CheckedEdition::Unknown ? kExitFailed : kExitOk;
}

}  // namespace tessaly::cli
