#include "tools/cli/save_locator.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/regular_file.h"
#include "platform/user_folders.h"
#include "tools/cli/library_folders.h"

namespace tessaly::cli {

namespace {

// No real libraryfolders.vdf comes near this; a larger file is read only this far.
constexpr uint32_t kMaxLibraryFileSize = 1 << 20;

// Steam's folders below the home folder: the native install, the link it makes to it, Flatpak.
constexpr const char16_t* kSteamRoots[] = {
    u".steam/steam",
    u".local/share/Steam",
    u".var/app/com.valvesoftware.Steam/.local/share/Steam",
};

// Paths inside prefixes are Linux paths; a base given with a trailing slash keeps only one.
WString Join(WString base, const WString& strRelative) {
    while (base.size() > 1 && base.back() == u'/')
        base.pop_back();
    return base + u"/" + strRelative;
}

// The save suffix with the separators of a path inside a Wine prefix seen from Linux.
WString PosixSuffix(const char16_t* suffix) {
    WString s = suffix;
    std::replace(s.begin(), s.end(), u'\\', u'/');
    return s;
}

// Sorted so that the listing, and so the search order, is the same on every run.
std::vector<WString> SortedNames(const WString& strFolder) {
    std::vector<WString> names = ListDirectory(strFolder).value_or(std::vector<WString>{});
    std::sort(names.begin(), names.end());
    return names;
}

// The libraries a Steam root lists beside itself; none when it has no readable list.
std::vector<std::string> ReadLibraryFolders(const WString& strSteamRoot) {
    const WString path = Join(strSteamRoot, u"steamapps/libraryfolders.vdf");
    try {
        // A FIFO or device in its place would block or never end: such a file is not read.
        CFile file;
        SpecialFile kind = SpecialFile::none;
        if (!OpenRegularFile(file, path, &kind))
            return {};
        const uint64_t length = std::min<uint64_t>(file.GetLength(), kMaxLibraryFileSize);
        std::string text(static_cast<size_t>(length), '\0');
        text.resize(file.Read(text.data(), static_cast<uint32_t>(length)));
        return ParseLibraryFolders(text);
    } catch (const CFileException&) {
        return {};  // no Steam here, or a file that cannot be read: nothing to add
    }
}

// Collects folders once each, by the resolved path, keeping the first name seen.
template <typename Folder>
class FolderSet {
  public:
    bool Add(const Folder& folder) {
        const std::optional<WString> resolved = ResolvePath(PathOf(folder));
        if (!resolved || !m_seen.insert(*resolved).second)
            return false;
        m_folders.push_back(folder);
        return true;
    }
    const std::vector<Folder>& Folders() const { return m_folders; }

  private:
    static const WString& PathOf(const WString& strPath) { return strPath; }
    static const WString& PathOf(const SearchFolder& folder) { return folder.strPath; }

