// tessaly-cli locate [--prefix DIR]... [--json]: the saves found, where they are and what they
// hold.
#include <initializer_list>
#include <optional>
#include <sstream>

#include "locate/save_pairing.h"
#include "platform/file_system.h"
#include "texts/file_error_text.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/printable_text.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/launch_options.h"
#include "tools/cli/save_reading.h"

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

// The words for a place, by FolderPlace's order; a place without a name words one with
// LocateSaveIn... alone.
struct PlaceWords {
    FolderPlace place;
    MessageId heading;  // a save's heading: %1 the edition, %2 the place's name
    // What a launcher names that is not there now (%1 its path, %2 the game or bottle), with and
    // without a name; none for a place that no launcher's file names.
    std::optional<MessageId> unreachable, unreachableUnnamed;
};
constexpr PlaceWords kPlaceWords[kLauncherCount] = {
    {FolderPlace::System, MessageId::LocateSaveIn, std::nullopt, std::nullopt},
    {FolderPlace::WinePrefix, MessageId::LocateSaveInWine, std::nullopt, std::nullopt},
    {FolderPlace::SteamApp, MessageId::LocateSaveInSteamApp, MessageId::LocateUnreachableSteam,
     MessageId::LocateUnreachableSteam},
    {FolderPlace::Heroic, MessageId::LocateSaveInHeroic, MessageId::LocateUnreachableHeroic,
     MessageId::LocateUnreachableHeroic},
    {FolderPlace::Lutris, MessageId::LocateSaveInLutris, MessageId::LocateUnreachableLutris,
     MessageId::LocateUnreachableLutris},
    {FolderPlace::Bottles, MessageId::LocateSaveInBottle, MessageId::LocateUnreachableBottle,
     MessageId::LocateUnreachableBottles},
    {FolderPlace::Given, MessageId::LocateSaveInGiven, std::nullopt, std::nullopt},
};

// Each row in its place: a launcher without its words stops the build.
constexpr bool PlaceWordsInOrder() {
    for (size_t i = 0; i < kLauncherCount; ++i) {
        if (kPlaceWords[i].place != static_cast<FolderPlace>(i))
            return false;
    }
    return true;
}
static_assert(PlaceWordsInOrder(), "kPlaceWords has one row for each FolderPlace, in its order");

const PlaceWords& WordsOf(FolderPlace place) {
    return kPlaceWords[static_cast<size_t>(place)];
}

// The name a place gives the save's prefix: the Steam app, the game or the bottle; empty when
// none.
const WString& PrefixNameOf(const SaveLocation& location) {
    static const WString none;
    switch (LauncherOf(location.place).name) {
        case PrefixName::SteamApp:
            return location.strSteamApp;
        case PrefixName::Game:
            return location.strName;
        case PrefixName::None:
            break;
    }
    return none;
}

// The edition the save's place belongs to, and the prefix or Steam app that holds it.
std::string Heading(const SaveLocation& location) {
    return Msg(WordsOf(location.place).heading,
               {EditionName(location.expected), PrintableText(PrefixNameOf(location))});
}

// The launcher's key in the JSON; null for the system's own documents folder.
std::string LauncherKey(FolderPlace place) {
    const char* name = LauncherOf(place).szJsonName;
    return name ? JsonString(name) : "null";
}

// One save as the player reads it: whose it is, where, how large and how old, what it holds.
void PrintSave(const FoundSave& found, std::ostream& out) {
    const std::string size = std::to_string(found.nSize);
    out << Heading(*found.location) << "\n  " << PrintableText(found.location->strPath) << "\n  "
        << (found.nModified ? Msg(MessageId::LocateSizeAndTime, {size, LocalTime(*found.nModified)})
                            : Msg(MessageId::LocateSizeUnknownTime, {size}))
        << "\n  " << Holds(found) << "\n";
}

// More than one save of some edition was found.
bool SeveralOfAnEdition(const std::vector<SaveLocation>& locations) {
    for (const EditionFacts& edition : kEditions) {
        if (SavesOf(locations, edition.id).size() > 1)
            return true;
    }
    return false;
}

