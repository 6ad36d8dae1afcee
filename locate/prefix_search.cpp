/*
 * Gathers the Wine prefixes that launcher readers find into one list without duplicates, and keeps
 * apart the places that could not be reached and the problems met in reading settings files. Paths
 * come from a launcher's text through LauncherPath, or from walking folders with AddPrefixesBelow;
 * PrefixIn decides whether a folder is a prefix, and Add has the last word by file identity. The
 * order of the calls matters, since the first find of a prefix or unreachable path is the one
 * kept.
 */
#include "locate/prefix_search.h"

#include <algorithm>

#include "locate/launcher_file.h"
#include "platform/file_system.h"

namespace tessaly {

namespace {

// The XDG folder when the variable holds an absolute path, then the default below the home
// folder; one of them when both are the same.
std::vector<WString> XdgFolders(const WString& strVariable, const WString& strHome,
                                const char16_t* szDefault) {
    std::vector<WString> folders;
    if (!strVariable.empty() && strVariable[0] == u'/')
        folders.push_back(strVariable);
    if (!strHome.empty()) {
        const WString standard = JoinWinePath(strHome, szDefault);
        // Joining with an empty name leaves exactly one slash at the end, so "/home/a/.config/"
        // and "/home/a/.config" compare equal.
        if (folders.empty() || JoinWinePath(folders[0], u"") != JoinWinePath(standard, u""))
            folders.push_back(standard);
    }
    return folders;
}

}  // namespace

WString LastName(WString path) {
    while (path.size() > 1 && path.back() == u'/')
        path.pop_back();
    const size_t slash = path.find_last_of(u'/');
    return slash == WString::npos ? path : path.substr(slash + 1);
}

// The folder lists read m_strHome because strHome has been moved from; m_strHome must therefore
// stay declared before them in the class.
PrefixSearch::PrefixSearch(WString strHome, WString strConfigHome, WString strDataHome)
    : m_strHome(std::move(strHome)),
      m_configFolders(XdgFolders(strConfigHome, m_strHome, u".config")),
      m_dataFolders(XdgFolders(strDataHome, m_strHome, u".local/share")) {}

void PrefixSearch::Unreachable(UnreachablePlace place) {
    for (const UnreachablePlace& listed : m_unreachable) {
        if (listed.strPath == place.strPath)
            return;
    }
    m_unreachable.push_back(std::move(place));
}

void PrefixSearch::AddNamed(const WString& strPath, FolderPlace launcher, const WString& strName) {
    // A folder that exists but holds no drive_c is passed over without a note; only an absent path
    // is listed as unreachable.
    if (!PathExists(strPath))
        Unreachable({strPath, launcher, strName});
    else if (const std::optional<WString> prefix = PrefixIn(strPath))
        Add({*prefix, launcher, {}, strName});
}

WString JoinWinePath(WString base, const WString& strRelative) {
    while (base.size() > 1 && base.back() == u'/')
        base.pop_back();
    return base + u"/" + strRelative;
}

std::vector<WString> SortedNames(const WString& strFolder) {
    return SortedNames(OpenFolder(strFolder));
}

std::vector<WString> SortedNames(const OpenFolder& folder) {
    // A folder that cannot be listed counts as empty. Sorting makes the search order independent
    // of the file system's.
    std::vector<WString> names = folder.List().value_or(std::vector<WString>{});
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<WString> PrefixIn(const WString& strFolder) {
    if (IsFolder(JoinWinePath(strFolder, u"drive_c")))
        return strFolder;
    if (IsFolder(JoinWinePath(strFolder, u"pfx/drive_c")))
        return JoinWinePath(strFolder, u"pfx");
    return std::nullopt;
}

// True when a prefix was found, even if Add dropped it as a duplicate. A prefix is not searched
// further, and it is named after strFolder, so one in "42/pfx" is called "42". With nDepth 1, the
// folder and its direct entries are looked at.
bool AddPrefixesBelow(const WString& strFolder, FolderPlace place, int nDepth,
                      PrefixSearch* pSearch) {
    if (const std::optional<WString> prefix = PrefixIn(strFolder)) {
        pSearch->Add({*prefix, place, {}, LastName(strFolder)});
        return true;
    }
    bool found = false;
    if (nDepth > 0) {
        // The |= runs the call for every entry; a short-circuiting || would stop at the first
        // find.
        for (const WString& name : SortedNames(strFolder))
            found |= AddPrefixesBelow(JoinWinePath(strFolder, name), place, nDepth - 1, pSearch);
    }
    return found;
}

void PrefixSearch::Add(const FoundPrefix& prefix) {
    Add(prefix, QueryFileIdentity(prefix.strPath));
}

void PrefixSearch::Add(const FoundPrefix& prefix, const std::optional<FileIdentity>& identity) {
    // A path without an identity is dropped, as it could not be told from one already seen.
    if (!identity || !m_seen.insert({identity->nDevice, identity->nFile}).second)
        return;
    m_prefixes.push_back(prefix);
}

std::optional<std::string> PrefixSearch::ReadFile(const WString& strPath, bool bNoteMissing) {
    LauncherFile file = ReadLauncherFile(strPath);
    switch (file.outcome) {
        case LauncherFile::read:
            return std::move(file.text);
        case LauncherFile::missing:
            // Many launcher files are optional, so absence is noted only on request; the other
            // failures are always noted.
            if (bNoteMissing)
                Note({strPath, SearchProblem::FileMissing});
            break;
        case LauncherFile::empty:
            Note({strPath, SearchProblem::FileEmpty});
            break;
        case LauncherFile::tooLarge:
            Note({strPath, SearchProblem::FileTooLarge});
            break;
        case LauncherFile::notAFile:
            Note({strPath, SearchProblem::FileNotRegular, file.kind});
            break;
        case LauncherFile::failed:
            Note({strPath, SearchProblem::FileUnreadable, SpecialFile::none, file.error});
            break;
    }
    return std::nullopt;
}

std::optional<WString> PrefixSearch::LauncherPath(const std::string& utf8) const {
    if (!utf8.empty() && utf8[0] == '/')
        return WideFromUtf8(utf8);
    // Dropping only the "~" keeps the slash: "~/Games" under "/home/a" gives "/home/a/Games".
    // Relative paths and "~name" give none.
    if (!m_strHome.empty() && (utf8 == "~" || utf8.compare(0, 2, "~/") == 0))
        return m_strHome + WideFromUtf8(utf8.substr(1));
    return std::nullopt;
}

}  // namespace tessaly
