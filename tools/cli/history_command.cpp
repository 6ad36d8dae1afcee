// tessaly-cli history [TARGET]: the saves that conversions and restores replaced, newest first.
#include "convert/backup_history.h"
#include "platform/file_exception.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/text_format.h"

namespace tessaly::cli {

namespace {

void PrintJson(const std::vector<KeptSave>& kept, std::ostream& out) {
    out << "[";
    for (size_t i = 0; i < kept.size(); ++i) {
        const KeptSave& k = kept[i];
        out << (i ? ",\n " : "\n ") << "{\"path\": " << JsonString(Utf8FromWide(k.strPath))
            << ", \"target\": " << JsonString(Utf8FromWide(k.strTarget)) << ", \"edition\": \""
            << EditionKey(k.edition) << "\", \"size\": " << k.nSize << ", \"time\": \""
            << Iso8601Local(k.nTime)
            << "\", \"command\": " << JsonString(Utf8FromWide(k.strCommand)) << "}";
    }
    out << (kept.empty() ? "]\n" : "\n]\n");
}

void PrintText(const std::vector<KeptSave>& kept, std::ostream& out) {
    for (const KeptSave& k : kept) {
        out << Iso8601Local(k.nTime) << "  " << Utf8FromWide(k.strCommand) << " replaced "
            << Utf8FromWide(k.strTarget) << "\n"
            << "    kept: " << Utf8FromWide(k.strPath) << "\n"
            << "    " << EditionKey(k.edition) << ", " << k.nSize << " bytes\n";
    }
    if (!kept.empty())
        out << "To bring one back: tessaly-cli restore TARGET --from KEPT\n";
}

}  // namespace

int RunHistory(const std::vector<WString>& args, std::ostream& out, std::ostream& err) {
    const Arguments split = SplitArguments(args, true, false);
    if (!split.strUnknownOption.empty())
        return UsageError(err, "history does not take " + split.strUnknownOption);
    if (split.positional.size() > 1)
        return UsageError(err, "history takes at most one TARGET");
    const CBackupHistory history;
    std::vector<KeptSave> kept;
    try {
        kept = history.List(split.positional.empty() ? WString() : split.positional[0]);
    } catch (const CFileException& e) {
        err << ConsoleText(e.GetErrorMessage()) << "\n";
        return kExitFailed;
    }
    if (split.bJson)
        PrintJson(kept, out);
    else if (kept.empty())
        out << "No saves are kept in " << Utf8FromWide(history.Folder()) << " yet.\n";
    else
        PrintText(kept, out);
    return kExitOk;
}

}  // namespace tessaly::cli
