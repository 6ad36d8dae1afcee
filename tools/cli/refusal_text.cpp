/*
 * Words a refusal for the terminal: the reason picks the sentence, the path it carries is put in,
 * and for a file held open the holding processes are listed too.
 */
#include "tools/cli/refusal_text.h"

namespace tessaly::cli {

std::string HolderList(const std::vector<FileHolder>& holders) {
    std::string list;
    for (const FileHolder& holder : holders) {
        // The separator goes before each entry but the first, so one holder gets no comma and an
        // empty list gives an empty string.
        if (!list.empty())
            list += ", ";
        list += Utf8FromWide(holder.strName) + " (pid " + std::to_string(holder.nProcessId) + ")";
    }
    return list;
}

std::string RefusalText(const ConversionRefused& refusal) {
    const std::string path = Utf8FromWide(refusal.m_strPath);
    switch (refusal.m_reason) {
        case Refusal::EmptyPath:
            // This sentence reads right only when m_strPath holds a word such as "source", telling
            // which path is empty, not a path.
            return "the " + path + " path is empty.";
        case Refusal::SourceIsBackup:
            return "the source is the target's backup " + path +
                   ", which the conversion replaces. To bring it back, use 'tessaly-cli restore "
                   "TARGET'; to convert it, copy it elsewhere first.";
        case Refusal::SourceIsTemporary:
            return "the source is the target's temporary file " + path +
                   ", which the conversion replaces and deletes; copy it elsewhere first.";
        case Refusal::NoTargetFolder:
            return "the target's folder " + path + " does not exist.";
        case Refusal::Busy:
            return "another conversion or restore of " + path +
                   " is running; try again when it has ended.";
        case Refusal::HeldOpen:
            return path + " is open in " + HolderList(refusal.m_holders) +
                   ". Close the game first: while it runs it would overwrite the conversion at "
                   "its next save. To go on all the same, add --force.";
    }
    // A reason without a case above leaves the switch and ends here.
    return "the command was refused.";
}

}  // namespace tessaly::cli