// Why a conversion needs both paths: several saves of an edition, or the one save of an edition
// and places for the other's in several prefixes.
MessageId WhyBothPaths(const std::vector<SaveLocation>& locations) {
    return SeveralOfAnEdition(locations) ? MessageId::LocateSeveralSaves
                                         : MessageId::LocateDifferentPrefixes;
}

// When a conversion without paths cannot pick its saves (more than one save of an edition, or
// place for one), the command with both paths for each source save and each target that pairs
// with it, by direction: only the one given, or each.
void PrintPasteCommands(const std::vector<SaveLocation>& locations,
                        std::optional<ConversionDirection> only, std::ostream& out) {
    bool headed = false;
    for (const DirectionFacts& direction : kDirections) {
        if (only && direction.id != *only)
            continue;
        WString chosenSource, chosenTarget;
        if (ChooseSavePair(locations, direction.id, &chosenSource, &chosenTarget) ==
            PairChoice::Chosen)
            continue;
        std::vector<std::string> commands;
        for (const SaveLocation& from : locations) {
            if (from.expected != direction.source || !from.bExists)
                continue;
            for (const SaveLocation* to : PairedTargets(locations, &from, direction.target)) {
                const std::string source = Utf8FromWide(from.strPath);
                const std::string target = Utf8FromWide(to->strPath);
                // The listing above shows such a path escaped; a command cannot.
                if (ShowsAsItIs(source) && ShowsAsItIs(target))
                    commands.push_back(
                        PasteCommand(Utf8FromWide(direction.szName), {source, target}));
            }
        }
        if (commands.empty())
            continue;
        if (!headed)
            out << "\n" << Msg(WhyBothPaths(locations)) << "\n";
        headed = true;
        out << Msg(MessageId::LocatePasteDirection,
                   {EditionName(direction.source), EditionName(direction.target)})
            << "\n";
        for (const std::string& command : commands)
            out << "  " << command << "\n";
    }
}

// The Steam app, game or bottle that the save's prefix belongs to, as JSON; null when none.
std::string JsonName(const SaveLocation& location) {
    const WString& name = PrefixNameOf(location);
    return name.empty() ? "null" : JsonString(Utf8FromWide(name));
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
            << ",\"edition\":\"" << EditionKey(found.edition) << "\""
            << ",\"launcher\":" << LauncherKey(found.location->place) << ",\"prefix\":"
            << (found.location->strPrefix.empty()
                    ? "null"
                    : JsonString(Utf8FromWide(found.location->strPrefix)))
            << ",\"name\":" << JsonName(*found.location);
        if (!found.strNote.empty())
            out << ",\"note\":" << JsonString(found.strNote);
        out << "}";
    }
    out << "]\n";
}

// At most this many of the places looked in are listed when nothing was found.
constexpr size_t kListedPlaces = 8;

// The places, the first few of them when there are many.
void PrintPlaces(const std::vector<WString>& places, std::ostream& out) {
    for (size_t i = 0; i < places.size() && i < kListedPlaces; ++i)
        out << "  " << PrintableText(places[i]) << "\n";
    if (places.size() > kListedPlaces)
        out << "  "
            << Msg(MessageId::LocateMorePlaces, {std::to_string(places.size() - kListedPlaces)})
            << "\n";
}

// A place a launcher names that is not there now, with the launcher and the game or bottle.
std::string Unreachable(const UnreachablePlace& place) {
    const PlaceWords& words = WordsOf(place.launcher);
    const std::optional<MessageId> id =
        place.strName.empty() ? words.unreachableUnnamed : words.unreachable;
    if (!id)
        return PrintableText(place.strPath);
    return Msg(*id, {PrintableText(place.strPath), PrintableText(place.strName)});
}

// Each launcher's file read, and how many places it named.
void PrintFilesRead(const std::vector<LauncherFileRead>& files, std::ostream& out) {
    if (files.empty()) {
        out << Msg(MessageId::LocateNoFileRead) << "\n";
        return;
    }
    out << Msg(MessageId::LocateFilesRead) << "\n";
    for (const LauncherFileRead& file : files) {
        out << "  "
            << Msg(file.launcher == FolderPlace::SteamApp ? MessageId::LocateFileNamedLibraries
                                                          : MessageId::LocateFileNamedPrefixes,
                   {PrintableText(file.strPath), std::to_string(file.nNamed)})
            << "\n";
    }
}

