#include "tools/cli/launch_options.h"

#include <optional>

#include "locate/save_pairing.h"
#include "platform/file_system.h"
#include "platform/user_folders.h"
#include "texts/messages.h"
#include "texts/paste_command.h"
#include "texts/printable_text.h"

namespace tessaly::cli {

namespace {

// Flatpak Steam's own folder below the home: the only part of the home it sees.
constexpr char16_t kFlatpakSteam[] = u".var/app/com.valvesoftware.Steam";

bool IsBelow(const WString& strPath, const WString& strFolder) {
    return strPath.size() > strFolder.size() + 1 &&
           strPath.compare(0, strFolder.size(), strFolder) == 0 &&
           strPath[strFolder.size()] == u'/';
}

// Where Steam starts the game: a Steam app's Proton prefix, or Windows itself. Wine, Heroic,
// Lutris and Bottles have launch settings of their own.
bool IsSteamsPlace(FolderPlace place) {
#ifdef _WIN32
    return place == FolderPlace::System || place == FolderPlace::SteamApp;
#else
    return place == FolderPlace::SteamApp;
#endif
}

// The first of the edition's saves where Steam runs it, or else of the places where Steam ran
// it, as the saves pair.
std::optional<SaveLocation> FoundEdition(const std::vector<SaveLocation>& locations,
                                         Edition edition) {
    std::vector<SaveLocation> steams;
    for (const SaveLocation& location : locations) {
        if (IsSteamsPlace(location.place))
            steams.push_back(location);
    }
    const std::vector<const SaveLocation*> found = PairedTargets(steams, nullptr, edition);
    if (found.empty())
        return std::nullopt;
    return *found[0];
}

// The folder below the home where a downloaded program can stay for good.
constexpr char16_t kLastingFolder[] = u"Tessaly";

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

// The program's folder is one it may not stay in: a downloads folder or one below it, or a folder
// of one version.
bool MayGoAway(const WString& strFolder) {
    const WString downloads = EnvironmentVariable("XDG_DOWNLOAD_DIR");
    if (!downloads.empty() && strFolder.compare(0, downloads.size(), downloads) == 0)
        return true;
    size_t start = 0;
    for (size_t i = 0; i <= strFolder.size(); ++i) {
        if (i < strFolder.size() && strFolder[i] != u'/' && strFolder[i] != u'\\')
            continue;
        if (strFolder.compare(start, i - start, u"Downloads") == 0)
            return true;
        start = i + 1;
    }
    return NamesAVersion(strFolder.substr(strFolder.find_last_of(u"/\\") + 1));
}

}  // namespace

LastingPlace LastingPlaceOf(const WString& strProgram, const WString& strHome) {
    const size_t slash = strProgram.find_last_of(u"/\\");
    if (slash == WString::npos || strHome.empty() || !MayGoAway(strProgram.substr(0, slash)))
        return {strProgram, {}};
    const WString lasting = strHome + u"/" + kLastingFolder;
    return {lasting + strProgram.substr(slash),
            Msg(MessageId::SetupMoveFirst,
                {PrintableText(strProgram.substr(0, slash)), PrintableText(lasting)})};
}

std::string LaunchOption(const WString& strProgram, Edition edition) {
#ifdef _WIN32
    // The program without a console beside this one: no console window at each start.
    const WString follow =
        strProgram.substr(0, strProgram.find_last_of(u"\\/") + 1) + u"tessaly-follow.exe";
    if (QueryFileSize(follow))
        return ShellQuote(Utf8FromWide(follow)) + " " + FactsOf(edition).szShortName +
               " -- %command%";
#endif
    return ShellQuote(Utf8FromWide(strProgram)) + " follow " + FactsOf(edition).szShortName +
           " -- %command%";
}

void PrintLaunchOptions(const std::vector<SaveLocation>& locations, const WString& strProgram,
                        const WString& strHome, std::ostream& out) {
    bool bHeading = false, bFlatpak = false;
    const WString flatpak = strHome.empty() ? WString() : strHome + u"/" + kFlatpakSteam;
    for (const EditionFacts& facts : kEditions) {
        const std::optional<SaveLocation> found = FoundEdition(locations, facts.id);
        if (!found)
            continue;
        if (!bHeading)
            out << "\n" << Msg(MessageId::LaunchOptionsHeading) << "\n";
        bHeading = true;
        const std::string option = LaunchOption(strProgram, facts.id);
        out << "  "
            << (found->strSteamApp.empty()
                    ? std::string(facts.szLabel) + ": " + option
                    : Msg(MessageId::LaunchOptionsAppLine,
                          {facts.szLabel, PrintableText(found->strSteamApp), option}))
            << "\n";
        bFlatpak = bFlatpak || (!flatpak.empty() && IsBelow(found->strPath, flatpak));
    }
    if (bFlatpak && !IsBelow(strProgram, flatpak))
        out << Msg(MessageId::LaunchOptionsFlatpak,
                   {PrintableText(strProgram), PrintableText(flatpak)})
            << "\n";
}

}  // namespace tessaly::cli
