// tessaly-cli restore TARGET [--from KEPT [--force]]: the last change of TARGET undone, or a kept
// save brought back over TARGET.
#include "convert/restore.h"
#include "follow/follow_record.h"
#include "platform/user_folders.h"
#include "texts/file_error_text.h"
#include "texts/messages.h"
#include "texts/printable_text.h"
#include "texts/refusal_text.h"
#include "texts/text_format.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/save_argument.h"

namespace tessaly::cli {

namespace {

std::string EditionText(CheckedEdition edition) {
    const std::optional<Edition> known = KnownEdition(edition);
    return known ? EditionName(*known) : std::string();
}

std::string RestoreRefusalText(const RestoreRefused& refusal, const WString& strTarget) {
    const std::string path = PrintableText(refusal.m_strPath);
    switch (refusal.m_reason) {
        case RestoreRefusal::NothingToRestore:
            return Msg(MessageId::RestoreNothingToUndo, {path, path + ".bak"});
        case RestoreRefusal::DamagedKeptSave:
            return Msg(MessageId::RestoreDamagedKeptSave, {path});
        case RestoreRefusal::TargetChanged:
            return Msg(MessageId::RestoreTargetChanged, {path});
        case RestoreRefusal::NotASaveOfTarget:
            break;
    }
    if (refusal.m_found == CheckedEdition::Unknown || !refusal.m_wanted)
        return Msg(MessageId::RestoreNotWholeSave, {path});
    return Msg(MessageId::RestoreOtherEdition,
               {path, EditionText(refusal.m_found), PrintableText(strTarget),
                EditionText(*refusal.m_wanted)});
}

// What the restore did, for the player; false when the system did not confirm it.
bool ReportRestore(const RestoreReport& r, std::ostream& out, std::ostream& err) {
    // Paths and the command are escaped as the history shows them: a name can start no forged line.
    const std::string target = PrintableText(r.strTarget);
    const std::string from = PrintableText(r.strFrom);
    switch (r.from) {
        case RestoredFrom::History:
            out << Msg(MessageId::RestoredFromHistory,
                       {target, Iso8601Local(r.nKeptTime), from, PrintableText(r.strCommand)})
                << "\n";
            break;
        case RestoredFrom::Backup:
            out << Msg(MessageId::RestoredFromBackup, {target, from, Iso8601Local(r.nKeptTime)})
                << "\n";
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
        out << Msg(MessageId::RestoreBackupHoldsNow, {target + ".bak"}) << "\n";
    if (r.from != RestoredFrom::File && r.bTargetExisted)
        out << Msg(MessageId::RestoreUndoAgain) << "\n";
    if (!r.bOwnershipKept)
        err << "tessaly-cli: " << Msg(MessageId::OwnershipNotKept, {target}) << "\n";
    if (!r.bFlushConfirmed)
        err << "tessaly-cli: " << Msg(MessageId::RestoreUnconfirmed, {target}) << "\n";
    if (r.bUnguarded)
        err << "tessaly-cli: " << Msg(MessageId::NoteUnguarded, {target}) << "\n";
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
    if (split.positional.size() != 1)
        return UsageError(err, Msg(MessageId::RestoreTakesOneTarget));
    WString target;
    if (!ResolveSaveArgument(split.positional[0], roots, &out, err, &target))
        return kExitUsage;
    try {
        if (!ReportRestore(
                fromGiven ? RestoreKeptSave(kept, target, ConversionSettings(),
                                            split.bForce ? RestoreCheck::None : RestoreCheck::Whole)
                          : RestoreLastSave(target),
                out, err))
            return kExitFailed;
        // The player put this save back by hand: as it stands now it is in step with the save
        // follow knows it with, and follow's next start brings nothing over it.
        RecordRestoredPair(AppStateFolder(), target);
    } catch (const ConversionRefused& refusal) {
        err << "tessaly-cli: " << RefusalText(refusal) << "\n";
        return kExitFailed;
    } catch (const RestoreRefused& refusal) {
        err << "tessaly-cli: " << RestoreRefusalText(refusal, target) << "\n";
        return kExitFailed;
    } catch (const CFileException& e) {
        err << FileErrorText(e) << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace tessaly::cli
