// tessaly-cli locate [--json]: the saves found, where they are and what they hold.
#include "platform/file_system.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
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
    std::string strModified;  // ISO 8601, UTC; empty when unknown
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
            return std::string("skipped: ") + SpecialFileText(reading.kind) +
                   ", not a save file; it was not read";
        case SaveReading::tooLarge:
            return std::string("not checked: longer than the ") + kMaxCheckedText +
                   " that locate reads of a save (tessaly-cli check reads it whole)";
        case SaveReading::failed:
            return "cannot be checked: " + reading.strError;
    }
    return {};
}

// Size, time and verdict of one save; a save that cannot be read is still listed, with why.
FoundSave Examine(const SaveLocation& location) {
    FoundSave found;
    found.location = &location;
    QueryFileSize(location.strPath, &found.nSize);
    int64_t seconds = 0;
    if (QueryFileModifiedTime(location.strPath, &seconds))
        found.strModified = Iso8601Utc(seconds);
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

// "en" or "tc", the JSON name of an edition.
const char* ShortKey(Edition edition) {
    return edition == EDITION_EN ? "en" : "tc";
}

// What the save holds, pointing out a save of the other edition at this edition's place.
std::string Holds(const FoundSave& found) {
    if (!found.strNote.empty())
        return found.strNote;
    const Edition expected = found.location->expected;
    switch (found.edition) {
        case CheckedEdition::En:
        case CheckedEdition::Tc: {
            const Edition held = found.edition == CheckedEdition::En ? EDITION_EN : EDITION_TC;
            if (held == expected)
                return std::string("holds a whole save of ") + EditionName(held);
            return std::string("holds a save of ") + EditionName(held) + ", NOT of " +
                   EditionName(expected) + " as its place says";
        }
        case CheckedEdition::Unknown:
            break;
    }
    return "not a whole save of either edition";
}

// One line, an array of objects, for scripts.
void PrintJson(const std::vector<FoundSave>& saves, std::ostream& out) {
    out << "[";
    for (size_t i = 0; i < saves.size(); ++i) {
        const FoundSave& found = saves[i];
        out << (i ? "," : "") << "{\"expected_edition\":\"" << ShortKey(found.location->expected)
            << "\",\"path\":" << JsonString(Utf8FromWide(found.location->strPath))
            << ",\"size\":" << found.nSize << ",\"modified\":"
            << (found.strModified.empty() ? "null" : JsonString(found.strModified))
            << ",\"edition\":\"" << EditionKey(found.edition) << "\"";
        if (!found.strNote.empty())
            out << ",\"note\":" << JsonString(found.strNote);
        out << "}";
    }
    out << "]\n";
}

// The text form: one block each, or why there is none.
void PrintText(const std::vector<FoundSave>& saves, size_t nLocations, std::ostream& out) {
    if (saves.empty()) {
        // Tells a prefix that was not found from a prefix without saves.
        if (nLocations == 0)
            out << "No save was found: there is no documents folder to look in (no Wine or "
                   "Proton prefix was found).\n";
        else
            out << "No save was found in the " << nLocations / 2
                << " documents folder(s) looked in.\n";
        return;
    }
    for (const FoundSave& found : saves) {
        out << (found.location->expected == EDITION_EN ? "EN save  " : "TC save  ")
            << PrintableText(found.location->strPath) << "\n         " << found.nSize
            << " bytes, modified "
            << (found.strModified.empty() ? "at an unknown time" : found.strModified) << ", "
            << Holds(found) << "\n";
    }
}

}  // namespace

void PrintLocatedSaves(const std::vector<SaveLocation>& locations, std::ostream& out) {
    PrintText(ExamineAll(locations), locations.size(), out);
}

int RunLocate(const std::vector<WString>& args, const SearchRoots& roots, std::ostream& out,
              std::ostream& err) {
    const Arguments split = SplitArguments(args, true, false);
    if (!split.strUnknownOption.empty())
        return UsageError(err, "locate does not take " + split.strUnknownOption);
    if (!split.positional.empty())
        return UsageError(err, "locate takes no paths");
    const std::vector<SaveLocation> locations = LocateSaves(roots);
    const std::vector<FoundSave> saves = ExamineAll(locations);
    if (split.bJson)
        PrintJson(saves, out);
    else
        PrintText(saves, locations.size(), out);
    // Found: a save file, whatever it holds; a folder or FIFO in a save's place is none.
    for (const FoundSave& found : saves) {
        if (!found.bSkipped)
            return kExitOk;
    }
    return kExitFailed;
}

}  // namespace tessaly::cli
