// The reader of package files: a run of entries, each a compressed header and its data.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/file.h"
#include "platform/wide_string.h"

namespace tessaly {

constexpr uint32_t METHOD_STORED = 0;
constexpr uint32_t METHOD_MASKED_ZLIB = 1;

// Where an entry's fields lie in its expanded header.
constexpr uint32_t kEntryNameOffset = 1024;
constexpr uint32_t kEntryNameUnits = 256;
constexpr uint32_t kEntryFolderOffset = 1536;
constexpr uint32_t kEntryFolderUnits = 512;

// One entry of a package as its header describes it, and where it lies in the file.
struct PackageEntry {
    uint32_t dwTag1, dwTag2, dwReserved1, dwReserved2, dwPackedSize, dwSize, dwMethod, dwMask;
    WString strName;
    WString strFolder;
    uint32_t dwHeaderOffset;
    uint32_t dwSpan;
    uint32_t dwDataOffset;
};

// Why a package or one of its entries cannot be read.
enum PackageFault {
    packageOk,
    packageCannotOpen,
    packageBadHeader,
    packageNameUnterminated,
    packageFolderUnterminated,
    packageDataPastEnd,
    packageNoSuchEntry,
    packageSizeMismatch,
    packageShortStream,
    packageUnknownMethod,
    packageShortRead,
    packageInflateFailed,
};

// A short English sentence for a fault, for messages.
const char* PackageFaultText(PackageFault fault);

// The faults an entry's header words alone reveal: method 0 with two different sizes, method 1
// with fewer than four stored bytes, an unknown method.
PackageFault CheckEntry(const PackageEntry& entry);

// Reads the entry table of a package file and unpacks entries by index.
class CPackageReader {
  public:
    // Reads every entry header from dwStartOffset on into a fresh table. 1 when the file opens,
    // whatever it holds (m_scanFault then tells whether the scan stopped at a malformed entry);
    // 0 when it cannot be opened. Raises CFileException on a system error while reading.
    int Open(const WString& strPath, uint32_t dwStartOffset);
    // Index of the first entry whose folder followed by its name equals strName, the letters
    // A-Z taken as equal to a-z; -1 when there is none.
    int FindEntry(const WString& strName) const;
    // Unpacks entry nIndex into pDestination, which holds at least its dwSize bytes; afterwards
    // dwSize holds the length unpacked. 1 on success; 0 on a fault (m_extractFault says which),
    // and then dwSize is unchanged. Raises CFileException on a system error while reading.
    int ExtractEntry(int nIndex, unsigned char* pDestination);

    WString m_strPath;
    CFile m_file;
    uint32_t m_nCount = 0;
    std::vector<PackageEntry> m_entries;

    uint32_t m_dwLength = 0;  // the file's length as the last Open saw it
    PackageFault m_scanFault = packageOk;
    uint32_t m_dwScanFaultOffset = 0;  // header offset of the entry that stopped the scan
    PackageFault m_extractFault = packageOk;
};

}  // namespace tessaly
