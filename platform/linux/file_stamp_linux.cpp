#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_stamp.h"

namespace tessaly {

namespace {

int Descriptor(const CFile& file) {
    return static_cast<int>(file.NativeHandle());
}

}  // namespace

std::optional<FileStamp> QueryFileStamp(const CFile& file) {
    struct stat st {};
    if (::fstat(Descriptor(file), &st) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.nMode = st.st_mode & 07777;
    stamp.nOwner = st.st_uid;
    stamp.nGroup = st.st_gid;
    stamp.nModifiedSeconds = st.st_mtim.tv_sec;
    stamp.nModifiedNanos = static_cast<uint32_t>(st.st_mtim.tv_nsec);
    stamp.nChangedSeconds = st.st_ctim.tv_sec;
    return stamp;
}

bool GiveOwnership(CFile& file, const FileStamp& stamp) {
    const int fd = Descriptor(file);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    bool bAll = true;
    if (st.st_uid != stamp.nOwner || st.st_gid != stamp.nGroup) {
        // Where the owner may not be given, the group alone may still be one of the player's.
        if (::fchown(fd, stamp.nOwner, stamp.nGroup) != 0) {
            bAll = false;
            if (st.st_gid != stamp.nGroup)
                ::fchown(fd, static_cast<uid_t>(-1), stamp.nGroup);
        }
    }
    // After the owner: a change of owner may clear the set-id bits.
    const mode_t mode = bAll ? stamp.nMode : stamp.nMode & 0777;
    if (::fchmod(fd, mode) != 0)
        bAll = false;
    return bAll;
}

bool GiveModifiedTime(CFile& file, const FileStamp& stamp) {
    const struct timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(stamp.nModifiedSeconds), static_cast<long>(stamp.nModifiedNanos)}};
    return ::futimens(Descriptor(file), times) == 0;
}

}  // namespace tessaly
