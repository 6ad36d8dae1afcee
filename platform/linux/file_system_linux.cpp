#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/linux/file_state_linux.h"

namespace tessaly {

bool PathExists(const WString& strPath) {
    struct stat st {};
    return !strPath.empty() && ::stat(Utf8FromWide(strPath).c_str(), &st) == 0;
}

std::optional<uint64_t> QueryFileSize(const WString& strPath) {
    struct stat st {};
    if (strPath.empty() || ::stat(Utf8FromWide(strPath).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

bool RemoveFile(const WString& strPath) {
    return !strPath.empty() && ::unlink(Utf8FromWide(strPath).c_str()) == 0;
}

std::optional<std::vector<WString>> ListDirectory(const WString& strFolder) {
    struct Closer {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, Closer> dir(::opendir(Utf8FromWide(strFolder).c_str()));
    if (!dir)
        return std::nullopt;
    std::vector<WString> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(WideFromUtf8(name));
    }
    return names;
}

std::optional<int64_t> QueryFileModifiedTime(const WString& strPath) {
    struct stat st {};
    if (strPath.empty() || ::stat(Utf8FromWide(strPath).c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<int64_t>(st.st_mtime);
}

std::optional<int64_t> QueryFileModifiedNanoseconds(const WString& strPath) {
    struct stat st {};
    if (strPath.empty() || ::stat(Utf8FromWide(strPath).c_str(), &st) != 0)
        return std::nullopt;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::optional<WString> ResolvePath(const WString& strPath) {
    if (strPath.empty())
        return std::nullopt;
    std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(Utf8FromWide(strPath).c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return WideFromUtf8(resolved.get());
}

std::optional<WString> ReadLinkTarget(const WString& strPath) {
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(Utf8FromWide(strPath).c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size())
        return std::nullopt;
    target.resize(static_cast<size_t>(n));
    return WideFromUtf8(target);
}

// A POSIX system takes a name as it is spelled, and keeps no device names in every folder.
WString SystemPathName(const WString& strPath) {
    return strPath;
}

bool IsReservedDeviceName(const WString&) {
    return false;
}

}  // namespace tessaly

namespace tessaly {

FileState StateOf(const struct stat& st) {
    return FileState{
        FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)},
        static_cast<uint64_t>(st.st_size),
        static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

PathKind QueryPathKind(const WString& strPath) {
    struct stat st {};
    if (strPath.empty() || ::lstat(Utf8FromWide(strPath).c_str(), &st) != 0)
        return PathKind::Missing;
    if (S_ISLNK(st.st_mode))
        return PathKind::Link;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    return S_ISREG(st.st_mode) ? PathKind::File : PathKind::Other;
}

std::optional<FileIdentity> QueryFileIdentity(const WString& strPath) {
    struct stat st {};
    if (strPath.empty() || ::stat(Utf8FromWide(strPath).c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

void ReplaceFileWith(const WString& strNew, const WString& strTarget) {
    if (::rename(Utf8FromWide(strNew).c_str(), Utf8FromWide(strTarget).c_str()) != 0) {
        const int error = errno;
        // The file that is missing is the one to be put in place, not the name it goes to.
        const bool bNewMissing = error == ENOENT && QueryPathKind(strNew) == PathKind::Missing;
        throw CFileException(FileErrorCauseFromOsError(error), CFileException::opRename,
                             bNewMissing ? strNew : strTarget, error);
    }
}

bool ExchangeFiles(const WString& strA, const WString& strB) {
    if (::renameat2(AT_FDCWD, Utf8FromWide(strA).c_str(), AT_FDCWD, Utf8FromWide(strB).c_str(),
                    RENAME_EXCHANGE) == 0)
        return true;
    const int error = errno;
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP)
        return false;
    throw CFileException(FileErrorCauseFromOsError(error), CFileException::opRename, strA, error);
}

std::optional<FileState> QueryFileState(const WString& strPath) {
    struct stat st {};
    if (strPath.empty() || ::stat(Utf8FromWide(strPath).c_str(), &st) != 0)
        return std::nullopt;
    return StateOf(st);
}

void FlushFolder(const WString& strFolder) {
    const int fd = ::open(Utf8FromWide(strFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throw CFileException(FileErrorCauseFromOsError(error), CFileException::opOpen, strFolder,
                             error);
    }
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // EINVAL and ENOTSUP: the file system keeps no folder to flush (some network and FUSE ones).
    if (error != 0 && error != EINVAL && error != ENOTSUP && error != EOPNOTSUPP)
        throw CFileException(FileErrorCauseFromOsError(error), CFileException::opWrite, strFolder,
                             error);
}

bool IsWriteProtected(const WString& strPath) {
    const std::string path = Utf8FromWide(strPath);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // A rename would replace a file that may not be written; ask as the file's own open would.
    return ::access(path.c_str(), W_OK) != 0 && errno != ENOENT;
}

bool MakeWritable(const WString& strPath) {
    const std::string path = Utf8FromWide(strPath);
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ((st.st_mode & S_IWUSR) || ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0);
}

void MakeFolders(const WString& strFolder, CFileException::Operation operation) {
    const std::string path = Utf8FromWide(strFolder);
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST)
            continue;
        const int error = errno;
        throw CFileException(FileErrorCauseFromOsError(error), operation, WideFromUtf8(part),
                             error);
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw CFileException(CFileException::badPath, operation, strFolder);
}

}  // namespace tessaly