// The prefixes and libraries that launchers name but that are not there now.
void PrintUnreachable(const std::vector<UnreachablePlace>& places, const char* szIndent,
                      std::ostream& out) {
    for (const UnreachablePlace& place : places)
        out << szIndent << Unreachable(place) << "\n";
}

// Why nothing was found, what the search read and where it looked, and what the player can do.
void PrintNoneFound(const SaveSearch& search, std::ostream& out) {
    // Tells a prefix that was not found from a prefix without saves, and from a prefix where
    // the game has not run yet (no documents folder).
    if (search.folders.empty() && !search.prefixes.empty()) {
        out << Msg(MessageId::LocateNoDocuments, {std::to_string(search.prefixes.size())}) << "\n";
        PrintPlaces(search.prefixes, out);
    } else if (search.folders.empty()) {
        out << Msg(MessageId::LocateNoPrefix) << "\n";
        // Nothing was read when there was no home folder to search.
        if (!search.filesRead.empty() || !search.lookedIn.empty())
            PrintFilesRead(search.filesRead, out);
        if (!search.lookedIn.empty()) {
            out << Msg(MessageId::LocateSearchedWithoutFile) << "\n";
            PrintPlaces(search.lookedIn, out);
        }
    } else {
        std::vector<WString> folders;
        for (const SearchFolder& folder : search.folders)
            folders.push_back(folder.strPath);
        out << Msg(MessageId::LocateNoneFound, {std::to_string(folders.size())}) << "\n";
        PrintPlaces(folders, out);
    }
    PrintUnreachable(search.unreachable, "", out);
    out << Msg(MessageId::LocateWhatNext) << "\n";
}

// Why a launcher's file or a prefix given was skipped.
std::string Why(const SearchNote& note) {
    switch (note.problem) {
        case SearchProblem::FileMissing:
            return Msg(MessageId::LocateWhyMissing);
        case SearchProblem::FileEmpty:
            return Msg(MessageId::LocateWhyEmpty);
        case SearchProblem::FileTooLarge:
            return Msg(MessageId::LocateWhyTooLarge, {"1 MiB"});
        case SearchProblem::FileNotRegular:
            return Msg(MessageId::LocateWhyNotAFile, {SpecialFileWords(note.kind)});
        case SearchProblem::FileMalformed:
            return Msg(MessageId::LocateWhyMalformed);
        case SearchProblem::FileBeyondBounds:
            return Msg(MessageId::LocateWhyBeyondBounds);
        case SearchProblem::GivenMissing:
            return Msg(MessageId::LocateWhyNoFolder);
        case SearchProblem::GivenNoPrefix:
            return Msg(MessageId::LocateWhyNoPrefix);
        case SearchProblem::FileUnreadable:
            break;
    }
    return "";
}

// A save file was found.
bool AnySaveFound(const std::vector<SaveLocation>& locations) {
    for (const SaveLocation& location : locations) {
        if (location.bExists)
            return true;
    }
    return false;
}

// A launcher's file that is simply not there tells nothing once saves were found: it is told
// only when it may be why none was. A link to nothing is told all the same.
bool WorthTelling(const SearchNote& note, const std::vector<SaveLocation>& locations) {
    return note.problem != SearchProblem::FileMissing ||
           QueryPathKind(note.strPath) != PathKind::Missing || !AnySaveFound(locations);
}

// One line for each launcher file or prefix given that the search skipped, and that helps.
void PrintNotes(const std::vector<SearchNote>& notes, const std::vector<SaveLocation>& locations,
                std::ostream& out) {
    for (const SearchNote& note : notes) {
        if (!WorthTelling(note, locations))
            continue;
        out << "tessaly-cli: "
            << (note.problem == SearchProblem::FileUnreadable
                    ? Msg(MessageId::LocateNoteUnreadable, {FileErrorText(note.error)})
                    : Msg(MessageId::LocateNoteSkipped, {PrintableText(note.strPath), Why(note)}))
            << "\n";
    }
}

// Every launcher's file read and every one looked for that is not there (--verbose).
void PrintEveryFileRead(const SaveSearch& search, std::ostream& out) {
    out << "\n";
    PrintFilesRead(search.filesRead, out);
    bool headed = false;
    for (const SearchNote& note : search.notes) {
        if (note.problem != SearchProblem::FileMissing)
            continue;
        if (!headed)
            out << Msg(MessageId::LocateMissingFiles) << "\n";
        headed = true;
        out << "  " << PrintableText(note.strPath) << "\n";
    }
}

