// tessaly-cli opened with a double-click (no terminal, no arguments): the saves it finds and the
// launch options to copy into Steam, in a window a player without a terminal can read.
#include <sstream>

#include "platform/desktop_notice.h"
#include "platform/program_start.h"
#include "texts/messages.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/launch_options.h"

namespace tessaly::cli {

namespace {

bool AnySave(const std::vector<SaveLocation>& locations) {
    for (const SaveLocation& location : locations) {
        if (location.bExists)
            return true;
    }
    return false;
}

// Where to move the program first, when it must move; the saves found, or why none was; the
// launch options for where the program will stay, and how to copy them.
std::string SetupText(const SaveSearch& search, const WString& strProgram, const WString& strHome) {
    std::ostringstream text;
    const LastingPlace place = LastingPlaceOf(strProgram, strHome);
    if (!place.strMoveWords.empty())
        text << place.strMoveWords << "\n\n";
    const WString& program = place.strProgram;
    if (AnySave(search.locations)) {
        text << Msg(MessageId::SetupSavesFound) << "\n\n";
        PrintLocatedSaves(search.locations, text);
    } else {
        text << NoneFoundText(search) << "\n" << Msg(MessageId::SetupNoSaveFound) << "\n";
    }
    std::ostringstream lines;
    PrintLaunchOptions(search.locations, program, strHome, lines);
    if (!lines.str().empty())
        text << lines.str() << "\n" << Msg(MessageId::SetupCopyLines) << "\n";
    return text.str();
}

}  // namespace

int RunSetupWindow(const SearchRoots& roots, std::ostream& out) {
    const std::string text = SetupText(SearchSaves(roots), OwnProgramPath(), roots.strHome);
    if (ShowTextToCopy(Msg(MessageId::SetupTitle), text))
        return kExitOk;
    // No window to show it in: where the output goes, a log may still keep it.
    out << text;
    return kExitFailed;
}

}  // namespace tessaly::cli
