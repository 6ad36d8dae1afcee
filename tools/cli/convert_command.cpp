// tessaly-cli en-to-tc / tc-to-en: the conversion, after a look at the source's edition.
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "follow/follow_record.h"
#include "locate/save_pairing.h"
#include "platform/file_exception.h"
#include "platform/file_system.h"
#include "platform/user_folders.h"
#include "texts/file_error_text.h"
#include "texts/messages.h"
#include "texts/printable_text.h"
#include "texts/refusal_text.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/next_step.h"

namespace tessaly::cli {

namespace {

// Why the source is not what the direction needs; empty when it is a whole save of its edition.
std::string SourceProblem(const SaveCheck& check, const WString& strSource,
                          ConversionDirection direction) {
    const Edition source = SourceEdition(direction);
    const OuterLayerFit& fit = check.Fit(source);
    if (fit.Whole())
        return {};
    const std::string path = Utf8FromWide(strSource);
    // Not the source's edition, so an edition found is another one.
    if (const std::optional<Edition> other = KnownEdition(check.edition))
        return Msg(MessageId::ConvertSwapped, {path, EditionName(*other), EditionName(source)});
    return Msg(MessageId::ConvertNotWhole,
               {path, EditionName(source),
                Msg(fit.bChecksum ? MessageId::Matches : MessageId::DoesNotMatch),
                Msg(fit.bCheckByte ? MessageId::Matches : MessageId::DoesNotMatch)});
}

// What to do about a source the check finds fault with: for a whole save of another edition,
// the conversion from that edition with the same paths (the paths meant the other way round);
// otherwise --force.
std::string NextStepForSource(const SaveCheck& check, const WString& strSource,
                              const WString& strTarget, ConversionDirection direction) {
    const std::optional<Edition> held = KnownEdition(check.edition);
    if (!held || *held == SourceEdition(direction))
        return Msg(MessageId::ConvertNothingChanged);
    for (const DirectionFacts& other : kDirections) {
        if (other.source != *held || other.target != SourceEdition(direction))
            continue;
        if (const std::optional<std::string> command =
                CommandWithPaths(Utf8FromWide(other.szName), {strSource, strTarget}))
            return Msg(MessageId::ConvertOtherDirection,
                       {EditionName(other.source), EditionName(other.target), *command,
                        EditionName(SourceEdition(direction))});
    }
    return Msg(MessageId::ConvertNothingChanged);
}

// Why the saves could not be picked, and what the player can do about it.
std::string PairProblem(PairChoice choice, const WString& strTarget) {
    switch (choice) {
        case PairChoice::NoSource:
            return Msg(MessageId::ConvertNoSource);
        case PairChoice::SeveralSources:
            return Msg(MessageId::ConvertSeveralSources);
        case PairChoice::SeveralTargets:
            return Msg(MessageId::ConvertSeveralTargets);
        case PairChoice::NoTargetFolder:
            return Msg(MessageId::ConvertNoTargetFolder, {Utf8FromWide(strTarget)});
        case PairChoice::Chosen:
            break;
    }
    return "";
}

// Runs the conversion and prints its outcome; answers the exit code.
int ReportConversion(const std::function<ConversionResult()>& convert, const WString& strTarget,
                     std::ostream& out, std::ostream& err) {
    ConversionResult result = ConversionResult::Declined;
    try {
        result = convert();
    } catch (const SaveRefused& refusal) {
        err << "tessaly-cli: " << RefusalText(refusal) << "\n";
        return kExitFailed;
    } catch (const CFileException& e) {
        err << FileErrorText(e) << "\n";
        return kExitFailed;
    } catch (const std::bad_alloc&) {
        err << Msg(MessageId::ConvertOutOfMemory) << "\n";
        return kExitFailed;
    }
    switch (result) {
        case ConversionResult::Converted:
            out << Msg(MessageId::ConversionComplete) << "\n";
            return kExitOk;
        case ConversionResult::Unconfirmed:
            err << "tessaly-cli: "
                << Msg(MessageId::ConversionUnconfirmed, {Utf8FromWide(strTarget)}) << "\n";
            return kExitFailed;
        case ConversionResult::Declined:
            break;
    }
    return kExitFailed;
}

// Which file the conversion wrote, and how to undo it.
std::string WrittenAndUndo(const WString& strTarget, Edition target, bool bTargetExisted,
                           const std::vector<SaveLocation>& locations) {
    const std::string path = PrintableText(strTarget);
    if (!bTargetExisted)
        return Msg(MessageId::ConversionWroteNew, {path});
    return Msg(MessageId::ConversionWrote, {path, RestoreCommand(strTarget, target, locations)});
}

// The words of a note that the conversion tells on the way.
MessageId NoteMessage(ConversionNote note) {
    switch (note) {
        case ConversionNote::Unguarded:
            return MessageId::NoteUnguarded;
        case ConversionNote::TemporaryLeft:
            return MessageId::NoteTemporaryLeft;
        case ConversionNote::HistoryUnconfirmed:
            return MessageId::NoteHistoryUnconfirmed;
        case ConversionNote::LeftBehind:
            return MessageId::NoteLeftBehind;
        case ConversionNote::ConvertedLeft:
            break;
    }
    return MessageId::NoteConvertedLeft;
}

// The two saves hold the same progress now: follow's next start takes this as their last common
// point. Without the record it only decides by the times, as before any conversion. Only where
// follow is in use: the record reads both saves whole for their digests, which a player who
// never uses follow would wait for at every conversion.
void RecordHandConversion(const WString& strSource, const WString& strTarget) {
    try {
        const WString strStateFolder = AppStateFolder();
        if (HasFollowRecords(strStateFolder))
            RecordCommonPoint(strStateFolder, strTarget, strSource);
    } catch (const CFileException&) {
    }
}

}  // namespace

int RunConvert(ConversionDirection direction, const std::vector<WString>& args,
               const SearchRoots& roots, std::ostream& out, std::ostream& err) {
    const Arguments split = SplitArguments(args, false, true);
    const std::string command = Utf8FromWide(DirectionName(direction));
    if (!split.strUnknownOption.empty())
        return UsageError(err, Msg(MessageId::OptionNotTaken, {command, split.strUnknownOption}));
    WString source, target;
    std::optional<std::vector<SaveLocation>> located;  // the saves found, when they were looked for
    if (split.positional.size() == 2) {
        source = split.positional[0];
        target = split.positional[1];
    } else if (split.positional.empty()) {
        const SaveSearch search = SearchSaves(roots);
        const std::vector<SaveLocation>& locations = search.locations;
        const PairChoice choice = ChooseSavePair(locations, direction, &source, &target);
        if (choice != PairChoice::Chosen) {
            err << "tessaly-cli: " << PairProblem(choice, target) << "\n";
            PrintLocatedSaves(search, err, direction);
            return kExitUsage;
        }
        located = search.locations;
        out << Msg(MessageId::ConvertPickedSave,
                   {FactsOf(SourceEdition(direction)).szLabel, Utf8FromWide(source)})
            << "\n"
            << Msg(MessageId::ConvertPickedSave,
                   {FactsOf(TargetEdition(direction)).szLabel, Utf8FromWide(target)})
            << "\n";
    } else {
        return UsageError(err, Msg(MessageId::ConvertTakesTwoPaths, {command}));
    }

    ConversionQuestions questions;
    std::vector<std::string> notes;
    questions.convertDoubtfulSource = [&](const SaveCheck& check) {
        const std::string problem = SourceProblem(check, source, direction);
        if (!split.bForce) {
            err << "tessaly-cli: " << problem << "\n"
                << NextStepForSource(check, source, target, direction) << "\n";
            return false;
        }
        err << "tessaly-cli: " << Msg(MessageId::ConvertForced, {problem}) << "\n";
        return true;
    };
    questions.convertWhileHeld = [&](const WString& strPath,
                                     const std::vector<FileHolder>& holders) {
        if (split.bForce)
            err << "tessaly-cli: "
                << Msg(MessageId::ConvertHeldForced, {Utf8FromWide(strPath), HolderList(holders)})
                << "\n";
        return split.bForce;
    };
    questions.convertOverNewerTarget = [&](int64_t nSourceTime, int64_t nTargetTime) {
        err << "tessaly-cli: "
            << Msg(MessageId::ConvertNewerTarget, {Utf8FromWide(target), Iso8601Local(nTargetTime),
                                                   Utf8FromWide(source), Iso8601Local(nSourceTime)})
            << "\n";
        return true;
    };
    questions.ownershipNotKept = [&](const WString& strPath) {
        notes.push_back(Msg(MessageId::OwnershipNotKept, {Utf8FromWide(strPath)}));
    };
    questions.tellNote = [&](ConversionNote note, const WString& strPath) {
        notes.push_back(Msg(NoteMessage(note), {Utf8FromWide(strPath)}));
    };
    const bool bTargetExisted = QueryFileSize(target).has_value();
    const int code = ReportConversion(
        [&] { return ConvertSave(source, target, direction, questions); }, target, out, err);
    if (code == kExitOk) {
        RecordHandConversion(source, target);
        if (!located)
            located = SearchSaves(roots).locations;
        out << WrittenAndUndo(target, TargetEdition(direction), bTargetExisted, *located) << "\n";
    }
    // The notes come after the outcome, whatever it was.
    for (const std::string& note : notes)
        err << "tessaly-cli: " << note << "\n";
    return code;
}

}  // namespace tessaly::cli
