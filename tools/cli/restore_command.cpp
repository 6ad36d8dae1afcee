// tessaly-cli restore TARGET [--from KEPT]: TARGET and TARGET.bak trade places, or a kept save
// comes back over TARGET.
#include "convert/restore.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/file_error_text.h"
#include "tools/cli/messages.h"
#include "tools/cli/refusal_text.h"
#include "tools/cli/save_argument.h"

namespace tessaly::cli {

namespace {

int RestoreFromKept(const WString& strKept, const WString& strTarget, std::ostream& out,
                    std::ostream& err) {
    try {
        RestoreKeptSave(strKept, strTarget);
    } catch (const ConversionRefused& refusal) {
        err << "tessaly-cli: " << RefusalText(refusal) << "\n";
        return kExitFailed;
    } catch (const CFileException& e) {
        err << FileErrorText(e) << "\n";
        return kExitFailed;
    }
    out << Msg(MessageId::RestoreFromKept, {Utf8FromWide(strTarget), Utf8FromWide(strKept)})
        << "\n";
    return kExitOk;
}

// What the swap of TARGET and TARGET.bak came to, for the player.
int ReportRestore(const RestoreResult& r, std::ostream& out, std::ostream& err) {
    const std::string target = Utf8FromWide(r.strTarget);
    const std::string backup = Utf8FromWide(r.strBackup);
    const std::string swap = Utf8FromWide(r.strSwap);
    if (r.error)
        err << FileErrorText(*r.error) << "\n";
    switch (r.outcome) {
        case RestoreOutcome::Swapped:
            out << Msg(MessageId::RestoreSwapped, {target, backup}) << "\n";
            return kExitOk;
        case RestoreOutcome::BackupMoved:
            out << Msg(MessageId::RestoreBackupMoved, {target, backup}) << "\n";
            return kExitOk;
        case RestoreOutcome::NoBackup:
            err << "tessaly-cli: " << Msg(MessageId::RestoreNoBackup, {backup}) << "\n";
            break;
        case RestoreOutcome::Busy:
            err << "tessaly-cli: " << Msg(MessageId::RefusalBusy, {target}) << "\n";
            break;
        case RestoreOutcome::TargetNotAFile:
            err << "tessaly-cli: " << Msg(MessageId::RestoreNotAFile, {target}) << "\n";
            break;
        case RestoreOutcome::BackupNotAFile:
            err << "tessaly-cli: " << Msg(MessageId::RestoreNotAFile, {backup}) << "\n";
            break;
        case RestoreOutcome::SwapNameTaken:
            err << "tessaly-cli: " << Msg(MessageId::RestoreSwapNameTaken, {swap}) << "\n";
            break;
        case RestoreOutcome::FailedUnchanged:
            err << "tessaly-cli: " << Msg(MessageId::RestoreFailedUnchanged, {target, backup})
                << "\n";
            break;
        case RestoreOutcome::FailedTargetAside:
            err << "tessaly-cli: "
                << Msg(MessageId::RestoreFailedTargetAside, {target, backup, swap}) << "\n";
            break;
        case RestoreOutcome::FailedBackupAside:
            err << "tessaly-cli: "
                << Msg(MessageId::RestoreFailedBackupAside, {target, backup, swap}) << "\n";
            break;
    }
    return kExitFailed;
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
    const Arguments split = SplitArguments(rest, false, false);
    if (!split.strUnknownOption.empty())
        return UsageError(err, Msg(MessageId::OptionNotTaken, {"restore", split.strUnknownOption}));
    if (split.positional.size() != 1)
        return UsageError(err, Msg(MessageId::RestoreTakesOneTarget));
    WString target;
    if (!ResolveSaveArgument(split.positional[0], roots, &out, err, &target))
        return kExitUsage;
    if (fromGiven)
        return RestoreFromKept(kept, target, out, err);
    try {
        return ReportRestore(RestoreBackup(target), out, err);
    } catch (const ConversionRefused& refusal) {
        err << "tessaly-cli: " << RefusalText(refusal) << "\n";
        return kExitFailed;
    }
}

}  // namespace tessaly::cli
