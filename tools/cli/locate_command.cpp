// tessaly-cli locate [--json]: the saves found, where they are and what they hold.
#include <initializer_list>
#include <optional>

#include "platform/file_system.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/file_error_text.h"
#include "tools/cli/messages.h"
#include "tools/cli/paste_command.h"
#include "tools/cli/save_reading.h"
#include "tools/cli/text_format.h"
#include "tools/common/printable_text.h"

namespace tessaly::cli {

namespace {

// Saves longer than this are listed but not read: no save of the game comes near it, and a
// crafted file (sparse, or a link to a huge one) would otherwise cost its length in memory.
constexpr uint64_t kMaxCheckedLength = uint64_t{64} << 20;
constexpr const char* kMaxCheckedText = "64 MiB";

// What locate reports of one save that exists.
struct FoundSave {
    const SaveLocation* location = nullptr;
    uint64_t nSize = 0;
    std::optional<int64_t> nModified;  // seconds since 1970-01-01 00:00 UTC, when known
    CheckedEdition edition = CheckedEdition::Unknown;
    std::string strNote;    // why it was not checked; empty when it was
    bool bSkipped = false;  // no save file at all: a folder, FIFO or device in its place
};

// Why a save was not checked, as locate says it.
std::string NoteOn(const SaveReading& reading) {
    switch (reading.outcome) {
        case SaveReading::checked:
            break;
        case SaveReading::notAFile:
            return Msg(MessageId::LocateSkipped, {SpecialFileWords(reading.kind)});
        case SaveReading::tooLarge:
            return Msg(MessageId::LocateTooLong, {kMaxCheckedText});
        case SaveReading::failed:
            return Msg(MessageId::LocateCannotCheck, {reading.strError});
    }
    return {};
}

// Size, time and verdict of one save; a save that cannot be read is still listed, with why.
FoundSave Examine(const SaveLocation& location) {
    FoundSave found;
    found.location = &location;
    found.nSize = QueryFileSize(location.strPath).value_or(0);
    found.nModified = QueryFileModifiedTime(location.strPath);
    const SaveReading reading = ReadAndCheckSave(location.strPath, kMaxCheckedLength);
    if (reading.outcome == SaveReading::checked)
        found.edition = reading.check.edition;
    found.strNote = NoteOn(reading);
    found.bSkipped = reading.outcome == SaveReading::notAFile;
    return found;
}

// The saves that exist, and what stands in the place of one, in search order.
std::vector<FoundSave> ExamineAll(const std::vector<SaveLocation>& locations) {
    std::vector<FoundSave> found;
    for (const SaveLocation& location : locations) {
        if (location.bOccupied)
            found.push_back(Examine(location));
    }
    return found;
}

// What the save holds, pointing out a save of the other edition at this edition's place.
std::string Holds(const FoundSave& found) {
    if (!found.strNote.empty())
        return found.strNote;
    const Edition expected = found.location->expected;
    const std::optional<Edition> held = KnownEdition(found.edition);
    if (!held)
        return Msg(MessageId::LocateHoldsNeither);
    if (*held == expected)
        return Msg(MessageId::LocateHoldsWhole);
    return Msg(MessageId::LocateHoldsOther, {EditionName(*held), EditionName(expected)});
}

// The edition the save's place belongs to, and the prefix or Steam app that holds it.
std::string Heading(const SaveLocation& location) {
    const std::string edition = EditionName(location.expected);
    switch (location.place) {
        case FolderPlace::WinePrefix:
            return Msg(MessageId::LocateSaveInWine, {edition});
        case FolderPlace::SteamApp:
            return Msg(MessageId::LocateSaveInSteamApp,
                       {edition, Utf8FromWide(location.strSteamApp)});
        case FolderPlace::System:
            break;
    }
    return Msg(MessageId::LocateSaveIn, {edition});
}

// One save as the player reads it: whose it is, where, how large and how old, what it holds.
void PrintSave(const FoundSave& found, std::ostream& out) {
    const std::string size = std::to_string(found.nSize);
    out << Heading(*found.location) << "\n  " << PrintableText(found.location->strPath) << "\n  "
        << (found.nModified ? Msg(MessageId::LocateSizeAndTime, {size, LocalTime(*found.nModified)})
                            : Msg(MessageId::LocateSizeUnknownTime, {size}))
        << "\n  " << Holds(found) << "\n";
}

// The save that a conversion in this direction would write: the one target save when there is
// one, else the one place of the target edition whose folder exists; null when it is not clear.
const SaveLocation* TargetOf(const std::vector<SaveLocation>& locations, Edition target) {
    const SaveLocation* save = nullptr;
    const SaveLocation* folder = nullptr;
    size_t saves = 0, folders = 0;
    for (const SaveLocation& location : locations) {
        if (location.expected != target)
            continue;
        if (location.bExists) {
            save = &location;
            ++saves;
        }
        if (location.bFolderExists) {
            folder = &location;
            ++folders;
        }
    }
    if (saves)
        return saves == 1 ? save : nullptr;
    return folders == 1 ? folder : nullptr;
}

// The one save of the edition; null when there is none or more than one.
const SaveLocation* OnlySave(const std::vector<SaveLocation>& locations, Edition edition) {
    const SaveLocation* only = nullptr;
    for (const SaveLocation& location : locations) {
        if (location.expected != edition || !location.bExists)
            continue;
        if (only)
            return nullptr;
        only = &location;
    }
    return only;
}

// When a conversion without paths cannot pair the saves because they lie in different
// prefixes, the commands with both paths, for each direction that has its source.
void PrintPasteCommands(const std::vector<SaveLocation>& locations, std::ostream& out) {
    bool headed = false;
    for (const DirectionFacts& direction : kDirections) {
        const Edition source = direction.source;
        const Edition target = direction.target;
        const SaveLocation* from = OnlySave(locations, source);
        const SaveLocation* to = TargetOf(locations, target);
        if (!from || !to || from->nFolder == to->nFolder)
            continue;
        if (!headed)
            out << "\n" << Msg(MessageId::LocateDifferentPrefixes) << "\n";
        headed = true;
        out << Msg(MessageId::LocatePasteDirection, {EditionName(source), EditionName(target)})
            << "\n  "
            << PasteCommand(Utf8FromWide(direction.szName),
                            {Utf8FromWide(from->strPath), Utf8FromWide(to->strPath)})
            << "\n";
    }
}

// One line, an array of objects, for scripts.
void PrintJson(const std::vector<FoundSave>& saves, std::ostream& out) {
    out << "[";
    for (size_t i = 0; i < saves.size(); ++i) {
        const FoundSave& found = saves[i];
        out << (i ? "," : "") << "{\"expected_edition\":\""
            << FactsOf(found.location->expected).szShortName
            << "\",\"path\":" << JsonString(Utf8FromWide(found.location->strPath))
            << ",\"size\":" << found.nSize << ",\"modified\":"
            << (found.nModified ? JsonString(Iso8601Utc(*found.nModified)) : "null")
            << ",\"edition\":\"" << EditionKey(found.edition) << "\"";
        if (!found.strNote.empty())
            out << ",\"note\":" << JsonString(found.strNote);
        out << "}";
    }
    out << "]\n";
}

// The text form: one block each, or why there is none, then the commands to paste.
void PrintText(const std::vector<FoundSave>& saves, const std::vector<SaveLocation>& locations,
               std::ostream& out) {
    if (saves.empty()) {
        // Tells a prefix that was not found from a prefix without saves.
        if (locations.empty())
            out << Msg(MessageId::LocateNoPrefix) << "\n";
        else
            out << Msg(MessageId::LocateNoneFound, {std::to_string(locations.size() / 2)}) << "\n";
        return;
    }
    for (size_t i = 0; i < saves.size(); ++i) {
        out << (i ? "\n" : "");
        PrintSave(saves[i], out);
    }
    PrintPasteCommands(locations, out);
}

}  // namespace

void PrintLocatedSaves(const std::vector<SaveLocation>& locations, std::ostream& out) {
    PrintText(ExamineAll(locations), locations, out);
}

int RunLocate(const std::vector<WString>& args, const SearchRoots& roots, std::ostream& out,
              std::ostream& err) {
    const Arguments split = SplitArguments(args, true, false);
    if (!split.strUnknownOption.empty())
        return UsageError(err, Msg(MessageId::OptionNotTaken, {"locate", split.strUnknownOption}));
    if (!split.positional.empty())
        return UsageError(err, Msg(MessageId::LocateTakesNoPaths));
    const std::vector<SaveLocation> locations = LocateSaves(roots);
    // Each save is read once, for the text and the JSON alike.
    const std::vector<FoundSave> saves = ExamineAll(locations);
    if (split.bJson)
        PrintJson(saves, out);
    else
        PrintText(saves, locations, out);
    // Found: a save file, whatever it holds; a folder or FIFO in a save's place is none.
    for (const FoundSave& found : saves) {
        if (!found.bSkipped)
            return kExitOk;
    }
    return kExitFailed;
}

}  // namespace tessaly::cli
