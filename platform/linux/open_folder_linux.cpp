#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/open_folder.h"

namespace tessaly {

namespace {

// Opened for reading its entries; O_DIRECTORY refuses anything but a folder.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// The Linux directory entry as getdents64 returns it.
struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

}  // namespace

OpenFolder::OpenFolder(const WString& strPath) {
    if (!strPath.empty())
        m_fd = ::open(Utf8FromWide(strPath).c_str(), kFolderFlags);
}

OpenFolder::OpenFolder(const OpenFolder& parent, const WString& strRelative) {
    if (parent.m_fd >= 0 && !strRelative.empty())
        m_fd = ::openat(parent.m_fd, Utf8FromWide(strRelative).c_str(), kFolderFlags);
}

OpenFolder::~OpenFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

OpenFolder::OpenFolder(OpenFolder&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
    std::swap(m_fd, other.m_fd);
    return *this;
}

std::optional<std::vector<WString>> OpenFolder::List() const {
    if (m_fd < 0)
        return std::nullopt;
    // Read straight from the open folder (opendir would open it again and ask its size first).
    alignas(8) char buffer[32768];
    std::vector<WString> names;
    for (;;) {
        const long n = ::getdents64(m_fd, buffer, sizeof buffer);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return names;
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + at);
            const char* name = entry->d_name;
            if (!(name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))))
                names.push_back(WideFromUtf8(name));
            at += entry->d_reclen;
        }
    }
}

std::optional<FileIdentity> OpenFolder::IdentityOf(const WString& strRelative) const {
    struct stat st {};
    if (m_fd < 0 || strRelative.empty() ||
        ::fstatat(m_fd, Utf8FromWide(strRelative).c_str(), &st, 0) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool OpenFolder::Exists(const WString& strRelative) const {
    struct stat st {};
    return m_fd >= 0 && !strRelative.empty() &&
           ::fstatat(m_fd, Utf8FromWide(strRelative).c_str(), &st, 0) == 0;
}

}  // namespace tessaly
