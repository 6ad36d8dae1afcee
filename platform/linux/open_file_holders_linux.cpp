#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/open_file_holders.h"

namespace tessaly {

namespace {

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

bool IsNumber(const char* name) {
    if (!*name)
        return false;
    for (; *name; ++name)
        if (!std::isdigit(static_cast<unsigned char>(*name)))
            return false;
    return true;
}

// Whether any descriptor of the process is the file; processes that may not be looked at are not.
bool ProcessHolds(const std::string& procFolder, const FileIdentity& identity) {
    const std::string fdFolder = procFolder + "/fd";
    DirPtr fds(::opendir(fdFolder.c_str()));
    if (!fds)
        return false;
    while (const dirent* entry = ::readdir(fds.get())) {
        if (!IsNumber(entry->d_name))
            continue;
        // stat follows the descriptor's link to the open file itself, sockets and pipes included.
        struct stat st {};
        const std::string fd = fdFolder + "/" + entry->d_name;
        if (::stat(fd.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_dev) == identity.nDevice &&
            static_cast<uint64_t>(st.st_ino) == identity.nFile)
            return true;
    }
    return false;
}

WString CommandName(const std::string& procFolder) {
    std::ifstream comm(procFolder + "/comm");
    std::string name;
    std::getline(comm, name);
    return WideFromUtf8(name);
}

}  // namespace

std::vector<FileHolder> FindOtherProcessesHolding(const WString& strPath) {
    std::vector<FileHolder> holders;
    const std::optional<FileIdentity> identity = QueryFileIdentity(strPath);
    DirPtr proc(::opendir("/proc"));
    if (!identity || !proc)
        return holders;
    const std::string self = std::to_string(::getpid());
    while (const dirent* entry = ::readdir(proc.get())) {
        if (!IsNumber(entry->d_name) || self == entry->d_name)
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        if (ProcessHolds(folder, *identity))
            holders.push_back(
                FileHolder{static_cast<uint32_t>(std::stoul(entry->d_name)), CommandName(folder)});
    }
    return holders;
}

}  // namespace tessaly
