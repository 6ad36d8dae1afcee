// What Windows means by a reparse point: only name surrogates (symbolic links, junctions, mount
// points) lead elsewhere; every other tag (cloud files of a sync client, deduplication, WOF
// compression, tags not known today) marks a file or folder that is read and written as any.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/file_system.h"
#include "platform/win32/windows_support.h"

namespace tessaly::win32 {

// The kind of what carries these attributes and, when FILE_ATTRIBUTE_REPARSE_POINT is among
// them, this reparse tag.
PathKind KindOfAttributes(DWORD dwAttributes, DWORD dwReparseTag);

// True for a reparse point that leads elsewhere (a symbolic link, junction or mount point).
inline bool LeadsElsewhere(DWORD dwAttributes, DWORD dwReparseTag) {
    return (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(dwReparseTag);
}

// The attributes and reparse tag of an open handle; none when the system cannot tell them.
std::optional<FILE_ATTRIBUTE_TAG_INFO> AttributeTagOf(HANDLE hFile);

// Where a symbolic link or junction leads, from its reparse data (FSCTL_GET_REPARSE_POINT) as
// the link holds it: a relative link's path as written, an absolute one without the "\??\"
// prefix; none for other tags or data that does not hold together.
std::optional<WString> LinkTargetFromReparseData(const unsigned char* pData, size_t nLength);

// True for the errors of a file kept only in the cloud that its sync client cannot fetch now
// (offline, the client stopped or failing: the ERROR_CLOUD_FILE_* codes).
bool IsCloudFetchError(DWORD dwError);

}  // namespace tessaly::win32