// The text form: one block each, or why there is none, then the commands to paste.
void PrintText(const std::vector<FoundSave>& saves, const SaveSearch& search,
               std::optional<ConversionDirection> only, std::ostream& out) {
    if (saves.empty()) {
        PrintNoneFound(search, out);
        return;
    }
    for (size_t i = 0; i < saves.size(); ++i) {
        out << (i ? "\n" : "");
        PrintSave(saves[i], out);
    }
    if (!search.unreachable.empty()) {
        out << "\n";
        PrintUnreachable(search.unreachable, "", out);
    }
    PrintPasteCommands(search.locations, only, out);
}

// The roots with the prefixes of every --prefix DIR (or --prefix=DIR) added, and the arguments
// without them; false when a --prefix has no folder after it.
bool TakePrefixes(const std::vector<WString>& args, SearchRoots* pRoots,
                  std::vector<WString>* pRest) {
    const WString option = u"--prefix";
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == option) {
            if (i + 1 == args.size() || args[i + 1].empty())
                return false;
            pRoots->givenPrefixes.push_back(args[++i]);
        } else if (args[i].compare(0, option.size() + 1, option + u"=") == 0) {
            if (args[i].size() == option.size() + 1)
                return false;
            pRoots->givenPrefixes.push_back(args[i].substr(option.size() + 1));
        } else {
            pRest->push_back(args[i]);
        }
    }
    return true;
}

}  // namespace

void PrintLocatedSaves(const SaveSearch& search, std::ostream& out,
                       std::optional<ConversionDirection> only) {
    PrintText(ExamineAll(search.locations), search, only, out);
    PrintNotes(search.notes, search.locations, out);
}

std::string NoneFoundText(const SaveSearch& search) {
    std::ostringstream out;
    PrintNoneFound(search, out);
    return out.str();
}

void PrintLocatedSaves(const std::vector<SaveLocation>& locations, std::ostream& out) {
    SaveSearch search;
    search.locations = locations;
    PrintText(ExamineAll(search.locations), search, std::nullopt, out);
}

int RunLocate(const std::vector<WString>& args, const SearchRoots& roots, std::ostream& out,
              std::ostream& err) {
    SearchRoots withGiven = roots;
    std::vector<WString> rest;
    if (!TakePrefixes(args, &withGiven, &rest))
        return UsageError(err, Msg(MessageId::LocatePrefixNeedsFolder));
    const Arguments split = SplitArguments(rest, true, false, true);
    if (!split.strUnknownOption.empty())
        return UsageError(err, Msg(MessageId::OptionNotTaken, {"locate", split.strUnknownOption}));
    if (!split.positional.empty())
        return UsageError(err, Msg(MessageId::LocateTakesNoPaths));
    const SaveSearch search = SearchSaves(withGiven);
    // Each save is read once, for the text and the JSON alike.
    const std::vector<FoundSave> saves = ExamineAll(search.locations);
    if (split.bJson)
        PrintJson(saves, out);
    else
        PrintText(saves, search, std::nullopt, out);
    if (!split.bJson) {
        // Lines for a program in a download's folder would start nothing once it is cleared.
        const LastingPlace place = LastingPlaceOf(OwnProgramPath(), withGiven.strHome);
        std::ostringstream lines;
        PrintLaunchOptions(search.locations, place.strProgram, withGiven.strHome, lines);
        if (!lines.str().empty() && !place.strMoveWords.empty())
            out << "\n" << place.strMoveWords << "\n";
        out << lines.str();
    }
    if (split.bVerbose && !split.bJson)
        PrintEveryFileRead(search, out);
    // Notes go beside the output, so that the JSON stays one value.
    if (split.bJson)
        PrintUnreachable(search.unreachable, "tessaly-cli: ", err);
    PrintNotes(search.notes, search.locations, err);
    // Found: a save file, whatever it holds; a folder or FIFO in a save's place is none.
    for (const FoundSave& found : saves) {
        if (!found.bSkipped)
            return kExitOk;
    }
    return kExitFailed;
}

}  // namespace tessaly::cli
