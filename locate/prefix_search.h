// What the search for Wine prefixes collects on its way: the prefixes, the launcher files it read
// and what each named, the places it searched without one, what a launcher names that is not
// there now, and the launcher files it had to skip.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "locate/keyed_text.h"
#include "locate/launchers.h"
#include "platform/file_exception.h"
#include "platform/file_identity.h"
#include "platform/open_folder.h"
#include "platform/regular_file.h"
#include "platform/wide_string.h"

namespace tessaly {

// Which documents folders a search lists: all of them (what locate tells), or only those that
// hold the game's own folder, of players' users (not Wine's shared Public, where the game never
// saves), which are all that the saves and the places for a first save need (fewer looks at each
// prefix: follow, at every start of the game).
enum class SearchScope { EveryFolder, GameFolders };

// Why a launcher's file, or a prefix the player named, added nothing.
enum class SearchProblem {
    FileMissing,       // a launcher's file is not where its launcher keeps it
    FileEmpty,         // it holds no byte
    FileTooLarge,      // longer than any such file (kMaxLauncherFileSize)
    FileNotRegular,    // a folder, FIFO or device in its place (kind says which); not read
    FileUnreadable,    // error says why
    FileMalformed,     // its text is not the list, JSON or YAML its launcher writes
    FileBeyondBounds,  // it nests deeper, or repeats more through aliases, than any launcher's
    GivenMissing,      // a prefix named by the player does not exist
    GivenNoPrefix      // it exists, but neither it nor a folder inside it is a prefix
};

// The note for a launcher's file whose text could not be read (not TextFault::None).
inline SearchProblem ProblemOf(TextFault fault) {
    return fault == TextFault::BeyondBounds ? SearchProblem::FileBeyondBounds
                                            : SearchProblem::FileMalformed;
}

// One thing the search skipped, with why.
struct SearchNote {
    WString strPath;
    SearchProblem problem;
    SpecialFile kind = SpecialFile::none;
    CFileException error{CFileException::none, CFileException::opOpen, {}};
};

// A Wine prefix (the folder that holds drive_c) and who named it.
struct FoundPrefix {
    WString strPath;
    FolderPlace place;
    WString strSteamApp{};  // the app id, for FolderPlace::SteamApp
    WString strName{};      // the game or bottle, for Heroic, Lutris and Bottles
};

// A launcher's file that was read, and how many places it names: prefixes, or folders of them
// (for Steam's library list, FolderPlace::SteamApp, its libraries).
struct LauncherFileRead {
    WString strPath;
    FolderPlace launcher;
    size_t nNamed = 0;
};

// A prefix, library or folder of bottles that a launcher names but that is not there now: on a
// card or drive that is not mounted, or removed.
struct UnreachablePlace {
    WString strPath;
    FolderPlace launcher;
    WString strName{};  // the game or bottle, when the launcher names one
};

// Collects prefixes once each (by the folder's identity, keeping the first launcher that named it),
// the places looked in, and notes on what was skipped.
class PrefixSearch {
  public:
    // strConfigHome and strDataHome: $XDG_CONFIG_HOME and $XDG_DATA_HOME, empty when unset.
    explicit PrefixSearch(WString strHome, WString strConfigHome = {}, WString strDataHome = {});

    const WString& Home() const { return m_strHome; }
    // Where the launchers keep their settings ($XDG_CONFIG_HOME, then ~/.config) and their data
    // ($XDG_DATA_HOME, then ~/.local/share): a launcher honours the variable, yet files from
    // before it was set stay in the default folder. Each folder once; a relative variable,
    // which the launchers ignore, is left out.
    const std::vector<WString>& ConfigFolders() const { return m_configFolders; }
    const std::vector<WString>& DataFolders() const { return m_dataFolders; }

    // A place searched for prefixes without a launcher's file naming it.
    void LookedIn(const WString& strPlace) { m_lookedIn.push_back(strPlace); }
    // A launcher's file that was read, naming nNamed places.
    void FileRead(const WString& strPath, FolderPlace launcher, size_t nNamed) {
        m_filesRead.push_back({strPath, launcher, nNamed});
    }
    // The prefix a launcher names: added when it is one, listed as not reachable when nothing is
    // there.
    void AddNamed(const WString& strPath, FolderPlace launcher, const WString& strName);
    // A place a launcher names that is not there now; listed once, as the first launcher named it.
    void Unreachable(UnreachablePlace place);
    // Adds the prefix when it exists and was not found before.
    void Add(const FoundPrefix& prefix);
    // The same with its folder's identity already looked up (none: it does not exist).
    void Add(const FoundPrefix& prefix, const std::optional<FileIdentity>& identity);
    // Adds the prefix without looking whether it exists or was found before under another name.
    void AddUnlooked(const FoundPrefix& prefix) { m_prefixes.push_back(prefix); }
    void Note(SearchNote note) { m_notes.push_back(std::move(note)); }

    // The launcher file's text; none, with a note, when it cannot be read or is empty. A
    // missing file is noted only when bNoteMissing (its launcher's folder is there).
    std::optional<std::string> ReadFile(const WString& strPath, bool bNoteMissing);

    // A path as a launcher wrote it: absolute, or below the home folder with "~/"; none for
    // anything else, which would depend on where the command runs.
    std::optional<WString> LauncherPath(const std::string& utf8) const;

    const std::vector<FoundPrefix>& Prefixes() const { return m_prefixes; }
    const std::vector<WString>& Places() const { return m_lookedIn; }
    std::vector<LauncherFileRead>& FilesRead() { return m_filesRead; }
    std::vector<UnreachablePlace>& UnreachablePlaces() { return m_unreachable; }
    std::vector<SearchNote>& Notes() { return m_notes; }

  private:
    WString m_strHome;
    std::vector<WString> m_configFolders;
    std::vector<WString> m_dataFolders;
    std::vector<LauncherFileRead> m_filesRead;
    std::vector<UnreachablePlace> m_unreachable;
    std::set<std::pair<uint64_t, uint64_t>> m_seen;  // the prefixes' folders' identities
    std::vector<FoundPrefix> m_prefixes;
    std::vector<WString> m_lookedIn;
    std::vector<SearchNote> m_notes;
};

// A path below a folder seen from Linux (a Wine prefix, a launcher's folder): joined with '/'
// whatever this system's separator, unlike JoinPath; a base given with a trailing slash keeps
// only one.
WString JoinWinePath(WString base, const WString& strRelative);

// The names in a folder, sorted so that the search order is the same on every run.
std::vector<WString> SortedNames(const WString& strFolder);
std::vector<WString> SortedNames(const OpenFolder& folder);

// The prefix that a folder is: itself when it holds drive_c, its pfx/ when that does (Proton).
std::optional<WString> PrefixIn(const WString& strFolder);

// The last name of a path, which for a launcher's prefix is usually the game's.
WString LastName(WString path);

// Each prefix in the folder and in the folders inside it, down to nDepth levels, named by its
// folder's name; false when none was found.
bool AddPrefixesBelow(const WString& strFolder, FolderPlace place, int nDepth,
                      PrefixSearch* pSearch);

}  // namespace tessaly
