#include "locate/launcher_prefixes.h"

#include <map>

#include "platform/file_system.h"
#include "locate/json_subset.h"
#include "locate/yaml_subset.h"

namespace tessaly::cli {

namespace {

// Heroic's settings folder, native and Flatpak.
constexpr const char16_t* kHeroicConfigs[] = {
    u".config/heroic",
    u".var/app/com.heroicgameslauncher.hgl/config/heroic",
};
constexpr const char16_t* kHeroicDefaultPrefixes = u"Games/Heroic/Prefixes";

// Where Lutris keeps a YAML file per game: its older and newer folders, native and Flatpak.
constexpr const char16_t* kLutrisGames[] = {
    u".config/lutris/games",
    u".local/share/lutris/games",
    u".var/app/net.lutris.Lutris/config/lutris/games",
    u".var/app/net.lutris.Lutris/data/lutris/games",
};
constexpr const char16_t* kLutrisDefaultPrefixes = u"Games";

// Bottles' data folder, native and Flatpak: library.yml and bottles/ inside.
constexpr const char16_t* kBottlesData[] = {
    u".local/share/bottles",
    u".var/app/com.usebottles.bottles/data/bottles",
};

bool EndsWith(const WString& s, const char16_t* suffix) {
    const WString end = suffix;
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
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

// The folder a launcher named as a prefix (or, for Proton, the folder around pfx/).
void AddNamedPrefix(const std::string& utf8Path, FolderPlace place, PrefixSearch* pSearch) {
    const std::optional<WString> path = pSearch->LauncherPath(utf8Path);
    if (!path)
        return;
    if (const std::optional<WString> prefix = PrefixIn(*path)) {
        WString name = *path;
        while (name.size() > 1 && name.back() == u'/')
            name.pop_back();
        pSearch->Add({*prefix, place, {}, name.substr(name.find_last_of(u'/') + 1)});
    }
}

// The JSON file's strings, or none with a note on a text that is not JSON.
std::optional<std::vector<KeyedText>> ReadJson(const WString& strPath, bool bNoteMissing,
                                               PrefixSearch* pSearch) {
    const std::optional<std::string> text = pSearch->ReadFile(strPath, bNoteMissing);
    if (!text)
        return std::nullopt;
    std::optional<std::vector<KeyedText>> strings = ParseJsonStrings(*text);
    if (!strings)
        pSearch->Note({strPath, SearchProblem::FileMalformed});
    return strings;
}

// The YAML file's scalars, or none with a note on a text that is not YAML.
std::optional<std::vector<KeyedText>> ReadYaml(const WString& strPath, bool bNoteMissing,
                                               PrefixSearch* pSearch) {
    const std::optional<std::string> text = pSearch->ReadFile(strPath, bNoteMissing);
    if (!text)
        return std::nullopt;
    std::optional<std::vector<KeyedText>> scalars = ParseYamlScalars(*text);
    if (!scalars)
        pSearch->Note({strPath, SearchProblem::FileMalformed});
    return scalars;
}

}  // namespace

void AddHeroicPrefixes(PrefixSearch* pSearch) {
    const WString& home = pSearch->Home();
    std::vector<std::string> defaultFolders;
    for (const char16_t* config : kHeroicConfigs) {
        const WString folder = JoinPath(home, config);
        pSearch->LookedIn(folder);
        if (!IsFolder(folder))
            continue;
        const WString games = JoinPath(folder, u"GamesConfig");
        for (const WString& name : SortedNames(games)) {
            if (!EndsWith(name, u".json"))
                continue;
            // Listed, so a link to nothing is worth a note.
            const auto strings = ReadJson(JoinPath(games, name), true, pSearch);
            for (const KeyedText& entry : strings.value_or(std::vector<KeyedText>{})) {
                if (!entry.keys.empty() && entry.keys.back() == "winePrefix")
                    AddNamedPrefix(entry.value, FolderPlace::Heroic, pSearch);
            }
        }
        // Heroic always writes config.json: a folder without it is worth a note.
        const auto strings = ReadJson(JoinPath(folder, u"config.json"), true, pSearch);
        for (const KeyedText& entry : strings.value_or(std::vector<KeyedText>{})) {
            if (entry.keys.empty())
                continue;
            if (entry.keys.back() == "defaultWinePrefix")
                defaultFolders.push_back(entry.value);
            else if (entry.keys.back() == "winePrefix")
                AddNamedPrefix(entry.value, FolderPlace::Heroic, pSearch);
        }
    }
    // New games get a prefix inside the default folder, one level down or two ("default/<game>").
    for (const std::string& utf8 : defaultFolders) {
        if (const std::optional<WString> folder = pSearch->LauncherPath(utf8)) {
            pSearch->LookedIn(*folder);
            AddPrefixesBelow(*folder, FolderPlace::Heroic, 2, pSearch);
        }
    }
    const WString standard = JoinPath(home, kHeroicDefaultPrefixes);
    pSearch->LookedIn(standard);
    AddPrefixesBelow(standard, FolderPlace::Heroic, 2, pSearch);
}

void AddLutrisPrefixes(PrefixSearch* pSearch) {
    const WString& home = pSearch->Home();
    for (const char16_t* games : kLutrisGames) {
        const WString folder = JoinPath(home, games);
        pSearch->LookedIn(folder);
        for (const WString& name : SortedNames(folder)) {
            if (!EndsWith(name, u".yml") && !EndsWith(name, u".yaml"))
                continue;
            const auto scalars = ReadYaml(JoinPath(folder, name), true, pSearch);
            for (const KeyedText& entry : scalars.value_or(std::vector<KeyedText>{})) {
                if (entry.keys != std::vector<std::string>{"game", "prefix"})
                    continue;
                if (const std::optional<WString> path = pSearch->LauncherPath(entry.value)) {
                    if (const std::optional<WString> prefix = PrefixIn(*path))
                        pSearch->Add({*prefix, FolderPlace::Lutris, {}, LutrisSlug(name)});
                }
            }
        }
    }
    const WString standard = JoinPath(home, kLutrisDefaultPrefixes);
    pSearch->LookedIn(standard);
    AddPrefixesBelow(standard, FolderPlace::Lutris, 1, pSearch);
}

void AddBottlesPrefixes(PrefixSearch* pSearch) {
    const WString& home = pSearch->Home();
    for (const char16_t* data : kBottlesData) {
        const WString folder = JoinPath(home, data);
        const WString bottles = JoinPath(folder, u"bottles");
        pSearch->LookedIn(bottles);
        if (!IsFolder(folder))
            continue;
        // Each library entry names its bottle's name and path (a bare name lives in bottles/).
        std::map<std::string, std::pair<std::string, std::string>> named;
        std::vector<std::string> order;
        // A library.yml appears only once a game was added to the library.
        const auto scalars = ReadYaml(JoinPath(folder, u"library.yml"), false, pSearch);
        for (const KeyedText& entry : scalars.value_or(std::vector<KeyedText>{})) {
            if (entry.keys.size() != 3 || entry.keys[1] != "bottle" ||
                (entry.keys[2] != "name" && entry.keys[2] != "path"))
                continue;
            if (named.find(entry.keys[0]) == named.end())
                order.push_back(entry.keys[0]);
            auto& bottle = named[entry.keys[0]];
            (entry.keys[2] == "name" ? bottle.first : bottle.second) = entry.value;
        }
        for (const std::string& key : order) {
            const auto& [name, path] = named[key];
            if (path.empty())
                continue;
            const std::optional<WString> at = path[0] == '/' || path[0] == '~'
                                                  ? pSearch->LauncherPath(path)
                                                  : JoinPath(bottles, WideFromUtf8(path));
            if (!at)
                continue;
            if (const std::optional<WString> prefix = PrefixIn(*at))
                pSearch->Add(
                    {*prefix, FolderPlace::Bottles, {}, WideFromUtf8(name.empty() ? path : name)});
        }
        AddPrefixesBelow(bottles, FolderPlace::Bottles, 1, pSearch);
    }
}

}  // namespace tessaly::cli
