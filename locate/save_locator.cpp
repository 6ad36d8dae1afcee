#include "locate/save_locator.h"

#include <algorithm>
#include <set>
#include <string>

#include "locate/launcher_prefixes.h"
#include "locate/library_folders.h"
#include "platform/file_system.h"
#include "platform/open_folder.h"
#include "platform/user_folders.h"

namespace tessaly {

namespace {

// Steam's folders below the home folder: the native install, the link it makes to it, the
// folder Debian's and Ubuntu's package uses, Flatpak (both data folders) and Snap. The native
// install below $XDG_DATA_HOME comes before them when that is set elsewhere.
constexpr const char16_t* kSteamDataRoot = u"Steam";
constexpr const char16_t* kSteamRoots[] = {
    u".steam/steam",
    u".local/share/Steam",
    u".steam/debian-installation",
    u".var/app/com.valvesoftware.Steam/.local/share/Steam",
    u".var/app/com.valvesoftware.Steam/data/Steam",
    u"snap/steam/common/.local/share/Steam",
    u"snap/steam/common/.steam/steam",
};

// The separator of $TESSALY_PREFIXES, as in PATH.
#ifdef _WIN32
constexpr char16_t kListSeparator = u';';
#else
constexpr char16_t kListSeparator = u':';
#endif

// The save suffix with the separators of a path inside a Wine prefix seen from Linux.
WString PosixSuffix(const char16_t* suffix) {
    WString s = suffix;
    std::replace(s.begin(), s.end(), u'\\', u'/');
    return s;
}

// The game's own folder below a prefix's documents folder, the first component of a save's
// suffix ("/Morkessa").
WString GameFolderOf(const WString& strPosixSuffix) {
    return strPosixSuffix.substr(0, strPosixSuffix.find(u'/', 1));
}

// The libraries a Steam root lists beside itself; none when it has no readable list.
std::vector<std::string> ReadLibraryFolders(const WString& strSteamRoot, PrefixSearch* pSearch) {
    const WString file = JoinWinePath(strSteamRoot, u"steamapps/libraryfolders.vdf");
    const std::optional<std::string> text = pSearch->ReadFile(file, false);
    if (!text)
        return {};
    TextFault fault = TextFault::None;
    std::vector<std::string> folders = ParseLibraryFolders(*text, &fault);
    if (fault != TextFault::None) {
        // Skipped whole, and told why: a list that goes wrong part-way may miss its libraries.
        pSearch->Note({file, ProblemOf(fault)});
        return {};
    }
    pSearch->FileRead(file, FolderPlace::SteamApp, folders.size());
    return folders;
}

// Steam's roots: the one below $XDG_DATA_HOME when that is set elsewhere, then the usual ones.
std::vector<WString> SteamRoots(const PrefixSearch& search) {
    std::vector<WString> roots;
    const std::vector<WString>& data = search.DataFolders();
    if (data.size() > 1)
        roots.push_back(JoinWinePath(data[0], kSteamDataRoot));
    for (const char16_t* root : kSteamRoots)
        roots.push_back(JoinWinePath(search.Home(), root));
    return roots;
}

// Collects folders once each, by the folder they name (its identity: one look at it, where
// resolving the path would look at each of its components), keeping the first name seen.
template <typename Folder>
class FolderSet {
  public:
    bool Add(const Folder& folder) { return Add(folder, QueryFileIdentity(PathOf(folder))); }
    // The same with the folder's identity already looked up (none: it does not exist).
    bool Add(const Folder& folder, const std::optional<FileIdentity>& identity) {
        if (!identity || !m_seen.insert({identity->nDevice, identity->nFile}).second)
            return false;
        m_folders.push_back(folder);
        return true;
    }
    // Adds the folder whether it exists or not; a folder added later under another name of it
    // is not.
    void Keep(const Folder& folder) {
        if (const std::optional<FileIdentity> identity = QueryFileIdentity(PathOf(folder)))
            m_seen.insert({identity->nDevice, identity->nFile});
        m_folders.push_back(folder);
    }
    const std::vector<Folder>& Folders() const { return m_folders; }
    std::vector<Folder> TakeFolders() { return std::move(m_folders); }

