// A folder held open, so that names below it are looked up from it rather than from the root:
// the system walks only the components below the folder, not the whole path each time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/file_identity.h"
#include "platform/wide_string.h"

namespace tessaly {

// An open folder; the names given to it are relative paths below it ('/' between components).
class OpenFolder {
  public:
    // Opens the folder at the path, links followed; not open when it cannot be opened.
    explicit OpenFolder(const WString& strPath);
    // Opens the folder at the relative path below an open one.
    OpenFolder(const OpenFolder& parent, const WString& strRelative);
    ~OpenFolder();
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    // The names in the folder, without "." and "..", in no particular order; none when it cannot
    // be listed.
    std::optional<std::vector<WString>> List() const;
    // Which file the relative path names, links followed; none when it names none.
    std::optional<FileIdentity> IdentityOf(const WString& strRelative) const;
    // True when the relative path's attributes can be read; a folder counts.
    bool Exists(const WString& strRelative) const;

  private:
#ifdef _WIN32
    WString m_strPath;  // Windows looks up whole paths: the folder's path, empty when not open
    bool m_bOpen = false;
#else
    int m_fd = -1;
#endif
};

}  // namespace tessaly
