/*
 * Builds the commands that messages offer for pasting. The restore command prefers an edition's
 * short name, but only once the located save behind that name proves to be the target; otherwise
 * it carries the quoted path.
 */
#include "tools/cli/next_step.h"

#include "locate/save_pairing.h"
#include "platform/file_system.h"
#include "texts/paste_command.h"

namespace tessaly::cli {

std::optional<std::string> CommandWithPaths(const std::string& words,
                                            const std::vector<WString>& paths) {
    std::string command = PasteCommand(words, {});
    for (const WString& path : paths) {
        const std::string utf8 = Utf8FromWide(path);
        // One such path drops the whole command, even after others were added.
        if (!ShowsAsItIs(utf8))
            return std::nullopt;
        command += " " + ShellQuote(utf8);
    }
    return command;
}

bool SameFile(const WString& strOne, const WString& strOther) {
    const std::optional<FileIdentity> one = QueryFileIdentity(strOne);
    const std::optional<FileIdentity> other = QueryFileIdentity(strOther);
    // Files are compared by identity, not spelling; if either query fails the answer is false, so
    // two missing files never match.
    return one && other && *one == *other;
}

std::string RestoreCommand(const WString& strTarget, Edition edition,
                           const std::vector<SaveLocation>& locations) {
    WString named;
    if (ChooseEditionSave(locations, edition, &named) == EditionSaveChoice::Chosen &&
        SameFile(named, strTarget))
        return PasteCommand(std::string("restore ") + FactsOf(edition).szShortName, {});
    return CommandWithPaths("restore", {strTarget}).value_or(PasteCommand("restore TARGET", {}));
}

}  // namespace tessaly::cli