    std::set<WString> m_seen;
    std::vector<Folder> m_folders;
};

// Every user of a prefix may have a Documents folder; Wine makes one per user plus Public.
void AddWinePrefix(const WString& strPrefix, FolderSet<SearchFolder>* pDocuments) {
    if (strPrefix.empty())
        return;
    const WString users = Join(strPrefix, u"drive_c/users");
    for (const WString& user : SortedNames(users))
        pDocuments->Add({Join(Join(users, user), u"Documents"), FolderPlace::WinePrefix, {}});
}

// Each Steam root and the libraries it lists, once each, roots first.
std::vector<WString> SteamLibraries(const WString& strHome) {
    FolderSet<WString> libraries;
    if (strHome.empty())
        return {};
    for (const char16_t* root : kSteamRoots) {
        const WString steam = Join(strHome, root);
        libraries.Add(steam);
        for (const std::string& folder : ReadLibraryFolders(steam))
            libraries.Add(WideFromUtf8(folder));
    }
    return libraries.Folders();
}

}  // namespace

SearchRoots SystemSearchRoots() {
    SearchRoots roots;
    roots.strDocuments = DocumentsFolder();
    if (roots.strDocuments.empty()) {
        roots.strHome = HomeFolder();
        roots.strWinePrefix = EnvironmentVariable("WINEPREFIX");
    }
    return roots;
}

std::vector<SearchFolder> FindDocumentsFolders(const SearchRoots& roots) {
    if (!roots.strDocuments.empty())
        return {{roots.strDocuments, FolderPlace::System, {}}};
    FolderSet<SearchFolder> documents;
    AddWinePrefix(roots.strWinePrefix, &documents);
    if (!roots.strHome.empty())
        AddWinePrefix(Join(roots.strHome, u".wine"), &documents);
    for (const WString& library : SteamLibraries(roots.strHome)) {
        const WString compat = Join(library, u"steamapps/compatdata");
        for (const WString& app : SortedNames(compat))
            documents.Add({Join(Join(compat, app), u"pfx/drive_c/users/steamuser/Documents"),
                           FolderPlace::SteamApp, app});
    }
    return documents.Folders();
}

std::vector<SaveLocation> LocateSaves(const SearchRoots& roots) {
    // The documents folder of Windows takes the suffixes as the dialog does; inside a prefix
    // seen from Linux the separators are slashes.
    const bool windows = !roots.strDocuments.empty();
    std::vector<SaveLocation> locations;
    const std::vector<SearchFolder> folders = FindDocumentsFolders(roots);
    for (size_t i = 0; i < folders.size(); ++i) {
        for (const EditionFacts& facts : kEditions) {
            const WString path = folders[i].strPath + (windows ? WString(facts.szSaveSuffix)
                                                               : PosixSuffix(facts.szSaveSuffix));
            const bool exists = QueryFileSize(path).has_value();
            const size_t slash = path.find_last_of(windows ? u"\\" : u"/");
            locations.push_back(
                {facts.id, path, i, exists, exists || PathExists(path.substr(0, slash)),
                 exists || PathExists(path), folders[i].place, folders[i].strSteamApp});
        }
    }
    return locations;
}

PairChoice ChooseSavePair(const std::vector<SaveLocation>& locations, ConversionDirection direction,
                          WString* pSource, WString* pTarget) {
    const Edition source = SourceEdition(direction);
    const Edition into = TargetEdition(direction);
    const SaveLocation* found = nullptr;
    for (const SaveLocation& location : locations) {
        if (location.expected != source || !location.bExists)
            continue;
        if (found)
            return PairChoice::SeveralSources;
        found = &location;
    }
    if (!found)
        return PairChoice::NoSource;
    const SaveLocation* target = nullptr;
    for (const SaveLocation& location : locations) {
        if (location.expected != into || location.nFolder != found->nFolder)
            continue;
        target = &location;
    }
    if (!target)
        return PairChoice::TargetElsewhere;
    for (const SaveLocation& location : locations) {
        if (location.expected == into && location.bExists && &location != target)
            return PairChoice::TargetElsewhere;
    }
    *pSource = found->strPath;
    *pTarget = target->strPath;
    return target->bFolderExists ? PairChoice::Chosen : PairChoice::NoTargetFolder;
}

EditionSaveChoice ChooseEditionSave(const std::vector<SaveLocation>& locations, Edition edition,
                                    WString* pPath) {
    const SaveLocation* found = nullptr;
    for (const SaveLocation& location : locations) {
        if (location.expected != edition || !location.bExists)
            continue;
        if (found)
            return EditionSaveChoice::SeveralSaves;
        found = &location;
    }
    if (found) {
        *pPath = found->strPath;
        return EditionSaveChoice::Chosen;
    }
    // No save of it yet: where the conversion into this edition would put one, beside the only
    // save of the other edition (a restore may still find a backup there, history a record).
    for (const DirectionFacts& into : kDirections) {
        WString source, target;
        if (into.target == edition &&
            ChooseSavePair(locations, into.id, &source, &target) == PairChoice::Chosen) {
            *pPath = target;
            return EditionSaveChoice::Chosen;
        }
    }
    return EditionSaveChoice::NoSave;
}

}  // namespace tessaly::cli
