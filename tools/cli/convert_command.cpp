// tessaly-cli en-to-tc / tc-to-en: the conversion, after a look at the source's edition.
#include <new>

#include "convert/conversion.h"
#include "platform/file_exception.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/refusal_text.h"
#include "tools/cli/text_format.h"

namespace tessaly::cli {

namespace {

// "EN" or "TC", for the lines that name the picked saves.
const char* ShortName(Edition edition) {
    return edition == EDITION_EN ? "EN" : "TC";
}

// Why the source is not what the direction needs; empty when it is a whole save of its edition.
std::string SourceProblem(const SaveCheck& check, const WString& strSource,
                          ConversionDirection direction) {
    const Edition source = SourceEdition(direction);
    const Edition other = TargetEdition(direction);
    const OuterLayerFit& fit = check.Fit(source);
    if (fit.Whole())
        return {};
    const std::string path = Utf8FromWide(strSource);
    if (check.Fit(other).Whole())
        return path + " is a save of " + EditionName(other) + ", not of " + EditionName(source) +
               ": are SOURCE and TARGET swapped?";
    return path + " is not a whole save of " + EditionName(source) + " (checksum " +
           (fit.bChecksum ? "matches" : "does not match") + ", check byte " +
           (fit.bCheckByte ? "matches" : "does not match") + ")";
}

// Why the saves could not be picked, and what the player can do about it.
std::string PairProblem(PairChoice choice, const WString& strTarget) {
    switch (choice) {
        case PairChoice::NoSource:
            return "no save of the source edition was found; give SOURCE and TARGET";
        case PairChoice::SeveralSources:
            return "more than one save of the source edition was found; give SOURCE and TARGET";
        case PairChoice::TargetElsewhere:
            return "a save of the target edition was found, but not beside the source save; give "
                   "SOURCE and TARGET";
        case PairChoice::NoTargetFolder:
            return "there is no folder for " + Utf8FromWide(strTarget) +
                   ": start that edition once in the same prefix so that it makes its folder, or "
                   "give "
                   "SOURCE and TARGET";
        case PairChoice::Chosen:
            break;
    }
    return "";
}

}  // namespace

int RunConvert(ConversionDirection direction, const std::vector<WString>& args,
               const SearchRoots& roots, std::ostream& out, std::ostream& err) {
    const Arguments split = SplitArguments(args, false, true);
    const std::string command = direction == ConversionDirection::EnToTc ? "en-to-tc" : "tc-to-en";
    if (!split.strUnknownOption.empty())
        return UsageError(err, command + " does not take " + split.strUnknownOption);
    WString source, target;
    if (split.positional.size() == 2) {
        source = split.positional[0];
        target = split.positional[1];
    } else if (split.positional.empty()) {
        const std::vector<SaveLocation> locations = LocateSaves(roots);
        const PairChoice choice = ChooseSavePair(locations, direction, &source, &target);
        if (choice != PairChoice::Chosen) {
            err << "tessaly-cli: " << PairProblem(choice, target) << ".\n";
            PrintLocatedSaves(locations, err);
            return kExitUsage;
        }
        out << ShortName(SourceEdition(direction)) << " save: " << Utf8FromWide(source) << "\n"
            << ShortName(TargetEdition(direction)) << " save: " << Utf8FromWide(target) << "\n";
    } else {
        return UsageError(err, command + " takes SOURCE and TARGET, or no paths");
    }

    ConversionQuestions questions;
    questions.convertDoubtfulSource = [&](const SaveCheck& check) {
        const std::string problem = SourceProblem(check, source, direction);
        if (!split.bForce) {
            err << "tessaly-cli: " << problem
                << "\nNothing was changed. To convert it all the same, add --force.\n";
            return false;
        }
        err << "tessaly-cli: " << problem << "; converting it all the same (--force).\n";
        return true;
    };
    questions.convertWhileHeld = [&](const WString& strPath,
                                     const std::vector<FileHolder>& holders) {
        if (split.bForce)
            err << "tessaly-cli: " << Utf8FromWide(strPath) << " is open in " << HolderList(holders)
                << "; converting all the same (--force).\n";
        return split.bForce;
    };
    questions.convertOverNewerTarget = [&](int64_t nSourceTime, int64_t nTargetTime) {
        err << "tessaly-cli: warning: " << Utf8FromWide(target) << " (saved "
            << Iso8601Local(nTargetTime) << ") is newer than " << Utf8FromWide(source) << " (saved "
            << Iso8601Local(nSourceTime)
            << "): newer progress may be replaced by older; the replaced save is kept in the "
               "backup history. Converting.\n";
        return true;
    };
    try {
        if (ConvertSave(source, target, direction, questions) == ConversionResult::Declined)
            return kExitFailed;
    } catch (const ConversionRefused& refusal) {
        err << "tessaly-cli: " << RefusalText(refusal) << " Nothing was changed.\n";
        return kExitFailed;
    } catch (const CFileException& e) {
        err << ConsoleText(e.GetErrorMessage()) << "\n";
        return kExitFailed;
    } catch (const std::bad_alloc&) {
        err << ConsoleText(u"内存不足，转换未完成。") << "\n";
        return kExitFailed;
    }
    out << ConsoleText(kCompletionMessage) << "\n";
    return kExitOk;
}

}  // namespace tessaly::cli
