// tessaly-cli locate [--json]: the saves found, where they are and what they hold.
#include <new>

#include "platform/file_exception.h"
#include "platform/file_system.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/text_format.h"

namespace tessaly::cli {

namespace {

// What locate reports of one save that exists.
struct FoundSave {
    const SaveLocation* location = nullptr;
    uint64_t nSize = 0;
    std::string strModified;  // ISO 8601, UTC; empty when unknown
    CheckedEdition edition = CheckedEdition::Unknown;
    std::string strProblem;  // why it could not be checked; empty when it was
};

// Size, time and verdict of one save; a save that cannot be read is still listed, with why.
FoundSave Examine(const SaveLocation& location) {
    FoundSave found;
    found.location = &location;
    QueryFileSize(location.strPath, &found.nSize);
    int64_t seconds = 0;
    if (QueryFileModifiedTime(location.strPath, &seconds))
        found.strModified = Iso8601Utc(seconds);
    try {
        found.edition = CheckSaveFile(location.strPath).edition;
    } catch (const CFileException& e) {
        found.strProblem = ConsoleText(e.GetErrorMessage());
    } catch (const std::bad_alloc&) {
        found.strProblem = "not enough memory to read it";
    }
    return found;
}

// The saves that exist, in search order.
std::vector<FoundSave> ExamineAll(const std::vector<SaveLocation>& locations) {
    std::vector<FoundSave> found;
    for (const SaveLocation& location : locations) {
        if (location.bExists)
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
    if (!found.strProblem.empty())
        return "cannot be checked: " + found.strProblem;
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
            << ",\"edition\":\"" << EditionKey(found.edition) << "\"}";
    }
    out << "]\n";
}

}  // namespace

void PrintLocatedSaves(const std::vector<SaveLocation>& locations, std::ostream& out) {
    const std::vector<FoundSave> saves = ExamineAll(locations);
    if (saves.empty()) {
        // Tells a prefix that was not found from a prefix without saves.
        if (locations.empty())
            out << "No save was found: there is no documents folder to look in (no Wine or "
                   "Proton prefix was found).\n";
        else
            out << "No save was found in the " << locations.size() / 2
                << " documents folder(s) looked in.\n";
        return;
    }
    for (const FoundSave& found : saves) {
        out << (found.location->expected == EDITION_EN ? "EN save  " : "TC save  ")
            << Utf8FromWide(found.location->strPath) << "\n         " << found.nSize
            << " bytes, modified "
            << (found.strModified.empty() ? "at an unknown time" : found.strModified) << ", "
            << Holds(found) << "\n";
    }
}

int RunLocate(const std::vector<WString>& args, const SearchRoots& roots, std::ostream& out,
              std::ostream& err) {
    const Arguments split = SplitArguments(args, true, false);
    if (!split.strUnknownOption.empty())
        return UsageError(err, "locate does not take " + split.strUnknownOption);
    if (!split.positional.empty())
        return UsageError(err, "locate takes no paths");
    const std::vector<SaveLocation> locations = LocateSaves(roots);
    bool any = false;
    for (const SaveLocation& location : locations)
        any = any || location.bExists;
    if (split.bJson)
        PrintJson(ExamineAll(locations), out);
    else
        PrintLocatedSaves(locations, out);
    return any ? kExitOk : kExitFailed;
}

}  // namespace tessaly::cli
