#include "platform/win32/reparse_points_win32.h"

#include <algorithm>

namespace tessaly::win32 {

namespace {

// The reparse data of a symbolic link or a junction, as ntifs.h lays it out (not in every SDK).
constexpr DWORD kSymlinkTag = 0xA000000C;       // IO_REPARSE_TAG_SYMLINK
constexpr DWORD kMountPointTag = 0xA0000003;    // IO_REPARSE_TAG_MOUNT_POINT (junctions too)
constexpr ULONG kSymlinkRelative = 0x00000001;  // SYMLINK_FLAG_RELATIVE
constexpr size_t kHeaderBytes = 8;              // tag, data length, reserved
constexpr size_t kNamesBytes = 8;               // substitute and print name: offset, length

uint16_t ReadU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(ReadU16(p)) | (static_cast<uint32_t>(ReadU16(p + 2)) << 16);
}

// The UTF-16 name of nBytes at nOffset in the path buffer; none when it does not fit.
std::optional<WString> NameIn(const unsigned char* pBuffer, size_t nBufferBytes, size_t nOffset,
                              size_t nBytes) {
    if (nBytes % 2 != 0 || nOffset > nBufferBytes || nBytes > nBufferBytes - nOffset)
        return std::nullopt;
    WString name(nBytes / 2, u'\0');
    for (size_t i = 0; i < name.size(); ++i)
        name[i] = static_cast<char16_t>(ReadU16(pBuffer + nOffset + 2 * i));
    return name;
}

}  // namespace

PathKind KindOfAttributes(DWORD dwAttributes, DWORD dwReparseTag) {
    if (LeadsElsewhere(dwAttributes, dwReparseTag))
        return PathKind::Link;
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return PathKind::Folder;
    return (dwAttributes & FILE_ATTRIBUTE_DEVICE) ? PathKind::Other : PathKind::File;
}

std::optional<FILE_ATTRIBUTE_TAG_INFO> AttributeTagOf(HANDLE hFile) {
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!::GetFileInformationByHandleEx(hFile, FileAttributeTagInfo, &info, sizeof info))
        return std::nullopt;
    return info;
}

std::optional<WString> LinkTargetFromReparseData(const unsigned char* pData, size_t nLength) {
    if (nLength < kHeaderBytes + kNamesBytes)
        return std::nullopt;
    const DWORD dwTag = ReadU32(pData);
    const size_t nDataBytes = std::min<size_t>(ReadU16(pData + 4), nLength - kHeaderBytes);
    const unsigned char* pNames = pData + kHeaderBytes;
    size_t nPathsAt = kNamesBytes;
    bool bRelative = false;
    if (dwTag == kSymlinkTag) {
        if (nDataBytes < kNamesBytes + 4)
            return std::nullopt;
        bRelative = (ReadU32(pNames + kNamesBytes) & kSymlinkRelative) != 0;
        nPathsAt += 4;
    } else if (dwTag != kMountPointTag) {
        return std::nullopt;
    }
    if (nDataBytes < nPathsAt)
        return std::nullopt;
    const unsigned char* pPaths = pNames + nPathsAt;
    const size_t nPathsBytes = nDataBytes - nPathsAt;
    // The substitute name is what the system follows; the print name may be empty.
    std::optional<WString> name = NameIn(pPaths, nPathsBytes, ReadU16(pNames), ReadU16(pNames + 2));
    if (!name || name->empty())
        return std::nullopt;
    if (bRelative)
        return name;
    // "\??\C:\dir" and "\??\UNC\server\share" are the object manager's names of C:\dir and
    // \\server\share.
    const WString nt = u"\\??\\";
    if (name->compare(0, nt.size(), nt) == 0) {
        name->erase(0, nt.size());
        const WString unc = u"UNC\\";
        if (name->compare(0, unc.size(), unc) == 0)
            name->replace(0, unc.size(), u"\\\\");
    }
    return name;
}

bool IsCloudFetchError(DWORD dwError) {
    switch (dwError) {
        case 362:  // ERROR_CLOUD_FILE_PROVIDER_NOT_RUNNING
        case 363:  // ERROR_CLOUD_FILE_METADATA_CORRUPT
        case 382:  // ERROR_CLOUD_FILE_CONNECTED_PROVIDER_ONLY
        case 383:  // ERROR_CLOUD_FILE_VALIDATION_FAILED
        case 386:  // ERROR_CLOUD_FILE_AUTHENTICATION_FAILED
        case 387:  // ERROR_CLOUD_FILE_INSUFFICIENT_RESOURCES
        case 388:  // ERROR_CLOUD_FILE_NETWORK_UNAVAILABLE
        case 389:  // ERROR_CLOUD_FILE_UNSUCCESSFUL
        case 393:  // ERROR_CLOUD_FILE_REQUEST_ABORTED
        case 395:  // ERROR_CLOUD_FILE_ACCESS_DENIED
        case 398:  // ERROR_CLOUD_FILE_REQUEST_CANCELED
        case 404:  // ERROR_CLOUD_FILE_PROVIDER_TERMINATED
        case 426:  // ERROR_CLOUD_FILE_REQUEST_TIMEOUT
            return true;
        default:
            return false;
    }
}

}  // namespace tessaly::win32
