// What the search for Wine prefixes collects on its way: the prefixes, where it looked, and the
// launcher files it had to skip.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_exception.h"
#include "platform/regular_file.h"
#include "platform/wide_string.h"

namespace tessaly::cli {

// What holds a documents folder.
enum class FolderPlace {
    System,      // the documents folder of this system (Windows)
    WinePrefix,  // a Wine prefix ($WINEPREFIX, ~/.wine)
    SteamApp,    // the Proton prefix of one Steam app
    Heroic,      // a prefix of the Heroic Games Launcher
    Lutris,      // a prefix of a Lutris game
    Bottles,     // a bottle of Bottles
    Given        // a prefix named by --prefix or $TESSALY_PREFIXES
};

// Why a launcher's file, or a prefix the player named, added nothing.
enum class SearchProblem {
    FileMissing,     // a launcher's file is not where its launcher keeps it
    FileEmpty,       // it holds no byte
    FileTooLarge,    // longer than any such file (kMaxLauncherFileSize)
    FileNotRegular,  // a folder, FIFO or device in its place (kind says which); not read
    FileUnreadable,  // error says why
    FileMalformed,   // its text is not the JSON or YAML it should be
    GivenMissing,    // a prefix named by the player does not exist
    GivenNoPrefix    // it exists, but neither it nor a folder inside it is a prefix
};

// One thing the search skipped, with why.
struct SearchNote {
    WString strPath;
    SearchProblem problem;
    SpecialFile kind = SpecialFile::none;
    std::optional<CFileException> error{};  // for FileUnreadable
};

// A Wine prefix (the folder that holds drive_c) and who named it.
struct FoundPrefix {
    WString strPath;
    FolderPlace place;
    WString strSteamApp{};  // the app id, for FolderPlace::SteamApp
    WString strName{};      // the game or bottle, for Heroic, Lutris and Bottles
};

// Collects prefixes once each (by the resolved path, keeping the first launcher that named it),
// the places looked in, and notes on what was skipped.
class PrefixSearch {
  public:
    explicit PrefixSearch(WString strHome) : m_strHome(std::move(strHome)) {}

    const WString& Home() const { return m_strHome; }

    // A place where prefixes, or a launcher's files naming them, were looked for.
    void LookedIn(const WString& strPlace) { m_lookedIn.push_back(strPlace); }
    // Adds the prefix when it exists and was not found before.
    void Add(const FoundPrefix& prefix);
    void Note(SearchNote note) { m_notes.push_back(std::move(note)); }

    // The launcher file's text; none, with a note, when it cannot be read or is empty. A
    // missing file is noted only when bNoteMissing (its launcher's folder is there).
    std::optional<std::string> ReadFile(const WString& strPath, bool bNoteMissing);

    // A path as a launcher wrote it: absolute, or below the home folder with "~/"; none for
    // anything else, which would depend on where the command runs.
    std::optional<WString> LauncherPath(const std::string& utf8) const;

    const std::vector<FoundPrefix>& Prefixes() const { return m_prefixes; }
    const std::vector<WString>& Places() const { return m_lookedIn; }
    std::vector<SearchNote>& Notes() { return m_notes; }

  private:
    WString m_strHome;
    std::set<WString> m_seen;
    std::vector<FoundPrefix> m_prefixes;
    std::vector<WString> m_lookedIn;
    std::vector<SearchNote> m_notes;
};

// Paths below a folder seen from Linux; a base given with a trailing slash keeps only one.
WString JoinPath(WString base, const WString& strRelative);

// The names in a folder, sorted so that the search order is the same on every run.
std::vector<WString> SortedNames(const WString& strFolder);

// The prefix that a folder is: itself when it holds drive_c, its pfx/ when that does (Proton).
std::optional<WString> PrefixIn(const WString& strFolder);

// Each prefix in the folder and in the folders inside it, down to nDepth levels, named by its
// folder's name; false when none was found.
bool AddPrefixesBelow(const WString& strFolder, FolderPlace place, int nDepth,
                      PrefixSearch* pSearch);

}  // namespace tessaly::cli