  private:
    static const WString& PathOf(const WString& strPath) { return strPath; }
    static const WString& PathOf(const SearchFolder& folder) { return folder.strPath; }

    std::set<std::pair<uint64_t, uint64_t>> m_seen;
    std::vector<Folder> m_folders;
};

// Each Steam root and the libraries it lists, once each, roots first.
std::vector<WString> SteamLibraries(PrefixSearch* pSearch) {
    FolderSet<WString> libraries;
    for (const WString& steam : SteamRoots(*pSearch)) {
        pSearch->LookedIn(steam);
        // Missing, or another name of a root before (~/.steam/steam links to the install).
        if (!libraries.Add(steam))
            continue;
        for (const std::string& folder : ReadLibraryFolders(steam, pSearch)) {
            const WString library = WideFromUtf8(folder);
            if (!libraries.Add(library) && !PathExists(library))
                pSearch->Unreachable({library, FolderPlace::SteamApp});
        }
    }
    return libraries.Folders();
}

// The prefixes the player named: each a prefix, or a folder of prefixes.
void AddGivenPrefixes(const std::vector<WString>& given, PrefixSearch* pSearch) {
    for (const WString& folder : given) {
        pSearch->LookedIn(folder);
        if (!PathExists(folder))
            pSearch->Note({folder, SearchProblem::GivenMissing});
        else if (!AddPrefixesBelow(folder, FolderPlace::Given, 1, pSearch))
            pSearch->Note({folder, SearchProblem::GivenNoPrefix});
    }
}

// Every prefix below the roots, in search order.
PrefixSearch FindPrefixes(const SearchRoots& roots, SearchScope scope) {
    PrefixSearch search(roots.strHome, roots.strConfigHome, roots.strDataHome);
    WString winePrefix = roots.strWinePrefix;
    while (winePrefix.size() > 1 && winePrefix.back() == u'/')
        winePrefix.pop_back();
    if (!winePrefix.empty() && roots.strDocuments.empty()) {
        search.LookedIn(winePrefix);
        search.Add({winePrefix, FolderPlace::WinePrefix});
    }
    // The documents folder of Windows is where its saves are; prefixes only the player names.
    if (!roots.strHome.empty() && roots.strDocuments.empty()) {
        for (const LauncherFacts& launcher : kLaunchers) {
            if (launcher.addPrefixes)
                launcher.addPrefixes(scope, &search);
        }
    }
    AddGivenPrefixes(roots.givenPrefixes, &search);
    return search;
}

// The game's own folders below a documents folder inside a prefix, each once, in the editions'
// order ("/Morkessa").
std::vector<WString> GameFolders() {
    std::vector<WString> folders;
    for (const EditionFacts& facts : kEditions) {
        const WString folder = GameFolderOf(PosixSuffix(facts.szSaveSuffix));
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

// The user that Wine makes in every prefix for the documents all its users share.
const char16_t kSharedUser[] = u"Public";

// Which of the game's folders (GameFolders) a documents folder holds; empty when not looked at.
using GameFoldersFound = std::vector<bool>;

// Every user of a prefix may have a documents folder (Wine makes one per user plus Public;
// older prefixes call it My Documents). Each is looked up from the open users' folder, and so
// is the game's folder in it: most prefixes are other games', and their documents folders hold
// none.
void AddDocumentsFolders(const FoundPrefix& prefix, const OpenFolder& users, SearchScope scope,
                         FolderSet<SearchFolder>* pDocuments,
                         std::vector<GameFoldersFound>* pGameFolders) {
    static const std::vector<WString> games = GameFolders();
    const WString usersPath = JoinWinePath(prefix.strPath, u"drive_c/users");
    for (const WString& user : SortedNames(users)) {
        // Wine's shared user is no player's: the game never saves there, and in every prefix met
        // it would cost two more lookups.
        if (scope == SearchScope::GameFolders && user == kSharedUser)
            continue;
        for (const char16_t* documents : {u"Documents", u"My Documents"}) {
            const WString relative = user + u"/" + documents;
            GameFoldersFound found;
            const auto lookForGames = [&] {
                for (const WString& game : games)
                    found.push_back(users.Exists(relative + game));
            };
            // Asked for the game's folders only: a folder without one is not looked at further.
            if (scope == SearchScope::GameFolders) {
                lookForGames();
                if (std::find(found.begin(), found.end(), true) == found.end())
                    continue;
            }
            if (!pDocuments->Add({JoinWinePath(usersPath, relative), prefix.place,
                                  prefix.strSteamApp, prefix.strName, prefix.strPath},
                                 users.IdentityOf(relative)))
                continue;
            if (found.empty())
                lookForGames();
            pGameFolders->push_back(std::move(found));
        }
    }
}

// The users' folder of each prefix; a Steam app's looked up from its library's open folder of
// prefixes (compatdata), which holds hundreds, rather than from the root each time.
class UsersFolders {
  public:
    OpenFolder Of(const FoundPrefix& prefix) {
        const WString appPrefix = u"/" + prefix.strSteamApp + u"/pfx";
        const WString& path = prefix.strPath;
        if (prefix.place != FolderPlace::SteamApp || prefix.strSteamApp.empty() ||
            path.size() <= appPrefix.size() ||
            path.compare(path.size() - appPrefix.size(), appPrefix.size(), appPrefix) != 0)
            return OpenFolder(JoinWinePath(path, u"drive_c/users"));
        const WString apps = path.substr(0, path.size() - appPrefix.size());
        if (apps != m_strApps) {
            m_apps = OpenFolder(apps);
            m_strApps = apps;
        }
        return OpenFolder(m_apps, prefix.strSteamApp + u"/pfx/drive_c/users");
    }

  private:
    WString m_strApps;
    OpenFolder m_apps{WString()};
};

// The folders, and where prefixes were looked for.
struct FolderSearch {
    std::vector<SearchFolder> folders;
    std::vector<GameFoldersFound> gameFolders;  // for each folder, which game folders it holds
    std::vector<WString> prefixes;
    std::vector<WString> lookedIn;
    std::vector<LauncherFileRead> filesRead;
    std::vector<UnreachablePlace> unreachable;
    std::vector<SearchNote> notes;
};

FolderSearch SearchFolders(const SearchRoots& roots, SearchScope scope) {
    FolderSet<SearchFolder> documents;
    FolderSearch result;
    if (!roots.strDocuments.empty()) {
        documents.Keep({roots.strDocuments, FolderPlace::System});
        result.gameFolders.emplace_back();
        result.lookedIn.push_back(roots.strDocuments);
    }
    PrefixSearch prefixes = FindPrefixes(roots, scope);
    UsersFolders users;
    for (const FoundPrefix& prefix : prefixes.Prefixes()) {
        AddDocumentsFolders(prefix, users.Of(prefix), scope, &documents, &result.gameFolders);
        result.prefixes.push_back(prefix.strPath);
    }
    result.folders = documents.TakeFolders();
    result.lookedIn.insert(result.lookedIn.end(), prefixes.Places().begin(),
                           prefixes.Places().end());
    result.filesRead = std::move(prefixes.FilesRead());
    result.unreachable = std::move(prefixes.UnreachablePlaces());
    result.notes = std::move(prefixes.Notes());
    return result;
}

}  // namespace

void AddWinePrefix(SearchScope, PrefixSearch* pSearch) {
    const WString wine = JoinWinePath(pSearch->Home(), u".wine");
    pSearch->LookedIn(wine);
    pSearch->Add({wine, FolderPlace::WinePrefix});
}

void AddSteamPrefixes(SearchScope scope, PrefixSearch* pSearch) {
    for (const WString& library : SteamLibraries(pSearch)) {
        const WString compat = JoinWinePath(library, u"steamapps/compatdata");
        // Each app's prefix looked up from the open folder of them, not from the root.
        const OpenFolder apps(compat);
        for (const WString& app : SortedNames(apps)) {
            const FoundPrefix prefix{JoinWinePath(JoinWinePath(compat, app), u"pfx"),
                                     FolderPlace::SteamApp, app};
            if (scope == SearchScope::GameFolders)
                pSearch->AddUnlooked(prefix);
            else
                pSearch->Add(prefix, apps.IdentityOf(app + u"/pfx"));
        }
    }
}

SearchRoots SystemSearchRoots() {
    SearchRoots roots;
    roots.strDocuments = DocumentsFolder();
    if (roots.strDocuments.empty()) {
        roots.strHome = HomeFolder();
        roots.strWinePrefix = EnvironmentVariable("WINEPREFIX");
        roots.strConfigHome = EnvironmentVariable("XDG_CONFIG_HOME");
        roots.strDataHome = EnvironmentVariable("XDG_DATA_HOME");
    }
    roots.givenPrefixes = SplitPrefixList(EnvironmentVariable("TESSALY_PREFIXES"));
    return roots;
}

std::vector<WString> SplitPrefixList(const WString& strList) {
    std::vector<WString> prefixes;
    size_t start = 0;
    while (start <= strList.size()) {
        size_t end = strList.find(kListSeparator, start);
        if (end == WString::npos)
            end = strList.size();
        if (end > start)
            prefixes.push_back(strList.substr(start, end - start));
        start = end + 1;
    }
    return prefixes;
}

SaveSearch SearchSaves(const SearchRoots& roots, SearchScope scope) {
    FolderSearch found = SearchFolders(roots, scope);
    SaveSearch search;
    search.locations.reserve(found.folders.size() * kEditionCount);
    // The same save file seen through two names (a linked folder) is one save.
    std::vector<FileIdentity> seen;
    for (size_t i = 0; i < found.folders.size(); ++i) {
        const SearchFolder& folder = found.folders[i];
        // The documents folder of Windows takes the suffixes as the dialog does; inside a
        // prefix seen from Linux the separators are slashes.
        const bool windows = folder.place == FolderPlace::System;
        // Most prefixes' documents folders (other games') have no game folder: one look for it
        // spares looking for each edition's save and folder below it.
        // The search saw whether each of them is there when it found the folder.
        static const std::vector<WString> games = GameFolders();
        const GameFoldersFound& gameFolders = found.gameFolders[i];
        WString lastGameFolder;
        bool gameFolder = windows;
        for (const EditionFacts& facts : kEditions) {
            const WString suffix =
                windows ? WString(facts.szSaveSuffix) : PosixSuffix(facts.szSaveSuffix);
            const WString path = folder.strPath + suffix;
            if (!windows && GameFolderOf(suffix) != lastGameFolder) {
                lastGameFolder = GameFolderOf(suffix);
                const size_t game =
                    std::find(games.begin(), games.end(), lastGameFolder) - games.begin();
                gameFolder = game < gameFolders.size()
                                 ? gameFolders[game]
                                 : PathExists(folder.strPath + lastGameFolder);
            }
            bool exists = gameFolder && QueryFileSize(path).has_value();
            bool occupied = exists || (gameFolder && PathExists(path));
            if (const std::optional<FileIdentity> identity =
                    exists ? QueryFileIdentity(path) : std::nullopt) {
                if (std::find(seen.begin(), seen.end(), *identity) != seen.end())
                    exists = occupied = false;
                else
                    seen.push_back(*identity);
            }
            const size_t slash = path.find_last_of(windows ? u"\\" : u"/");
            search.locations.push_back({facts.id, path, i, exists,
                                        exists || (gameFolder && PathExists(path.substr(0, slash))),
                                        occupied, folder.place, folder.strSteamApp, folder.strName,
                                        folder.strPrefix});
        }
    }
    search.folders = std::move(found.folders);
    search.prefixes = std::move(found.prefixes);
    search.lookedIn = std::move(found.lookedIn);
    search.filesRead = std::move(found.filesRead);
    search.unreachable = std::move(found.unreachable);
    search.notes = std::move(found.notes);
    return search;
}

std::vector<SaveLocation> LocateSaves(const SearchRoots& roots) {
    return SearchSaves(roots).locations;
}

}  // namespace tessaly
