// tessaly-cli opened with a double-click (no terminal, no arguments): the saves it finds and the
// launch options to copy into Steam, in a window a player without a terminal can read.
#include <sstream>

#include "platform/desktop_notice.h"
#include "platform/program_start.h"
#include "platform/user_folders.h"
#include "texts/messages.h"
#include "texts/printable_text.h"
#include "tools/cli/cli.h"
#include "tools/cli/commands.h"
#include "tools/cli/launch_options.h"

namespace tessaly::cli {

namespace {

// The folder below the home where a downloaded program can stay for good.
constexpr char16_t kLastingFolder[] = u"Tessaly";

bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

// A folder named with a version (tessaly-cli-1.0.0.1-linux-x86_64): the next download comes in
// another, and the old one is cleared away.
bool NamesAVersion(const WString& strName) {
    for (size_t i = 0; i + 2 < strName.size(); ++i) {
        if (strName[i] >= u'0' && strName[i] <= u'9' && strName[i + 1] == u'.' &&
            strName[i + 2] >= u'0' && strName[i + 2] <= u'9')
            return true;
    }
    return false;
}

// The program lies where it may not stay: in a downloads folder, or in a folder of one version.
bool MayGoAway(const WString& strFolder) {
    const WString downloads = EnvironmentVariable("XDG_DOWNLOAD_DIR");
    if (!downloads.empty() && strFolder.compare(0, downloads.size(), downloads) == 0)
        return true;
    size_t start = 0;
    for (size_t i = 0; i <= strFolder.size(); ++i) {
        if (i < strFolder.size() && !IsSeparator(strFolder[i]))
            continue;
        const WString name = strFolder.substr(start, i - start);
        if (name == u"Downloads" || NamesAVersion(name))
            return true;
        start = i + 1;
    }
    return false;
}

// Where the program is to be moved, when it lies where it may not stay, with the words saying so;
// otherwise the program where it is.
WString LastingProgramPath(const WString& strProgram, const WString& strHome, std::ostream& out) {
    const size_t slash = strProgram.find_last_of(u"/\\");
    if (slash == WString::npos || strHome.empty())
        return strProgram;
    const WString folder = strProgram.substr(0, slash);
    if (!MayGoAway(folder))
        return strProgram;
    const WString lasting = strHome + u"/" + kLastingFolder;
    out << Msg(MessageId::SetupMoveFirst, {PrintableText(folder), PrintableText(lasting)})
        << "\n\n";
    return lasting + strProgram.substr(slash);
}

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
    const WString program = LastingProgramPath(strProgram, strHome, text);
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
