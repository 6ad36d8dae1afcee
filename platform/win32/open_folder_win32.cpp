#include <utility>

#include "platform/file_system.h"
#include "platform/open_folder.h"

namespace tessaly {

namespace {

WString Below(const WString& strFolder, const WString& strRelative) {
    return strFolder + u"\\" + strRelative;
}

}  // namespace

// Windows looks paths up whole: the folder is its path, open when it names a folder.
OpenFolder::OpenFolder(const WString& strPath) : m_strPath(strPath), m_bOpen(IsFolder(strPath)) {}

OpenFolder::OpenFolder(const OpenFolder& parent, const WString& strRelative)
    : m_strPath(Below(parent.m_strPath, strRelative)),
      m_bOpen(parent.m_bOpen && !strRelative.empty() && IsFolder(m_strPath)) {}

OpenFolder::~OpenFolder() = default;

OpenFolder::OpenFolder(OpenFolder&& other) noexcept
    : m_strPath(std::move(other.m_strPath)), m_bOpen(std::exchange(other.m_bOpen, false)) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
    m_strPath = std::move(other.m_strPath);
    m_bOpen = std::exchange(other.m_bOpen, false);
    return *this;
}

std::optional<std::vector<WString>> OpenFolder::List() const {
    if (!m_bOpen)
        return std::nullopt;
    return ListDirectory(m_strPath);
}

std::optional<FileIdentity> OpenFolder::IdentityOf(const WString& strRelative) const {
    if (!m_bOpen || strRelative.empty())
        return std::nullopt;
    return QueryFileIdentity(Below(m_strPath, strRelative));
}

bool OpenFolder::Exists(const WString& strRelative) const {
    return m_bOpen && !strRelative.empty() && PathExists(Below(m_strPath, strRelative));
}

}  // namespace tessaly
