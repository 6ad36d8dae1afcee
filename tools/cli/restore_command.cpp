// tessaly-cli restore TARGET [--from KEPT [--force]]: the last change of TARGET undone, or a kept
// save brought back over TARGET.
#include "convert/restore.h"
#include "follow/follow_record.h"
#include "platform/user_folders.h"
#include "texts/file_error_text.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/printable_text.h"
#include "texts/refusal_text.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/next_step.h"
#include "tools/cli/save_argument.h"

namespace tessaly::cli {

namespace {

std::string EditionText(CheckedEdition edition) {
    const std::optional<Edition> known = KnownEdition(edition);
    return known ? EditionName(*known) : std::string();
}

// A refusal in a restore's words where it has its own (paths escaped as the history shows them),
// else as any command's.
std::string RestoreRefusalText(const SaveRefused& refusal, const WString& strTarget) {
    const std::string path = PrintableText(refusal.m_strPath);
    if (refusal.m_reason == Refusal::NothingToRestore)
        return Msg(MessageId::RestoreNothingToUndo, {path, path + ".bak"});
    if (refusal.m_reason == Refusal::DamagedKeptSave)
        return Msg(MessageId::RestoreDamagedKeptSave, {path});
    if (refusal.m_reason == Refusal::TargetChanged)
        return Msg(MessageId::RestoreTargetChanged, {path});
    if (refusal.m_reason != Refusal::NotASaveOfTarget)
        return RefusalText(refusal);
    if (refusal.m_found == CheckedEdition::Unknown || !refusal.m_wanted)
        return Msg(MessageId::RestoreNotWholeSave, {path});
    return Msg(MessageId::RestoreOtherEdition,
               {path, EditionText(refusal.m_found), PrintableText(strTarget),
                EditionText(*refusal.m_wanted)});
}

// What the restore did, for the player, with the command that undoes it; false when the system did
// not confirm it.
bool ReportRestore(const RestoreReport& r, const std::string& undo, std::ostream& out,
                   std::ostream& err) {
    // Paths and the command are escaped as the history shows them: a name can start no forged line.
    const std::string target = PrintableText(r.strTarget);
    const std::string from = PrintableText(r.strFrom);
    switch (r.from) {
        case RestoredFrom::History:
            out << Msg(MessageId::RestoredFromHistory,
                       {target, Iso8601Local(r.nKeptTime), PrintableText(r.strCommand)})
                << "\n";
            break;
        case RestoredFrom::Backup:
            out << Msg(MessageId::RestoredFromBackup, {target, Iso8601Local(r.nKeptTime)}) << "\n";
            break;
        case RestoredFrom::File:
            // Only a save that was there was kept.
            out << Msg(r.bTargetExisted ? MessageId::RestoreFromKept
                                        : MessageId::RestoreFromKeptNoSave,
                       {target, from})
                << "\n";
            break;
    }
    if (r.bSwappedWithBackup)
        out << Msg(MessageId::RestoreBackupHoldsNow) << "\n";
    if (r.from != RestoredFrom::File && r.bTargetExisted)
        out << Msg(MessageId::RestoreUndoAgain, {undo}) << "\n";
    if (!r.bOwnershipKept)
        err << "tessaly-cli: " << Msg(MessageId::OwnershipNotKept, {target}) << "\n";
    if (!r.bFlushConfirmed)
        err << "tessaly-cli: " << Msg(MessageId::RestoreUnconfirmed, {target}) << "\n";
    if (r.bUnguarded)
        err << "tessaly-cli: " << Msg(MessageId::NoteUnguarded, {target}) << "\n";
    for (const WString& strLeft : r.leftBehind)
        err << "tessaly-cli: " << Msg(MessageId::NoteLeftBehind, {PrintableText(strLeft)}) << "\n";
    if (!r.bHistoryFlushConfirmed)
        err << "tessaly-cli: "
            << Msg(MessageId::NoteHistoryUnconfirmed, {PrintableText(r.strHistoryFolder)}) << "\n";
    return r.bFlushConfirmed;
}

}  // namespace

int RunRestore(const std::vector<WString>& args, const SearchRoots& roots, std::ostream& out,
               std::ostream& err) {
    std::vector<WString> rest;
    WString kept;
    bool fromGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != u"--from") {
            rest.push_back(args[i]);
            continue;
        }
        if (fromGiven || i + 1 == args.size())
            return UsageError(err, Msg(MessageId::FromTakesOneKept));
        fromGiven = true;
        kept = args[++i];
    }
    const Arguments split = SplitArguments(rest, false, fromGiven);
    if (!split.strUnknownOption.empty())
        return UsageError(err, Msg(MessageId::OptionNotTaken, {"restore", split.strUnknownOption}));
    if (split.positional.size() != 1) {
        // Which save to bring back is all that is missing: the usage of every command would
        // bury the two ways there are.
        err << "tessaly-cli: "
            << Msg(MessageId::RestoreTakesOneTarget,
                   {PasteCommand("restore en", {}), PasteCommand("restore tc", {})})
            << "\n";
        return kExitUsage;
    }
    WString target;
    // The restore's message names the save, once.
    if (!ResolveSaveArgument(split.positional[0], roots, nullptr, err, &target))
        return kExitUsage;
    // Run again as it was given, the restore undoes itself.
    const std::optional<Edition> named = EditionFromName(split.positional[0]);
    const std::string undo =
        named ? PasteCommand(std::string("restore ") + FactsOf(*named).szShortName, {})
              : CommandWithPaths("restore", {target}).value_or(PasteCommand("restore TARGET", {}));
    try {
        if (!ReportRestore(
                fromGiven ? RestoreKeptSave(kept, target, ConversionSettings(),
                                            split.bForce ? RestoreCheck::None : RestoreCheck::Whole)
                          : RestoreLastSave(target),
                undo, out, err))
            return kExitFailed;
        // The player put this save back by hand: as it stands now it is in step with the save
        // follow knows it with, and follow's next start brings nothing over it.
        RecordRestoredPair(AppStateFolder(), target);
    } catch (const SaveRefused& refusal) {
        err << "tessaly-cli: " << RestoreRefusalText(refusal, target) << "\n";
        return kExitFailed;
    } catch (const CFileException& e) {
        err << FileErrorText(e) << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace tessaly::cli
