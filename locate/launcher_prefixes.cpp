#include "locate/launcher_prefixes.h"

#include <map>

#include "locate/launcher_json.h"
#include "locate/launcher_yaml.h"
#include "platform/file_system.h"

namespace tessaly {

namespace {

// Heroic's settings folder, below each settings folder of the system, and Flatpak's.
constexpr const char16_t* kHeroicConfig = u"heroic";
constexpr const char16_t* kHeroicFlatpakConfig =
    u".var/app/com.heroicgameslauncher.hgl/config/heroic";
constexpr const char16_t* kHeroicDefaultPrefixes = u"Games/Heroic/Prefixes";

// Where Lutris keeps a YAML file per game: its older (settings) and newer (data) folders, native
// and Flatpak.
constexpr const char16_t* kLutrisGames = u"lutris/games";
constexpr const char16_t* kLutrisFlatpakGames[] = {
    u".var/app/net.lutris.Lutris/config/lutris/games",
    u".var/app/net.lutris.Lutris/data/lutris/games",
};
constexpr const char16_t* kLutrisDefaultPrefixes = u"Games";

// Bottles' data folder, native and Flatpak: data.yml, library.yml and bottles/ inside.
constexpr const char16_t* kBottlesData = u"bottles";
constexpr const char16_t* kBottlesFlatpakData = u".var/app/com.usebottles.bottles/data/bottles";

using Entries = std::vector<KeyedText>;

bool EndsWith(const WString& s, const char16_t* suffix) {
    const WString end = suffix;
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The folders below each of the system's folders, then Flatpak's below the home folder.
std::vector<WString> LauncherFolders(const std::vector<WString>& systemFolders,
                                     const char16_t* szBelow,
                                     std::initializer_list<const char16_t*> flatpak,
                                     const WString& strHome) {
    std::vector<WString> folders;
    for (const WString& folder : systemFolders)
        folders.push_back(JoinWinePath(folder, szBelow));
    for (const char16_t* folder : flatpak)
        folders.push_back(JoinWinePath(strHome, folder));
    return folders;
}

// A Lutris game's file is "<slug>-<number>.yml": the slug names the game.
WString LutrisSlug(const WString& strFile) {
    WString stem = strFile.substr(0, strFile.find_last_of(u'.'));
    const size_t dash = stem.find_last_of(u'-');
    if (dash != WString::npos && dash > 0 && dash + 1 < stem.size() &&
        stem.find_first_not_of(u"0123456789", dash + 1) == WString::npos)
        stem.resize(dash);
    return stem;
}

// The parsed file's entries, or none with a note on a file that cannot be read or parsed.
std::optional<Entries> ReadEntries(const WString& strPath, bool bNoteMissing, bool bYaml,
                                   PrefixSearch* pSearch) {
    const std::optional<std::string> text = pSearch->ReadFile(strPath, bNoteMissing);
    if (!text)
        return std::nullopt;
    TextFault fault = TextFault::None;
    std::optional<Entries> entries =
        bYaml ? ReadYamlScalars(*text, &fault) : ReadJsonStrings(*text, &fault);
    if (!entries)
        pSearch->Note({strPath, ProblemOf(fault)});
    return entries;
}

bool LastKeyIs(const KeyedText& entry, const char* key) {
    return !entry.keys.empty() && entry.keys.back() == key;
}

bool KeysAre(const KeyedText& entry, std::initializer_list<const char*> keys) {
    return entry.keys == std::vector<std::string>(keys.begin(), keys.end());
}

// The folder of prefixes that Heroic names, searched as its default folder is.
void AddHeroicFolder(const WString& strFolder, PrefixSearch* pSearch) {
    AddPrefixesBelow(strFolder, FolderPlace::Heroic, 2, pSearch);
}

// One of Heroic's settings folders: each game's prefix, and the folders of prefixes it names.
void AddHeroicConfig(const WString& strFolder, PrefixSearch* pSearch) {
    if (!IsFolder(strFolder))
        return;
    const WString games = JoinWinePath(strFolder, u"GamesConfig");
    for (const WString& name : SortedNames(games)) {
        if (!EndsWith(name, u".json"))
            continue;
        // Listed, so a link to nothing is worth a note.
        const WString file = JoinWinePath(games, name);
        const std::optional<Entries> entries = ReadEntries(file, true, false, pSearch);
        if (!entries)
            continue;
        size_t named = 0;
        for (const KeyedText& entry : *entries) {
            if (!LastKeyIs(entry, "winePrefix"))
                continue;
            if (const std::optional<WString> path = pSearch->LauncherPath(entry.value)) {
                pSearch->AddNamed(*path, FolderPlace::Heroic, LastName(*path));
                ++named;
            }
        }
        pSearch->FileRead(file, FolderPlace::Heroic, named);
    }
    // Heroic always writes config.json: a folder without it is worth a note.
    const WString config = JoinWinePath(strFolder, u"config.json");
    const std::optional<Entries> entries = ReadEntries(config, true, false, pSearch);
    if (!entries)
        return;
    size_t named = 0;
    for (const KeyedText& entry : *entries) {
        const std::optional<WString> path = pSearch->LauncherPath(entry.value);
        if (!path)
            continue;
        // New games get a prefix inside the default folder, one level down or two
        // ("default/<game>"). The folder is where prefixes will go, so a missing one is no card
        // taken out.
        if (LastKeyIs(entry, "defaultWinePrefixDir") || LastKeyIs(entry, "defaultWinePrefix")) {
            AddHeroicFolder(*path, pSearch);
            ++named;
        } else if (LastKeyIs(entry, "winePrefix")) {
            // The default settings' prefix, made at the first game's start: not yet there is
            // no card taken out either.
            if (const std::optional<WString> prefix = PrefixIn(*path))
                pSearch->Add({*prefix, FolderPlace::Heroic, {}, LastName(*path)});
            ++named;
        }
    }
    pSearch->FileRead(config, FolderPlace::Heroic, named);
}

// The prefix Lutris runs a game in when its file names none: the nearest folder above the
// program that holds drive_c.
std::optional<WString> PrefixAbove(WString path) {
    for (;;) {
        while (path.size() > 1 && path.back() == u'/')
            path.pop_back();
        const size_t slash = path.find_last_of(u'/');
        if (slash == WString::npos || slash == 0)
            return std::nullopt;
        path.resize(slash);
        if (IsFolder(JoinWinePath(path, u"drive_c")))
            return path;
    }
}

// One Lutris game's file: the prefix it names, or the one above its program.
void AddLutrisGame(const WString& strFile, const WString& strSlug, PrefixSearch* pSearch) {
    const std::optional<Entries> entries = ReadEntries(strFile, true, true, pSearch);
    if (!entries)
        return;
    std::optional<WString> prefix, exe;
    for (const KeyedText& entry : *entries) {
        if (KeysAre(entry, {"game", "prefix"}))
            prefix = pSearch->LauncherPath(entry.value);
        else if (KeysAre(entry, {"game", "exe"}))
            exe = pSearch->LauncherPath(entry.value);
    }
    if (prefix) {
        pSearch->AddNamed(*prefix, FolderPlace::Lutris, strSlug);
    } else if (exe) {
        if (const std::optional<WString> above = PrefixAbove(*exe))
            pSearch->Add({*above, FolderPlace::Lutris, {}, strSlug});
        else if (!PathExists(*exe))
            pSearch->Unreachable({*exe, FolderPlace::Lutris, strSlug});
    }
    pSearch->FileRead(strFile, FolderPlace::Lutris, prefix || exe ? 1 : 0);
}

// The Path that a placed bottle's placeholder.yml names; none when it names none.
std::optional<WString> PlacedBottle(const WString& strPlaceholder, PrefixSearch* pSearch) {
    const std::optional<Entries> entries = ReadEntries(strPlaceholder, false, true, pSearch);
    if (!entries)
        return std::nullopt;
    std::optional<WString> path;
    for (const KeyedText& entry : *entries) {
        if (KeysAre(entry, {"Path"}))
            path = pSearch->LauncherPath(entry.value);
    }
    pSearch->FileRead(strPlaceholder, FolderPlace::Bottles, path ? 1 : 0);
    return path;
}

// Every bottle in a folder of bottles: a prefix, or a placeholder for one placed elsewhere.
void AddBottlesIn(const WString& strBottles, PrefixSearch* pSearch) {
    for (const WString& name : SortedNames(strBottles)) {
        const WString bottle = JoinWinePath(strBottles, name);
        const WString placeholder = JoinWinePath(bottle, u"placeholder.yml");
        if (PathExists(placeholder)) {
            if (const std::optional<WString> placed = PlacedBottle(placeholder, pSearch))
                pSearch->AddNamed(*placed, FolderPlace::Bottles, name);
        } else if (const std::optional<WString> prefix = PrefixIn(bottle)) {
            pSearch->Add({*prefix, FolderPlace::Bottles, {}, name});
        }
    }
}

// The bottles that library.yml names; each entry names its bottle's name and path (a bare name
// lives in the bottles folder).
void AddLibraryBottles(const WString& strData, const WString& strBottles, PrefixSearch* pSearch) {
    // A library.yml appears only once a game was added to the library.
    const WString library = JoinWinePath(strData, u"library.yml");
    const std::optional<Entries> entries = ReadEntries(library, false, true, pSearch);
    if (!entries)
        return;
    std::map<std::string, std::pair<std::string, std::string>> named;
    std::vector<std::string> order;
    for (const KeyedText& entry : *entries) {
        if (entry.keys.size() != 3 || entry.keys[1] != "bottle" ||
            (entry.keys[2] != "name" && entry.keys[2] != "path"))
            continue;
        if (named.find(entry.keys[0]) == named.end())
            order.push_back(entry.keys[0]);
        auto& bottle = named[entry.keys[0]];
        (entry.keys[2] == "name" ? bottle.first : bottle.second) = entry.value;
    }
    size_t count = 0;
    for (const std::string& key : order) {
        const auto& [name, path] = named[key];
        if (path.empty())
            continue;
        const std::optional<WString> at = path[0] == '/' || path[0] == '~'
                                              ? pSearch->LauncherPath(path)
                                              : JoinWinePath(strBottles, WideFromUtf8(path));
        if (!at)
            continue;
        ++count;
        pSearch->AddNamed(*at, FolderPlace::Bottles, WideFromUtf8(name.empty() ? path : name));
    }
    pSearch->FileRead(library, FolderPlace::Bottles, count);
}

// The folder of bottles that data.yml sets in place of the default one; none when it sets none.
std::optional<WString> CustomBottlesFolder(const WString& strData, PrefixSearch* pSearch) {
    // Bottles writes data.yml at its first start.
    const WString data = JoinWinePath(strData, u"data.yml");
    const std::optional<Entries> entries = ReadEntries(data, false, true, pSearch);
    if (!entries)
        return std::nullopt;
    std::optional<WString> custom;
    for (const KeyedText& entry : *entries) {
        if (KeysAre(entry, {"custom_bottles_path"}))
            custom = pSearch->LauncherPath(entry.value);
    }
    pSearch->FileRead(data, FolderPlace::Bottles, custom ? 1 : 0);
    return custom;
}

}  // namespace

void AddHeroicPrefixes(SearchScope, PrefixSearch* pSearch) {
    const WString& home = pSearch->Home();
    for (const WString& folder :
         LauncherFolders(pSearch->ConfigFolders(), kHeroicConfig, {kHeroicFlatpakConfig}, home))
        AddHeroicConfig(folder, pSearch);
    const WString standard = JoinWinePath(home, kHeroicDefaultPrefixes);
    pSearch->LookedIn(standard);
    AddHeroicFolder(standard, pSearch);
}

void AddLutrisPrefixes(SearchScope, PrefixSearch* pSearch) {
    const WString& home = pSearch->Home();
    std::vector<WString> settings = pSearch->ConfigFolders();
    const std::vector<WString>& data = pSearch->DataFolders();
    settings.insert(settings.end(), data.begin(), data.end());
    for (const WString& folder : LauncherFolders(
             settings, kLutrisGames, {kLutrisFlatpakGames[0], kLutrisFlatpakGames[1]}, home)) {
        for (const WString& name : SortedNames(folder)) {
            if (EndsWith(name, u".yml") || EndsWith(name, u".yaml"))
                AddLutrisGame(JoinWinePath(folder, name), LutrisSlug(name), pSearch);
        }
    }
    const WString standard = JoinWinePath(home, kLutrisDefaultPrefixes);
    pSearch->LookedIn(standard);
    AddPrefixesBelow(standard, FolderPlace::Lutris, 1, pSearch);
}

void AddBottlesPrefixes(SearchScope, PrefixSearch* pSearch) {
    for (const WString& folder : LauncherFolders(pSearch->DataFolders(), kBottlesData,
                                                 {kBottlesFlatpakData}, pSearch->Home())) {
        const WString bottles = JoinWinePath(folder, u"bottles");
        pSearch->LookedIn(bottles);
        if (!IsFolder(folder))
            continue;
        const std::optional<WString> custom = CustomBottlesFolder(folder, pSearch);
        AddLibraryBottles(folder, custom.value_or(bottles), pSearch);
        if (custom) {
            if (!PathExists(*custom))
                pSearch->Unreachable({*custom, FolderPlace::Bottles});
            AddBottlesIn(*custom, pSearch);
        }
        AddBottlesIn(bottles, pSearch);
    }
}

}  // namespace tessaly
