// The reader of package files: a run of entries, each a compressed header and its data.
#pragma once

#include <cstdint>
#include <vector>

#include "package/entry_data.h"
#include "package/package_entry.h"
#include "platform/file.h"
#include "platform/regular_file.h"
#include "platform/wide_string.h"

namespace tessaly {

// Reads the entry table of a package file and unpacks entries by index.
class CPackageReader {
  public:
    // Reads every entry header from dwStartOffset on into a fresh table. 1 when the file opens,
    // whatever it holds (m_scanFault then tells whether the scan stopped at a malformed entry);
    // 0 when it cannot be opened, or when it is no regular file (m_openKind says what it is).
    // Raises CFileException on a system error while reading.
    int Open(const WString& strPath, uint32_t dwStartOffset);
    // Index of the first entry whose folder followed by its name equals strName, the letters
    // A-Z taken as equal to a-z; -1 when there is none.
    int FindEntry(const WString& strName) const;
    // Unpacks entry nIndex into pDestination, which holds at least its dwSize bytes; afterwards
    // dwSize holds the length unpacked. 1 on success; 0 on a fault (m_extractFault says which),
    // and then dwSize is unchanged. Raises CFileException on a system error while reading.
    int ExtractEntry(int nIndex, unsigned char* pDestination);
    // Unpacks entry nIndex as ExtractEntry does, but hands the content to sink a block at a time
    // instead of holding it; dwSize is not changed. The result's fault is m_extractFault.
    UnpackResult StreamEntry(int nIndex, const ContentSink& sink);

    WString m_strPath;
    CFile m_file;
    uint32_t m_nCount = 0;
    std::vector<PackageEntry> m_entries;

    uint32_t m_dwLength = 0;                     // the file's length as the last Open saw it
    SpecialFile m_openKind = SpecialFile::none;  // what stood at the path when it was refused
    PackageFault m_scanFault = PackageFault::Ok;
    uint32_t m_dwScanFaultOffset = 0;  // header offset of the entry that stopped the scan
    PackageFault m_extractFault = PackageFault::Ok;
};

}  // namespace tessaly
