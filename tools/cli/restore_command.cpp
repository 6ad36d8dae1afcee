// tessaly-cli restore TARGET [--from KEPT]: TARGET and TARGET.bak trade places, or a kept save
// comes back over TARGET.
#include "convert/restore.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/refusal_text.h"
#include "tools/cli/text_format.h"

namespace tessaly::cli {

namespace {

int RestoreFromKept(const WString& strKept, const WString& strTarget, std::ostream& out,
                    std::ostream& err) {
    try {
        RestoreKeptSave(strKept, strTarget);
    } catch (const ConversionRefused& refusal) {
        err << "tessaly-cli: " << RefusalText(refusal) << " Nothing was changed.\n";
        return kExitFailed;
    } catch (const CFileException& e) {
        err << ConsoleText(e.GetErrorMessage()) << "\n";
        return kExitFailed;
    }
    out << "Restored: " << Utf8FromWide(strTarget) << " holds the save from "
        << Utf8FromWide(strKept) << ".\n"
        << "The save it replaced is kept too: 'tessaly-cli history' lists it.\n";
    return kExitOk;
}

}  // namespace

int RunRestore(const std::vector<WString>& args, std::ostream& out, std::ostream& err) {
    std::vector<WString> rest;
    WString kept;
    bool fromGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != u"--from") {
            rest.push_back(args[i]);
            continue;
        }
        if (fromGiven || i + 1 == args.size())
            return UsageError(err, "--from takes one KEPT save");
        fromGiven = true;
        kept = args[++i];
    }
    const Arguments split = SplitArguments(rest, false, false);
    if (!split.strUnknownOption.empty())
        return UsageError(err, "restore does not take " + split.strUnknownOption);
    if (split.positional.size() != 1)
        return UsageError(err, "restore takes one TARGET");
    if (fromGiven)
        return RestoreFromKept(kept, split.positional[0], out, err);
    const RestoreResult r = RestoreBackup(split.positional[0]);
    const std::string target = Utf8FromWide(r.strTarget);
    const std::string backup = Utf8FromWide(r.strBackup);
    const std::string swap = Utf8FromWide(r.strSwap);
    if (r.error)
        err << ConsoleText(r.error->GetErrorMessage()) << "\n";
    switch (r.outcome) {
        case RestoreOutcome::Swapped:
            out << "Restored: " << target << " holds the save from " << backup << ", and " << backup
                << " the save it replaced (also kept in 'tessaly-cli history').\n"
                << "Run restore again to go back.\n";
            return kExitOk;
        case RestoreOutcome::BackupMoved:
            out << "Restored: there was no " << target << "; " << backup << " was renamed to it.\n"
                << "There is no backup now.\n";
            return kExitOk;
        case RestoreOutcome::NoBackup:
            err << "tessaly-cli: there is no backup " << backup
                << " to restore. Nothing was changed.\n";
            break;
        case RestoreOutcome::Busy:
            err << "tessaly-cli: another conversion or restore of " << target
                << " is running; try again when it has ended. Nothing was changed.\n";
            break;
        case RestoreOutcome::TargetNotAFile:
            err << "tessaly-cli: " << target
                << " is not a file (a folder?). Nothing was changed.\n";
            break;
        case RestoreOutcome::BackupNotAFile:
            err << "tessaly-cli: " << backup
                << " is not a file (a folder?). Nothing was changed.\n";
            break;
        case RestoreOutcome::SwapNameTaken:
            err << "tessaly-cli: " << swap
                << " already exists: it may be left from a restore that was cut short and hold a "
                   "save. Look at it, move it away, then run restore again. Nothing was changed.\n";
            break;
        case RestoreOutcome::FailedUnchanged:
            err << "tessaly-cli: the restore failed; " << target << " and " << backup
                << " are as they were.\n";
            break;
        case RestoreOutcome::FailedTargetAside:
            err << "tessaly-cli: the restore failed half-way and could not be undone. Nothing is "
                   "lost: the save that was "
                << target << " is now " << swap << ", and " << backup << " is as it was. Rename "
                << swap << " back to " << target << " to return to where you were.\n";
            break;
        case RestoreOutcome::FailedBackupAside:
            err << "tessaly-cli: " << target << " holds the save from " << backup
                << " now, but the save it replaced could not be renamed to " << backup
                << " and is kept as " << swap << ". Nothing is lost.\n";
            break;
    }
    return kExitFailed;
}

}  // namespace tessaly::cli
